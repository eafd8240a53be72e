// Handing the key that ended an incremental search back to the command loop,
// and the echo of the search string on the message line.
#include "command/keys.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "search/search.hpp"

// The key source reads a handed-back character before anything else and
// neither records nor replays it again, so a macro being recorded or played
// holds the key once.
void push_back_key(int ch)
{
    char c = static_cast<char>(ch);
    unread_keys(std::string_view(&c, 1));
}

void hand_back_key_sequence(int ch)
{
    if (ch != 0x1B || !raw_key_waiting()) return;
    int next = get_raw_key();
    push_back_key(next);
    if (next == '[' || next == 'O') push_back_key(ch);
}

namespace {

// The characters that show one byte of the string; returns their count.
int echo_form(int ch, char *out)
{
    if (ch == '\n') {
        out[0] = '<', out[1] = 'N', out[2] = 'L', out[3] = '>';
        return 4;
    }
    if (ch == '\t') {
        out[0] = '<', out[1] = 'T', out[2] = 'A', out[3] = 'B', out[4] = '>';
        return 5;
    }
    if (ch == 127) {
        out[0] = '^', out[1] = '?';
        return 2;
    }
    char byte = static_cast<char>(ch);
    return shown_form(std::string_view(&byte, 1), 0, out);
}

}  // namespace

int echochar(int ch, int column)
{
    char form[SHOWN_MAX];
    int width = echo_form(ch & 0xFF, form);
    move_cursor(term.last_row, column);
    for (int i = 0; i < width && column + i < term.columns - 1; ++i) message_line_put(static_cast<unsigned char>(form[i]));
    term.flush();
    return column + width;
}

int echo_text_char(std::string_view text, int32_t offset, int column)
{
    int c = static_cast<unsigned char>(text[offset]);
    if (c < 0x80 || !core_state.utf8_text) return echochar(c, column);
    move_cursor(term.last_row, column);
    CharInfo info = char_at(text, offset);
    message_line_put_char(text, offset);
    term.flush();
    return column + info.width;
}
