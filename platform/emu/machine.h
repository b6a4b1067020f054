// The emulated PC behind the platform seam in the host build: the small part
// of an IBM PC with an EGA/VGA adapter that the toolkit uses. It keeps video
// memory (text, CGA and the four EGA planes), the EGA registers, the BIOS
// cursor and tick count, the timer channel 2 and speaker gate, the DOS file
// handles and the keyboard, and implements the BIOS and DOS services on them.
//
// A front end (headless script runner, SDL window) drives it through Host:
// it supplies time and keys, hears the speaker and shows the screen.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/emu/ega_write.h"
#include "platform/pc.h"

namespace emu {

// The BIOS tick count restarts from 0 when it reaches this value (midnight);
// the seam's value, under the emulator's name.
constexpr uint32_t ticks_per_day = pc_ticks_per_day;
// Input clock of the programmable interval timer, in Hz.
constexpr double pit_clock_hz = 1193182.0;
// Seconds per tick: 65536 / 1193182.
constexpr double seconds_per_tick = 65536.0 / pit_clock_hz;

// A part of the screen in pixels; w and h are 0 for none.
struct ScreenArea {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
};

// The smallest area holding both.
inline ScreenArea united(ScreenArea a, ScreenArea b)
{
    if (a.empty()) {
        return b;
    }
    if (b.empty()) {
        return a;
    }
    const int left = a.x < b.x ? a.x : b.x;
    const int top = a.y < b.y ? a.y : b.y;
    const int right = a.x + a.w > b.x + b.w ? a.x + a.w : b.x + b.w;
    const int bottom = a.y + a.h > b.y + b.h ? a.y + a.h : b.y + b.h;
    return ScreenArea{left, top, right - left, bottom - top};
}

// A few areas that together hold every change: changes close together
// share an area, apart they keep areas of their own (a border redrawn
// around a screen is four strips, not the whole screen).
class ChangedAreas {
public:
    static constexpr int max_areas = 8;

    // Inline for the two cases a picture stored row by row and plane by
    // plane mostly makes, which leave the areas as the full search would:
    // a change within the area that took the last one (the same pixels in
    // another plane), or the row right below it at the same width.
    void add(ScreenArea area)
    {
        if (count_ > 0) {
            ScreenArea& last = areas_[static_cast<size_t>(last_)];
            if (area.x >= last.x && area.x + area.w <= last.x + last.w && area.y >= last.y &&
                area.y + area.h <= last.y + last.h) {
                return;
            }
            if (area.x == last.x && area.w == last.w && area.y == last.y + last.h && area.h > 0) {
                last.h += area.h;
                return;
            }
        }
        add_elsewhere(area);
    }
    void clear() { count_ = 0; }
    bool empty() const { return count_ == 0; }
    int count() const { return count_; }
    const ScreenArea& operator[](int i) const { return areas_[static_cast<size_t>(i)]; }
    // The smallest area holding them all.
    ScreenArea bounds() const;

private:
    void add_elsewhere(ScreenArea area);
    void join_closest_pair();

    std::array<ScreenArea, max_areas> areas_{};
    int count_ = 0;
    int last_ = 0;  // the area that took the last change
};

// What a front end supplies to the machine. All calls come from the program's
// thread, from inside the seam functions.
class Host {
public:
    virtual ~Host() = default;
    // Ticks elapsed since the machine was started, with a fraction. Called at
    // every read of the tick count; a virtual clock may advance here.
    virtual double elapsed_ticks() = 0;
    // DOS direct console input asks for the next key code: 0..255, or -1 when
    // none is waiting. The second half of an extended key is a separate call.
    virtual int next_key() = 0;
    // The speaker's sound changed: freq_hz > 0 while it sounds, 0 when silent.
    virtual void speaker_changed(double freq_hz) { (void)freq_hz; }
    // The program said that the screen on view now waits for something else
    // (a PcScreenKind of platform/pc.h). Costs the program nothing.
    virtual void screen_kind_changed(uint8_t kind) { (void)kind; }
    // The program said that it waits for nothing but input until `ticks`
    // ticks after the tick count it read last (pc_hint_idle). Costs the
    // program nothing.
    virtual void idle_hinted(uint16_t ticks) { (void)ticks; }
};

// The pointer's buttons, numbered as the mouse driver numbers them.
constexpr int pointer_left = 0;
constexpr int pointer_right = 1;

// Why run_program returned.
enum class EndReason {
    program_ended,  // the program asked DOS to end (interrupt 21h, AH = 4Ch)
    returned,       // the entry function returned
    stopped,        // the front end stopped it with stop_program()
};

struct RunResult {
    EndReason reason;
    int code;  // DOS exit code (AL of 4Ch), or the code given to stop_program
};

class Machine {
public:
    Machine();

