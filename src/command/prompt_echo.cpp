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

}  // namespace

void echo_command(const char *text)
{
    if (display_commands) put_text(text);
}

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

void echo_char(PromptEcho &echo, int c)
{
    int width = echo_width(c);
    if (echo.hidden > 0 || !display_input || !fits(width)) {
        ++echo.hidden;
        return;
    }
    if (c == '\n') {
        echo_input("<NL>");
    } else if (width == 2) {
        const char marker[] = {'^', static_cast<char>(c ^ 0x40), '\0'};
        echo_input(marker);
    } else {
        message_line_put(c);
    }
}

void erase_char(PromptEcho &echo, int c)
{
    if (echo.hidden > 0) {
        --echo.hidden;
        return;
    }
    int width = echo_width(c);
    const char *rubout = c == '\n' ? "\b \b\b \b\b\b  \b\b" : width == 2 ? "\b \b\b \b" : "\b \b";
    for (; *rubout != '\0'; ++rubout) term.put_char(static_cast<unsigned char>(*rubout));
    physical_column -= width;
    message_line_cut();
}

void echo_plain(PromptEcho &echo, int c)
{
    if (echo.hidden > 0 || !fits(1)) {
        ++echo.hidden;
        return;
    }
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
        } else if (echo.hidden > 0 || !fits(2)) {
            ++echo.hidden;
        } else {
            message_line_put('^');
            message_line_put(c ^ 0x40);
        }
    }
}
