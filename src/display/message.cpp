// The message line: a small printf-like writer straight to the terminal, and
// the blanking of the line.
#include "display/message.hpp"

#include <cstdarg>
#include <cstring>

#include "core/chars.hpp"
#include "core/line.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

constexpr const char *digits = "0123456789ABCDEF";

// What the message line shows, column by column, so that a full redraw
// forced by a size change or a resume can paint it again.
Cell shown[TERMINAL_MAX_COLUMNS];
int shown_length = 0;

// The whole text of the last message or question, also the part that did not
// fit the screen, so that a screen grown wider paints all of it again. It
// stands only while nothing else has been written to the line since.
char written[MESSAGE_TEXT_SIZE];
int written_length = 0;
bool written_whole = false;

// Sends the bytes of one character of `width` columns at the cursor, which
// is on the message line, and notes it as shown.
void put_shown(const char *bytes, int length, int width)
{
    if (display_state.physical_column >= 0 && display_state.physical_column + width <= TERMINAL_MAX_COLUMNS) {
        for (; shown_length < display_state.physical_column; ++shown_length) shown[shown_length] = plain_cell(' ');
        Cell cell{{}, static_cast<unsigned char>(length), static_cast<unsigned char>(width), 0, 0};
        memcpy(cell.bytes, bytes, static_cast<size_t>(length < CELL_BYTES ? length : CELL_BYTES));
        shown[display_state.physical_column] = cell;
        if (width == 2) shown[display_state.physical_column + 1] = Cell{{}, 0, 0, 0, 0};
        if (shown_length < display_state.physical_column + width) shown_length = display_state.physical_column + width;
    }
    for (int i = 0; i < length; ++i) term.put_char(static_cast<unsigned char>(bytes[i]));
    display_state.physical_column += width;
}

void put_shown_byte(int c)
{
    char byte = static_cast<char>(c);
    put_shown(&byte, 1, 1);
}

// Sends the character at `offset` of `text` in its shown form (a control
// character or an 8-bit control as ^X or \x9B, an invalid byte as <C3>),
// unless it would reach the last column, which stays empty so the terminal
// never wraps or scrolls. FALSE when it did not fit.
bool put_visible_char(std::string_view text, int32_t offset)
{
    CharInfo info = char_at(text, offset);
    char form[SHOWN_MAX];
    int length = shown_form(text, offset, form);
    int width = info.width;
    if (info.kind == CHAR_TAB) {  // no tab stops here: a tab shows as ^I
        form[0] = '^';
        form[1] = 'I';
        length = width = 2;
    }
    if (display_state.physical_column < 0 || display_state.physical_column + width > term.columns - 1) return false;
    if (info.kind == CHAR_PLAIN) {
        put_shown(form, length < CELL_BYTES ? length : CELL_BYTES, width);
    } else {
        for (int i = 0; i < length; ++i) put_shown_byte(static_cast<unsigned char>(form[i]));
    }
    return true;
}

// Sends the text of a message, whole characters in their shown forms, and
// keeps its bytes in the whole text.
void send_visible(std::string_view text)
{
    size_t room = static_cast<size_t>(MESSAGE_TEXT_SIZE - written_length);
    size_t kept = text.size() < room ? text.size() : room;
    memcpy(written + written_length, text.data(), kept);
    written_length += static_cast<int>(kept);
    for (int32_t offset = 0; offset < static_cast<int32_t>(text.size()); offset = next_char_offset(text, offset))
        if (!put_visible_char(text, offset)) return;
}

void message_put_char(int c)
{
    char byte = static_cast<char>(c);
    send_visible(std::string_view(&byte, 1));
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
    if (!display_state.eol_exists) {
        message_erase();
        term.flush();
    }
    move_cursor(term.last_row, 0);
    written_length = 0;
    for (const char *f = format; *f != '\0';) {
        if (*f != '%') {
            size_t run = strcspn(f, "%");
            send_visible(std::string_view(f, run));
            f += run;
        } else if (f[1] != '\0') {
            put_directive(f[1], args);
            f += 2;
        } else {
            ++f;
        }
    }
    if (display_state.eol_exists) term.erase_to_eol();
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
    put_shown_byte(c);
}

int message_line_put_char(std::string_view text, int32_t offset)
{
    written_whole = false;
    int before = display_state.physical_column;
    put_visible_char(text, offset);
    return display_state.physical_column - before;
}

void message_line_cut()
{
    written_whole = false;
    if (display_state.physical_column >= 0 && display_state.physical_column < shown_length)
        shown_length = display_state.physical_column;
}

MessageLineText message_line_text()
{
    MessageLineText t;
    if (written_whole) {
        t.length = written_length;
        memcpy(t.text, written, static_cast<size_t>(t.length));
        return t;
    }
    for (int c = 0; c < shown_length; ++c) {
        memcpy(t.text + t.length, shown[c].bytes, shown[c].length);
        t.length += shown[c].length;
    }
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
    std::string_view text(t.text, static_cast<size_t>(t.length));
    for (int32_t offset = 0; offset < t.length; offset = next_char_offset(text, offset))
        if (!put_visible_char(text, offset)) break;
    int length = shown_length;
    if (display_state.eol_exists) term.erase_to_eol();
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
    if (display_state.eol_exists) {
        term.erase_to_eol();
    } else {
        for (int i = 0; i < term.columns - 1; ++i) term.put_char(' ');
        move_cursor(term.last_row, 1);
        move_cursor(term.last_row, 0);
    }
    term.flush();
    message_present = FALSE;
}

void message_put_string(const char *s) { send_visible(s); }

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