    // Power-on state: text mode 3 with a blank screen, cursor at the top left,
    // speaker off, no open files, tick count start_ticks (below ticks_per_day).
    void reset(uint32_t start_ticks = 0);
    void set_host(Host* host) { host_ = host; }
    Host* host() const { return host_; }

    // Folders searched, in order, after the current directory when the program
    // opens a file by name (the host build also looks beside the executable
    // and in the installed data folder).
    void set_file_search_dirs(std::vector<std::string> dirs) { search_dirs_ = std::move(dirs); }

    // The seam.
    void int10(const PcRegisters& in, PcAnswer& out);
    void int21(const PcRegisters& in, PcAnswer& out, void* ds_dx);
    void out8(uint16_t port, uint8_t value);
    // OUT DX, AX: the low byte at the port, the high byte at the port + 1.
    void out16(uint16_t port, uint16_t value);
    uint8_t in8(uint16_t port);
    void store_video(uint16_t segment, uint16_t offset, const uint8_t* bytes, uint16_t count);
    void store_video_rows(uint16_t segment, uint16_t offset, uint16_t pitch, const uint8_t* bytes, uint16_t count,
                          uint16_t row_count);
    uint32_t read_tick_count();
    void hint_screen(uint8_t kind);
    void hint_idle(uint16_t ticks);
    PcMouseRegisters int33(PcMouseRegisters request);

    // What a front end tells the mouse driver. A position is a pixel of the
    // screen as render() draws it (x below screen_width(), y below
    // screen_height(); others are taken to the nearest edge); the driver
    // reports it as a PC driver does in the mode shown: 640 x 200 with
    // 8 x 8 per character cell in text mode, the mode's own pixels in the
    // graphics modes. A press or release happens where the pointer is.
    // Every press and release is counted, so that the program learns of a
    // tap that came and went between two of its looks.
    void pointer_moved(int x, int y);
    void pointer_pressed(int button);
    void pointer_released(int button);
    // false: no mouse driver, as on a PC without a mouse (reset() installs
    // it again).
    void set_mouse_installed(bool installed) { mouse_.installed = installed; }

