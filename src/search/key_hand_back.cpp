// Handing the key that ended an incremental search back to the command loop,
// and the echo of the search string on the message line.
#include "command/keys.hpp"
#include "core/chars.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "search/search.hpp"

int pushed_back_key = -1;

namespace {

int (*saved_get_char)() = nullptr;  // the terminal's own get_char while a key waits

// Stands in for the terminal's get_char while a key is handed back.
int get_pushed_back_char()
{
    return take_pushed_back_key();
}

}  // namespace

// A key taken from a playing keyboard macro is handed back by stepping the
// macro back over it; one read while recording is un-recorded, since the
// command loop records it again when it reads it. Either way the macro holds
// and replays the key once.
void push_back_key(int ch)
{
    if (pushed_back_key != -1) return;
    if (keyboard_macro_state == MACRO_PLAY && keyboard_macro_next > keyboard_macro) {
        --keyboard_macro_next;
        return;
    }
    if (keyboard_macro_state == MACRO_RECORD && keyboard_macro_next > keyboard_macro) {
        --keyboard_macro_next;
        keyboard_macro_end = keyboard_macro_next;
    }
    pushed_back_key = ch;
    saved_get_char = term.get_char;
    term.get_char = get_pushed_back_char;
}

void hand_back_key_sequence(int ch)
{
    if (ch != 0x1B) return;
    int next = -1;
    if (keyboard_macro_state == MACRO_PLAY)
        next = keyboard_macro_next < keyboard_macro_end ? *keyboard_macro_next : -1;
    else if (typeahead())
        next = pending_key();
    if (next == '[' || next == 'O') push_back_key(ch);
}

int take_pushed_back_key()
{
    if (pushed_back_key == -1) return -1;
    int ch = pushed_back_key;
    pushed_back_key = -1;
    term.get_char = saved_get_char;
    saved_get_char = nullptr;
    return ch;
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
    if (c < 0x80 || !utf8_text) return echochar(c, column);
    move_cursor(term.last_row, column);
    CharInfo info = char_at(text, offset);
    message_line_put_char(text, offset);
    term.flush();
    return column + info.width;
}
