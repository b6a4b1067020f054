#include "kelda_pc.h"

#include "solid_sprites.h"

#include "toolkit/screen.h"
#include "toolkit/sprites.h"

namespace kelda_test {

namespace {

uint8_t sprite_buffer[5000];

ProgramSettings test_settings()
{
    ProgramSettings s{};
    s.sprite_file_name = "kelda.spr";
    s.sprite_buffer = sprite_buffer;
    s.sprite_length = 4900;
    s.ega_mode = 0x10;
    s.jingle_notes = 3;
    s.wait_space_ticks = 10;
    s.notice_text = reversi::notice_text;
    s.advertisement_text = reversi::advertisement_text;
    s.order_form_text = reversi::order_form_text;
    return s;
}

ProgramSettings settings = test_settings();

}  // namespace

double ScriptedHost::elapsed_ticks()
{
    now += tick_read_cost;
    return now;
}

int ScriptedHost::next_key()
{
    if (++key_reads > max_key_reads) {
        emu::stop_program(99);
    }
    if (keys.empty()) {
        now += idle_poll_cost;
        return -1;
    }
    int k = keys.front();
    keys.pop_front();
    return k;
}

void ScriptedHost::type(const std::string& text)
{
    for (char c : text) {
        keys.push_back(static_cast<unsigned char>(c));
    }
}

void ScriptedHost::extended(int scan_code)
{
    keys.push_back(0);
    keys.push_back(scan_code);
}

void KeldaPc::SetUp()
{
    build_solid_sprites(sprite_buffer);
    emu::machine().reset();
    emu::machine().set_host(&host);
    toolkit = ToolkitState{};
    toolkit.program = &settings;
    toolkit.adapter = 1;
    pc_in = PcRegisters{};
    reversi::game = reversi::Game{};
}

void KeldaPc::new_board(int16_t size, int16_t pattern)
{
    reversi::game.board_size = size;
    reversi::game.stride = static_cast<int16_t>(size + 2);
    reversi::game.grid_pattern = pattern;
    reversi::setup_board();
    run([] {
        prepare_sprite_bank(reversi::game.board_size);
        enter_graphics();
    });
}

void KeldaPc::put(int x, int y, int16_t v)
{
    reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] = v;
}

int16_t KeldaPc::at(int x, int y)
{
    return reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))];
}

int KeldaPc::picture_at(int x, int y)
{
    std::vector<uint8_t> vram = emu::machine().vram_dump();
    int column = (x - 1) * toolkit.cell_width + toolkit.cell_origin_x;
    int row = (y - 1) * toolkit.cell_height + toolkit.cell_origin_y;
    size_t plane_size = vram.size() / 4;
    int colour = 0;
    for (int p = 0; p < 4; ++p) {
        if (vram[p * plane_size + static_cast<size_t>(row * 80 + column)] == 0xFF) {
            colour |= 1 << p;
        }
    }
    for (int n = 0; n < 5; ++n) {
        if (colour == solid_sprite_colour(n)) {
            return n;
        }
    }
    return -1;
}

std::string KeldaPc::text_row(int r)
{
    std::string all = emu::machine().text_snapshot();
    size_t start = 0;
    for (int i = 1; i < r; ++i) {
        start = all.find('\n', start) + 1;
    }
    return all.substr(start, all.find('\n', start) - start);
}

std::string KeldaPc::text_from(int c, int r)
{
    std::string row = text_row(r);
    return row.size() < static_cast<size_t>(c) ? "" : row.substr(static_cast<size_t>(c - 1));
}

int KeldaPc::text_colour_at(int c, int r)
{
    std::vector<uint8_t> vram = emu::machine().vram_dump();
    size_t plane_size = vram.size() / 4;
    int byte_column = c - 1;
    for (int line = 0; line < 14; ++line) {
        size_t offset = static_cast<size_t>(((r - 1) * 14 + line) * 80 + byte_column);
        for (int bit = 7; bit >= 0; --bit) {
            int colour = 0;
            for (int p = 0; p < 4; ++p) {
                colour |= ((vram[p * plane_size + offset] >> bit) & 1) << p;
            }
            if (colour != 0) {
                return colour;
            }
        }
    }
    return 0;
}

void load_board(const std::vector<std::string>& rows)
{
    auto n = static_cast<int16_t>(rows.size());
    reversi::game = reversi::Game{};
    reversi::game.board_size = n;
    reversi::game.stride = static_cast<int16_t>(n + 2);
    reversi::game.grid_pattern = 0;
    reversi::setup_board();
    for (int y = 1; y <= n; ++y) {
        for (int x = 1; x <= n; ++x) {
            char c = rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x - 1)];
            int16_t v = c == 'W'   ? reversi::white
                        : c == 'B' ? reversi::black
                        : c == '#' ? reversi::blocked
                                   : reversi::empty;
            reversi::game.board[reversi::square_index(static_cast<int16_t>(x), static_cast<int16_t>(y))] = v;
        }
    }
}

std::string legal_moves()
{
    using reversi::game;
    std::string out;
    int16_t n = game.board_size;
    for (int16_t y = 1; y <= n; ++y) {
        for (int16_t x = 1; x <= n; ++x) {
            if (game.board[reversi::square_index(x, y)] != reversi::empty) {
                continue;
            }
            game.move_x = x;
            game.move_y = y;
            game.capture_mode = 0;
            reversi::test_move();
            if (game.move_legal != 0) {
                if (!out.empty()) {
                    out += ' ';
                }
                out += static_cast<char>('A' + x - 1);
                out += std::to_string(n + 1 - y) + "=" + std::to_string(game.move_value);
            }
        }
    }
    return out;
}

}  // namespace kelda_test