    // What a front end shows.
    uint8_t video_mode() const { return mode_; }
    int screen_width() const;   // pixels: 640 in every mode
    int screen_height() const;  // pixels: 400 in mode 3 (8 x 16 cells), 200 or 350
    // The screen at its own resolution as 0xRRGGBB values, row by row
    // (screen_width() * screen_height() entries), in the adapter's default
    // palette. The text-mode cursor is not drawn.
    void render(std::vector<uint32_t>& pixels) const;
    // Renders only area (clipped to the screen) into pixels, which holds an
    // earlier render() of a screen of the same size.
    void render_area(std::vector<uint32_t>& pixels, ScreenArea area) const;
    // The 80 x 25 text screen as 25 lines of UTF-8 (code page 437 glyphs for
    // codes outside printable ASCII), trailing spaces removed, each ending in
    // a line feed. In graphics modes a cell shows the character last written
    // there by the BIOS, or a space once anything was stored over its pixels.
    std::string text_snapshot() const;
    // Raw video memory: mode 3 the 4000 character/attribute bytes; mode 6 the
    // 16384 bytes at B800:0000; modes 0Eh and 10h planes 0..3 one after
    // another, each 80 bytes times the mode's pixel rows.
    std::vector<uint8_t> vram_dump() const;
    int cursor_column() const { return cursor_col_; }  // 0..79
    int cursor_row() const { return cursor_row_; }     // 0..24
    double speaker_hz() const { return speaker_hz_; }  // 0 when silent
    // What the screen on view waits for, as the program last said (a
    // PcScreenKind); pc_screen_none after a reset.
    uint8_t screen_kind() const { return screen_kind_; }
    // Incremented by every change to what the screen shows; a store of the
    // bytes already there, or a character drawn over itself, changes nothing.
    uint64_t screen_version() const { return screen_version_; }
    // Every change to what the screen shows since the last
    // clear_changed_area() lies in these areas; a mode set covers the
    // whole screen.
    const ChangedAreas& changed_areas() const { return changed_areas_; }
    ScreenArea changed_area() const { return changed_areas_.bounds(); }
    void clear_changed_area() { changed_areas_.clear(); }

    // Register state, for tests.
    uint8_t map_mask() const { return ega_.map_mask; }
    uint8_t set_reset() const { return ega_.set_reset; }
    uint8_t enable_set_reset() const { return ega_.enable_set_reset; }
    uint16_t timer2_divisor() const { return pit_divisor_; }
    uint8_t port61() const { return port61_; }
    // The mouse driver's pointer shows (its show/hide count is at 0).
    bool mouse_cursor_shown() const { return mouse_.cursor_level == 0; }

private:
    // Video memory as the adapter lays it out for the modes in use.
    static constexpr int text_bytes = 80 * 25 * 2;  // B800:0000, page 0
    static constexpr int cga_bytes = 16384;         // B800:0000, two 8 KB banks
    static constexpr int cga_bank_bytes = 8192;
    static constexpr int plane_bytes = 80 * 350;  // A000:0000, per plane
    static constexpr int max_open_files = 15;     // DOS handles 5 to 19

    struct FileCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool planar() const { return mode_ == 0x0E || mode_ == 0x10; }
    int char_height() const { return cell_height_; }  // pixel rows of a BIOS character cell
    int plane_count() const { return planar() ? 4 : 1; }
    uint8_t* pixel_row(int plane, int y);  // graphics modes: 80 bytes of row y
    const uint8_t* pixel_row(int plane, int y) const;

    void set_mode(uint8_t mode);
    void set_cursor(int row, int column);
    void teletype(uint8_t ch, uint8_t colour);
    void line_feed();
    void beep();
    void draw_char(uint8_t ch, uint8_t colour);
    void scroll_up(int lines, uint8_t fill, int top, int left, int bottom, int right);
    // Both report whether anything on screen changed.
    bool copy_text_row(int to_row, int from_row, int left, int right);
    bool blank_text_row(int row, int left, int right, uint8_t fill);
    void leave_bios_register_state();
    [[gnu::noinline]] void store_video_pieces(uint32_t address, const uint8_t* bytes, uint32_t count);
    // Out of line, so that the common case of store_video_rows sets up
    // nothing for the rest.
    [[gnu::noinline]] void store_rows_one_by_one(uint16_t segment, uint16_t offset, uint16_t pitch,
                                                 const uint8_t* bytes, uint16_t count, uint16_t row_count);
    uint32_t video_memory_start() const;
    uint32_t video_memory_size() const;
    uint32_t memory_row_end(uint32_t offset) const;
    void store_row_piece(uint32_t offset, const uint8_t* bytes, int count);
    void store_text(uint32_t offset, const uint8_t* bytes, int count);
    void store_cga(uint32_t offset, const uint8_t* bytes, int count);
    void store_planar(uint32_t offset, const uint8_t* bytes, int count);
    void store_planar_rows(uint32_t offset, const uint8_t* bytes, int count, int row_count);
    void note_row_store(int pixel_y, int column, int count, bool changed);
    void forget_text_cells(int first_y, int last_y, int column, int count);
    void mark_changed(ScreenArea area);
    void render_text_rows(uint32_t* pixels, ScreenArea area) const;
    void render_graphics_rows(uint32_t* pixels, ScreenArea area) const;

