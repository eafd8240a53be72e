// Echo of prompt replies on the message line, and its erasing. The writers
// keep physical_column exact and never touch the last column.
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// True when `width` more columns fit before the last column.
bool fits(int width)
{
    return physical_column >= 0 && physical_column + width <= term.columns - 1;
}

void put_text(const char *text)
{
    while (*text != '\0') message_line_put(static_cast<unsigned char>(*text++));
}

// True when `width` more columns fit after the shown characters, none of
// which was cut off the screen.
bool room_after_shown(const PromptEcho &echo, int width)
{
    return fits(width) && (echo.columns.empty() || physical_column == echo.end);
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
    echo.columns.push_back(physical_column);
    echo.end = physical_column + width;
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

int echo_width(int c)
{
    if (c == '\n') return 4;
    if (c < 0x20 || c == 0x7F) return 2;
    return 1;
}

namespace {

// Shows c, which takes `width` columns, at the cursor.
void show_char(PromptEcho &echo, int c, int width)
{
    note_shown(echo, width);
    if (c == '\n') {
        echo_input("<NL>");
    } else if (width == 2) {
        const char marker[] = {'^', static_cast<char>(c ^ 0x40), '\0'};
        echo_input(marker);
    } else {
        message_line_put(c);
    }
}

}  // namespace

void echo_char(PromptEcho &echo, int c)
{
    int width = echo_width(c);
    if (!display_input || !can_show(echo, width)) {
        ++echo.hidden;
        return;
    }
    show_char(echo, c, width);
}

void show_hidden(PromptEcho &echo, const char *text, size_t length)
{
    if (!display_input || echo.hidden <= 0 || static_cast<size_t>(echo.hidden) > length) return;
    for (const char *p = text + length - echo.hidden; echo.hidden > 0; ++p) {
        int c = static_cast<unsigned char>(*p);
        if (!room_after_shown(echo, echo_width(c))) return;
        show_char(echo, c, echo_width(c));
        --echo.hidden;
    }
}

void erase_char(PromptEcho &echo, int c)
{
    if (echo.hidden > 0) {
        --echo.hidden;
        return;
    }
    if (echo.columns.empty()) return;
    int start = echo.columns.back();
    echo.columns.pop_back();
    echo.end = start;
    if (physical_column == start + echo_width(c)) {
        const char *rubout = c == '\n' ? "\b \b\b \b\b\b  \b\b" : echo_width(c) == 2 ? "\b \b\b \b" : "\b \b";
        for (; *rubout != '\0'; ++rubout) term.put_char(static_cast<unsigned char>(*rubout));
        physical_column = start;
    } else {
        // The line was painted again cut short: blank what is left of c.
        for (; physical_column > start; --physical_column) put_rubout();
    }
    message_line_cut();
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
// raw byte would show nothing on the terminal.
void echo_command_text(PromptEcho &echo, const char *text)
{
    if (!display_commands) return;
    for (; *text != '\0'; ++text) {
        int c = static_cast<unsigned char>(*text);
        if (echo_width(c) == 1) {
            echo_plain(echo, c);
        } else if (!can_show(echo, 2)) {
            ++echo.hidden;
        } else {
            note_shown(echo, 2);
            message_line_put('^');
            message_line_put(c ^ 0x40);
        }
    }
}
