// The message line: a small printf-like writer straight to the terminal, and
// the blanking of the line.
#include "display/message.hpp"

#include <cstdarg>
#include <cstring>

#include "core/line.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

constexpr const char *digits = "0123456789ABCDEF";

// What the message line shows, column by column, so that a full redraw
// forced by a size change or a resume can paint it again.
char shown[TERMINAL_MAX_COLUMNS];
int shown_length = 0;

// The whole text of the last message or question, also the part that did not
// fit the screen, so that a screen grown wider paints all of it again. It
// stands only while nothing else has been written to the line since.
char written[TERMINAL_MAX_COLUMNS];
int written_length = 0;
bool written_whole = false;

// Sends c at the cursor, which is on the message line, and notes it as shown.
void put_shown(int c)
{
    if (physical_column >= 0 && physical_column < TERMINAL_MAX_COLUMNS) {
        for (; shown_length < physical_column; ++shown_length) shown[shown_length] = ' ';
        shown[physical_column] = static_cast<char>(c);
        if (shown_length <= physical_column) shown_length = physical_column + 1;
    }
    term.put_char(c);
    ++physical_column;
}

// Sends one character of a message at the cursor unless the message line is
// full: the last column stays empty so the terminal never wraps or scrolls.
// The character is kept in the whole text either way.
void send_visible(int c)
{
    if (written_length < TERMINAL_MAX_COLUMNS) written[written_length++] = static_cast<char>(c);
    if (physical_column >= term.columns - 1) return;
    put_shown(c);
}

// A control byte goes out as a caret and a letter, as in text rows, so that
// a name or text holding escape sequences cannot drive the terminal.
void message_put_char(int c)
{
    if (c < 0x20 || c == 0x7F) {
        send_visible('^');
        send_visible(c ^ 0x40);
        return;
    }
    send_visible(c);
}

void put_magnitude(unsigned long value, int radix)
{
    if (radix < 2 || radix > 16) radix = 10;
    if (value / radix != 0) put_magnitude(value / radix, radix);
    message_put_char(digits[value % radix]);
}

void put_signed(long value, int radix)
{
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (value < 0) {
        message_put_char('-');
        magnitude = 0UL - magnitude;
    }
    put_magnitude(magnitude, radix);
}

// Where directives take their values from: the argument list, an array given
// by %*, or nowhere (then a directive prints its own character).
struct Arguments {
    va_list *list;
    const long *array;

    bool none() const { return list == nullptr && array == nullptr; }
    long next_number(bool is_long)
    {
        if (array != nullptr) return *array++;
        return is_long ? va_arg(*list, long) : va_arg(*list, int);
    }
    const char *next_string()
    {
        if (array != nullptr) return reinterpret_cast<const char *>(*array++);
        return va_arg(*list, const char *);
    }
};

void put_directive(char d, Arguments &args)
{
    if (args.none() && d != '%') {
        message_put_char(d);
        return;
    }
    switch (d) {
    case 'd': put_signed(args.next_number(false), 10); break;
    case 'o': put_signed(args.next_number(false), 8); break;
    case 'x': put_signed(args.next_number(false), 16); break;
    case 'D': put_signed(args.next_number(true), 10); break;
    case 'f': message_put_fixed(static_cast<int>(args.next_number(false))); break;
    case 's': {
        const char *s = args.next_string();
        message_put_string(s != nullptr ? s : "");
        break;
    }
    case '*':
        args.array = args.list != nullptr ? va_arg(*args.list, const long *) : args.array;
        break;
    default: message_put_char(d); break;
    }
}

void write_formatted(const char *format, Arguments &args)
{
    if (!display_commands) {
        move_cursor(term.last_row, 0);
        return;
    }
    if (!eol_exists) {
        message_erase();
        term.flush();
    }
    move_cursor(term.last_row, 0);
    written_length = 0;
    for (const char *f = format; *f != '\0'; ++f) {
        if (*f != '%') {
            message_put_char(static_cast<unsigned char>(*f));
        } else if (f[1] != '\0') {
            put_directive(*++f, args);
        }
    }
    if (eol_exists) term.erase_to_eol();
    message_line_cut();
    written_whole = true;
    term.flush();
    message_present = TRUE;
}

}  // namespace

void message_write(const char *format, ...)
{
    va_list list;
    va_start(list, format);
    Arguments args{&list, nullptr};
    write_formatted(format, args);
    va_end(list);
}

void message_force(const char *text)
{
    int saved = display_commands;
    display_commands = TRUE;
    Arguments args{nullptr, nullptr};
    write_formatted(text, args);
    display_commands = saved;
}

void message_line_put(int c)
{
    written_whole = false;
    put_shown(c);
}

void message_line_cut()
{
    written_whole = false;
    if (physical_column >= 0 && physical_column < shown_length) shown_length = physical_column;
}

MessageLineText message_line_text()
{
    MessageLineText t;
    const char *text = written_whole ? written : shown;
    t.length = written_whole ? written_length : shown_length;
    memcpy(t.text, text, static_cast<size_t>(t.length));
    return t;
}

void forget_message_line()
{
    shown_length = 0;
    written_whole = false;
}

// The text stays whole for the next repaint: what this screen cannot show of
// it is shown again when the screen grows.
void repaint_message_line(const MessageLineText &t)
{
    move_cursor(term.last_row, 0);
    shown_length = 0;
    int length = t.length < term.columns - 1 ? t.length : term.columns - 1;
    for (int i = 0; i < length; ++i) put_shown(static_cast<unsigned char>(t.text[i]));
    if (eol_exists) term.erase_to_eol();
    memcpy(written, t.text, static_cast<size_t>(t.length));
    written_length = t.length;
    written_whole = true;
    message_present = length > 0;
}

void message_erase()
{
    move_cursor(term.last_row, 0);
    shown_length = 0;
    written_whole = false;
    if (!display_commands) return;
    if (eol_exists) {
        term.erase_to_eol();
    } else {
        for (int i = 0; i < term.columns - 1; ++i) term.put_char(' ');
        move_cursor(term.last_row, 1);
        move_cursor(term.last_row, 0);
    }
    term.flush();
    message_present = FALSE;
}

void message_put_string(const char *s)
{
    for (; *s != '\0'; ++s) message_put_char(static_cast<unsigned char>(*s));
}

void message_put_int(int value, int radix) { put_signed(value, radix); }

void message_put_long(long value, int radix) { put_signed(value, radix); }

void message_put_fixed(int value)
{
    long v = value;
    if (v < 0) {
        message_put_char('-');
        v = -v;
    }
    put_magnitude(static_cast<unsigned long>(v / 100), 10);
    message_put_char('.');
    message_put_char(digits[(v % 100) / 10]);
    message_put_char(digits[(v % 100) % 10]);
}

namespace {

// The text store reports through the message line and the terminal's beep.
const bool text_store_reports_connected = [] {
    report_message = [](const char *format) { message_write(format); };
    report_beep = [] { term.beep(); };
    return true;
}();

}  // namespace