    // The mouse driver: the buttons' press and release counts since the
    // program last asked, each with the place of the last one.
    struct ButtonLog {
        uint16_t presses = 0;
        uint16_t releases = 0;
        int press_x = 0;
        int press_y = 0;
        int release_x = 0;
        int release_y = 0;
    };
    struct Mouse {
        bool installed = true;
        uint8_t buttons = 0;   // bit 0 left, bit 1 right: held down
        int x = 0;             // in the driver's coordinates
        int y = 0;
        int min_x = 0;
        int max_x = 639;
        int min_y = 0;
        int max_y = 199;
        int cursor_level = -1;  // shown at 0
        std::array<ButtonLog, 2> log{};
    };
    void fit_mouse_to_mode();
    void reset_mouse_driver();
    void place_mouse(int x, int y);
    void answer_button_log(uint16_t button, bool releases, PcMouseRegisters& out);

    void write_sequencer(uint8_t value);
    void write_graphics_controller(uint8_t value);
    void write_timer_control(uint8_t value);
    void write_timer2(uint8_t value);
    void update_speaker();

    void open_file(const char* name, PcAnswer& out);
    void read_file(uint16_t handle, uint16_t count, void* destination, PcAnswer& out);
    void close_file(uint16_t handle, PcAnswer& out);
    std::FILE* file_of(uint16_t handle) const;

    Host* host_ = nullptr;
    std::vector<std::string> search_dirs_;
    uint8_t mode_ = 3;
    int cell_height_ = 16;
    uint32_t planar_bytes_ = 0;               // bytes per plane in modes 0Eh and 10h, 0 in the others
    std::array<uint8_t, 400> text_row_at_{};  // the text row of each pixel row
    int cursor_col_ = 0;
    int cursor_row_ = 0;
    // EGA sequencer and graphics controller (write mode 0 only). The
    // latches are loaded by CPU reads, which the programs never make.
    uint8_t seq_index_ = 0;
    uint8_t gc_index_ = 0;
    EgaWriteState ega_{0x0F, 0, 0, 0, 0xFF, {0, 0, 0, 0}};
    // Timer channel 2 and the speaker gate.
    uint16_t pit_divisor_ = 0;  // 0 counts as 65536
    uint8_t pit_access_ = 3;    // 1 low byte, 2 high byte, 3 low then high
    bool pit_low_next_ = true;
    uint8_t pit_low_byte_ = 0;
    uint8_t port61_ = 0;
    double speaker_hz_ = 0;
    uint32_t start_ticks_ = 0;
    uint64_t screen_version_ = 0;
    uint8_t screen_kind_ = 0;
    ChangedAreas changed_areas_;
    std::array<uint8_t, text_bytes> text_{};         // mode 3: character/attribute pairs
    std::array<uint8_t, cga_bytes> cga_{};           // mode 6
    std::array<uint8_t, 4 * plane_bytes> planes_{};  // modes 0Eh, 10h: plane 0, then 1, 2, 3
    std::array<uint8_t, 80 * 25> shadow_text_{};     // graphics modes: last BIOS character, 0 = none
    std::array<std::unique_ptr<std::FILE, FileCloser>, max_open_files> files_;
    Mouse mouse_;
};

// The one machine that the seam functions (pc_int10 and the rest) act on.
Machine& machine();

// Runs a program entry on machine() until it returns, ends itself through DOS
// or is stopped by the front end. The machine is not reset here.
RunResult run_program(void (*entry)());

// Ends the running program from inside a Host callback; run_program returns
// with EndReason::stopped and this code. Must only be called while
// run_program is active.
[[noreturn]] void stop_program(int code);

}  // namespace emu
