// Echo of prompt replies on the message line, and its erasing. The writers
// keep physical_column exact and never touch the last column.
#include "command/prompt.hpp"
#include "core/chars.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// True when `width` more columns fit before the last column.
bool fits(int width)
{
    return display_state.physical_column >= 0 && display_state.physical_column + width <= term.columns - 1;
}

void put_text(const char *text)
{
    while (*text != '\0') message_line_put(static_cast<unsigned char>(*text++));
}

// True when `width` more columns fit after the shown characters, none of
// which was cut off the screen.
bool room_after_shown(const PromptEcho &echo, int width)
{
    return fits(width) && (echo.columns.empty() || display_state.physical_column == echo.end);
}

// True when a character of `width` columns may be shown next: nothing before
// it is hidden or cut off the screen, and it fits.
bool can_show(const PromptEcho &echo, int width)
{
    return echo.hidden == 0 && room_after_shown(echo, width);
}

// Notes a character of `width` columns about to be shown at the cursor.
void note_shown(PromptEcho &echo, int width)
{
    echo.columns.push_back(display_state.physical_column);
    echo.end = display_state.physical_column + width;
}

// Backspace, space, backspace: the column left of the cursor blanked.
void put_rubout()
{
    term.put_char('\b');
    term.put_char(' ');
    term.put_char('\b');
}

}  // namespace

void echo_input(const char *text)
{
    if (display_input) put_text(text);
}

int echo_width_at(std::string_view text, int32_t offset)
{
    CharInfo info = char_at(text, offset);
    if (info.length == 0) return 0;
    if (info.code == '\n') return 4;
    if (info.kind == CHAR_TAB) return 2;  // ^I
    return info.width;
}

int echo_width(int c)
{
    char byte = static_cast<char>(c);
    return echo_width_at(std::string_view(&byte, 1), 0);
}

namespace {

// Shows the character at `offset` of `text`, which takes `width` columns,
// at the cursor.
void show_char(PromptEcho &echo, std::string_view text, int32_t offset, int width)
{
    note_shown(echo, width);
    if (text[offset] == '\n')
        echo_input("<NL>");
    else
        message_line_put_char(text, offset);
}

// Backspaces over `width` columns, blanking them.
void rub_out(int width)
{
    const char *rubout = width == 4   ? "\b \b\b \b\b\b  \b\b"
                         : width == 2 ? "\b \b\b \b"
                                      : "\b \b";
    if (width == 1 || width == 2 || width == 4) {
        for (; *rubout != '\0'; ++rubout) term.put_char(static_cast<unsigned char>(*rubout));
        return;
    }
    for (int i = 0; i < width; ++i) term.put_char('\b');
    for (int i = 0; i < width; ++i) term.put_char(' ');
    for (int i = 0; i < width; ++i) term.put_char('\b');
}

}  // namespace

void echo_char_at(PromptEcho &echo, std::string_view text, int32_t offset)
{
    int width = echo_width_at(text, offset);
    if (!display_input || !can_show(echo, width)) {
        ++echo.hidden;
        return;
    }
    show_char(echo, text, offset, width);
}

void echo_char(PromptEcho &echo, int c)
{
    char byte = static_cast<char>(c);
    echo_char_at(echo, std::string_view(&byte, 1), 0);
}

void show_hidden(PromptEcho &echo, const char *chars, size_t length)
{
    if (!display_input || echo.hidden <= 0) return;
    std::string_view text(chars, length);
    // The hidden characters are the last `hidden` of the text.
    auto offset = static_cast<int32_t>(length);
    for (int i = 0; i < echo.hidden; ++i) {
        if (offset == 0) return;
        offset = previous_char_offset(text, offset);
    }
    for (; echo.hidden > 0; offset = next_char_offset(text, offset)) {
        int width = echo_width_at(text, offset);
        if (!room_after_shown(echo, width)) return;
        show_char(echo, text, offset, width);
        --echo.hidden;
    }
}

void erase_char_at(PromptEcho &echo, std::string_view text, int32_t offset)
{
    if (echo.hidden > 0) {
        --echo.hidden;
        return;
    }
    if (echo.columns.empty()) return;
    int start = echo.columns.back();
    echo.columns.pop_back();
    echo.end = start;
    int width = echo_width_at(text, offset);
    if (display_state.physical_column == start + width) {
        rub_out(width);
        display_state.physical_column = start;
    } else {
        // The line was painted again cut short: blank what is left of c.
        for (; display_state.physical_column > start; --display_state.physical_column) put_rubout();
    }
    message_line_cut();
}

void erase_char(PromptEcho &echo, int c)
{
    char byte = static_cast<char>(c);
    erase_char_at(echo, std::string_view(&byte, 1), 0);
}

void echo_plain(PromptEcho &echo, int c)
{
    if (!can_show(echo, 1)) {
        ++echo.hidden;
        return;
    }
    note_shown(echo, 1);
    message_line_put(c);
}

// A control byte or DEL in command text (the DEL key's name is the byte
// itself) goes out as a caret and a letter, as typed replies show it; the
// raw byte would show nothing on the terminal. Whole characters, in their
// shown forms, like replies.
void echo_command_text(PromptEcho &echo, const char *chars)
{
    if (!display_commands) return;
    std::string_view text(chars);
    for (int32_t offset = 0; offset < static_cast<int32_t>(text.size()); offset = next_char_offset(text, offset)) {
        int width = text[offset] == '\n' ? 2 : echo_width_at(text, offset);
        if (!can_show(echo, width)) {
            ++echo.hidden;
            continue;
        }
        note_shown(echo, width);
        if (text[offset] == '\n') {  // ^J, as a control character
            message_line_put('^');
            message_line_put('J');
        } else {
            message_line_put_char(text, offset);
        }
    }
}
