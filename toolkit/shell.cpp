/*
 * Runs the program from loading the pictures to the exit code, calling the game through the
 * function pointers in ProgramSettings. The notice screens come first, because the adapter chosen
 * there decides the graphics mode and the sprite layout. Screens report through toolkit.last_key,
 * and ESC left there by the title screen ends the main loop.
 */
#include "toolkit/shell.h"

#include "platform/pc.h"
#include "toolkit/keyboard.h"
#include "toolkit/pointer.h"
#include "toolkit/screen.h"
#include "toolkit/sprites.h"
#include "toolkit/timer.h"

namespace {

constexpr int16_t key_again = '!';
constexpr int16_t text_mode = 3;

// The exit codes (the DOS errorlevel): a run that could not load its
// pictures says so to a batch file or a script as well as on the screen.
constexpr uint8_t exit_played = 0;
constexpr uint8_t exit_no_pictures = 1;

void end_program(uint8_t code)
{
    pc_in.ah = 0x4C;
    pc_in.al = code;
    pc_int21(nullptr);
}

// The graphics question: any code below 96 is raised by 32, so capitals
// count as their lower-case letters; nothing is echoed.
void ask_adapter()
{
    put_text("  Do you want CGA, EGA or VGA Graphics (Type:- c,e or v) ?");
    play_jingle();
    pc_hint_screen(pc_screen_question);
    do {
        hint_idle(idle_until_input);
        toolkit.last_key = read_key();
        // With no key waiting, 0 becomes 32, which is not in the string, so the loop goes on. 'E'
        // (69) becomes 101, 'e', and gives adapter 1; 'c' gives 0, the value tested for CGA
        // elsewhere.
        if (toolkit.last_key < 96) {
            toolkit.last_key = static_cast<int16_t>(toolkit.last_key + 32);
        }
        toolkit.adapter = char_index("cev", toolkit.last_key);
    } while (toolkit.adapter < 0);
}

void show_closing_screens()
{
    do {
        show_notice(0);
        show_ad();
    } while (order_form() == 1);
}

}  // namespace

void wait_space()
{
    play_jingle();
    wait_ticks(toolkit.program->wait_space_ticks);
    put_text("                    Hit SPACE to Continue.");
    wait_for_space();
}

void show_ad()
{
    clear_text_screen();
    put_text(toolkit.program->advertisement_text);
    wait_space();
}

void show_notice(int16_t ask)
{
    clear_text_screen();
    put_text(toolkit.program->notice_text);
    if (ask == 0) {
        wait_space();
        return;
    }
    ask_adapter();
}

// Typed text is only echoed, not stored. '!' returns before the echo, while ESC is echoed first.
int16_t order_form()
{
    clear_text_screen();
    put_text(toolkit.program->order_form_text);
    goto_text(1, 10);
    pc_hint_screen(pc_screen_form);
    for (;;) {
        hint_idle(idle_until_input);
        toolkit.last_key = read_key();
        if (toolkit.last_key == key_again) {
            return 1;
        }
        if (toolkit.last_key == key_enter) {
            // The line feed goes out here and the carriage return follows as the echo of the key
            // itself.
            put_char(10);
        }
        if (toolkit.last_key == key_backspace) {
            // Steps back and blanks the character; the echo below then steps back again onto the
            // blank.
            put_char(key_backspace);
            put_char(' ');
        }
        if (toolkit.last_key != 0) {
            put_char(toolkit.last_key);
        }
        if (toolkit.last_key == key_escape) {
            return 0;
        }
    }
}

void run_shell(const ProgramSettings& settings)
{
    // Only the address is kept, so settings must outlive the run. It has to be set before the
    // screens below, which read their texts from it.
    toolkit.program = &settings;
    load_sprite_file(settings.sprite_file_name, settings.sprite_buffer, settings.sprite_length);
    if (toolkit.load_failed != 0) {
        end_program(exit_no_pictures);
        // Needed where the DOS exit call comes back to its caller.
        return;
    }
    detect_pointer();
    set_video_mode(text_mode);
    show_notice(1);
    show_ad();
    if (settings.first_board_size > 0) {
        // Must follow show_notice, since the cell sizes depend on the adapter picked there.
        prepare_sprite_bank(settings.first_board_size);
    }
    if (settings.enter_play != nullptr) {
        settings.enter_play();
    } else {
        enter_graphics();
    }
    for (;;) {
        settings.title_screen();
        if (toolkit.last_key == key_escape) {
            break;
        }
        settings.play_game();
        if (settings.after_game != nullptr) {
            settings.after_game();
        }
    }
    set_video_mode(text_mode);
    show_closing_screens();
    set_video_mode(text_mode);
    end_program(exit_played);
}
