// The termcap terminal: capability strings, output, cursor motion, video
// mode and the two scroll methods. Raw mode is in raw_mode.cpp, key input in
// tty.cpp.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <poll.h>
#include <termcap.h>
#include <unistd.h>

#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "display/raw_mode.hpp"

namespace {

constexpr int CAPABILITY_ROOM = 315;  // what the capability strings may take
constexpr int OUTPUT_BUFFER_SIZE = 16384;

char entry_area[1024];                 // the termcap entry, for libraries that use it
char capability_area[4 * CAPABILITY_ROOM];  // larger, so that overflow is detected, not done
char output_buffer[OUTPUT_BUFFER_SIZE];  // terminal output not yet written
size_t output_used = 0;                  // bytes held in output_buffer

// Capability strings; null when the terminal lacks one.
char *clear_screen_string, *cursor_motion, *clear_eol, *standout_end, *standout_begin;
char *start_string, *end_string, *scroll_region, *scroll_forward, *scroll_reverse;
char *delete_line, *insert_line;
bool line_feed_moves_down = false;  // the terminal's cursor-down ("do") is a line feed

constexpr const char *incomplete_entry = "Incomplete termcap entry\n";

int standout_state = -1;  // what the terminal shows now: 0 normal, 1 standout, -1 unknown
int dying = FALSE;        // the program is ending: no more output is attempted
int started = FALSE;      // "ti" was sent and "te" not yet

int output_byte(int c)
{
    term.put_char(c);
    return c;
}

void send(const char *capability)
{
    if (capability != nullptr) tputs(capability, 1, output_byte);
}

// Sends a fixed control string byte by byte.
void send_literal(const char *text)
{
    while (*text != '\0') term.put_char(static_cast<unsigned char>(*text++));
}

// Bracketed paste: the terminal marks text that is pasted (ESC [ 2 0 0 ~
// before it, ESC [ 2 0 1 ~ after it), so that it is inserted as it came and
// never run as keys. A terminal that does not know the mode ignores these.
constexpr const char *PASTE_MODE_ON = "\x1b[?2004h";
constexpr const char *PASTE_MODE_OFF = "\x1b[?2004l";

void motion(int row, int column) { send(tgoto(cursor_motion, column, row)); }

// The scroll region the terminal has: rows region_top to region_bottom, set
// while last_row was region_rows; region_rows is -1 when it is not known
// (after opening, or after a program ran in the terminal).
int region_top = 0, region_bottom = 0, region_rows = -1;

// The pad byte, then "cs" for rows top to bottom, unless the terminal has
// that region already. "cs" homes the cursor.
void set_scroll_region(int top, int bottom)
{
    if (top == region_top && bottom == region_bottom && region_rows == term.last_row) return;
    term.put_char(PC);
    send(tgoto(scroll_region, bottom, top));
    region_top = top;
    region_bottom = bottom;
    region_rows = term.last_row;
    display_state.physical_row = display_state.physical_column = -1;
}

// ---- Terminal operations ----------------------------------------------------

// Writes out the buffered output and keeps what could not be written; 0, or
// the error number of a failed write. An interrupted write is resumed, and
// while standard output is non-blocking (standard input shares its file
// status when both are the terminal) the writer waits until it can go on,
// so that nothing sent is lost.
int write_output()
{
    size_t done = 0;
    int error = 0;
    while (done < output_used) {
        ssize_t n = write(STDOUT_FILENO, output_buffer + done, output_used - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{STDOUT_FILENO, POLLOUT, 0};
            poll(&p, 1, -1);
        } else {
            error = n < 0 ? errno : EIO;
            break;
        }
    }
    memmove(output_buffer, output_buffer + done, output_used - done);
    output_used -= done;
    return error;
}

void tc_flush()
{
    if (emergency_mode) {
        output_used = 0;  // nobody is there to see it
        return;
    }
    int error = write_output();
    if (error == 0) return;
    dying = TRUE;
    fatal_exit(error);
}

void tc_put_char(int c)
{
    if (emergency_mode) return;
    if (output_used == sizeof output_buffer) tc_flush();
    output_buffer[output_used++] = static_cast<char>(c);
}

// From a row to the start of the next one, carriage return and line feed cost
// two bytes against the motion's six or more. Only where the line feed cannot
// scroll: the scroll region is known, the row is not its bottom nor the
// screen's, and the cursor stands on the row (not past its last column, where
// some terminals have already wrapped).
bool move_to_next_row_start(int row, int column)
{
    int from = display_state.physical_row;
    if (!line_feed_moves_down || column != 0 || row != from + 1 || from >= term.last_row) return false;
    if (display_state.physical_column < 0 || display_state.physical_column >= term.columns) return false;
    if (scroll_region != nullptr && (region_rows != term.last_row || from == region_bottom)) return false;
    term.put_char('\r');
    term.put_char('\n');
    return true;
}

void tc_move(int row, int column)
{
    if (!move_to_next_row_start(row, column)) motion(row, column);
}
void tc_erase_to_eol() { send(clear_eol); }
// A cleared page is also where a region not known yet is set to the whole
// screen, so that line feeds can move the cursor from then on. "cl" homes
// the cursor.
void tc_erase_page()
{
    if (scroll_region != nullptr && region_rows != term.last_row) set_scroll_region(0, term.last_row);
    send(clear_screen_string);
    display_state.physical_row = display_state.physical_column = 0;
}
void tc_beep() { term.put_char(7); }

// Standout is sent only when the terminal's state changes, so the pair that
// brackets every row update costs nothing on a plain row.
void tc_reverse_video(int on)
{
    on = on != 0;
    if (on == standout_state) return;
    send(on ? standout_begin : standout_end);
    standout_state = on;
}

int tc_set_resolution(const char *) { return TRUE; }

// "ti" goes out once per opening: on some terminals (xterm's alternate
// screen) sending it again clears the screen behind the display's back.
void tc_keyboard_open()
{
    if (!started) send(start_string);
    started = TRUE;
    term.flush();
    strcpy(display_state.screen_resolution, "NORMAL");
    standout_state = -1;
}

void tc_keyboard_close() {}

// A terminal that cannot be used: one line on standard error, exit status 1.
// Raw mode is not entered yet, so the terminal is as it was found.
[[noreturn]] void startup_failure(const char *text)
{
    size_t length = strlen(text);
    while (length > 0 && text[length - 1] == '\n') --length;
    fprintf(stderr, "%.*s\n", static_cast<int>(length), text);
    fatal_exit(1);
}

// ---- Reading the description -------------------------------------------------

// Copies capability `id` into the area when it fits there. One that does not
// fit is not copied: the area counts as full, so the size check refuses the
// description, and the library's own copy of the string is returned meanwhile.
char *fetch(const char *id, char **area)
{
    char *found = tgetstr(id, nullptr);
    if (found == nullptr) return nullptr;
    char *area_end = capability_area + sizeof capability_area;
    if (strlen(found) >= static_cast<size_t>(area_end - *area)) {
        *area = area_end;
        return found;
    }
    return tgetstr(id, area);
}

const char *read_entry(const char *name)
{
    static char text[160];
    if (tgetent(entry_area, name) == 1) return nullptr;
    snprintf(text, sizeof text, "Unknown terminal type %s!", name);
    return text;
}

void choose_scroll_method()
{
    if (!display_state.scroll_allowed) {
        term.scroll = nullptr;
    } else if (scroll_region != nullptr && scroll_reverse != nullptr) {
        if (scroll_forward == nullptr) scroll_forward = const_cast<char *>("\n");
        term.scroll = scroll_by_region;
    } else if (delete_line != nullptr && insert_line != nullptr) {
        term.scroll = scroll_by_lines;
    } else {
        term.scroll = nullptr;
    }
}

// Capability strings, in the order the area is filled; null or a failure text.
const char *fetch_capabilities()
{
    char *area = capability_area;
    char *pad = fetch("pc", &area);
    PC = pad != nullptr ? pad[0] : 0;
    clear_screen_string = fetch("cl", &area);
    cursor_motion = fetch("cm", &area);
    clear_eol = fetch("ce", &area);
    UP = fetch("up", &area);
    standout_end = fetch("se", &area);
    standout_begin = fetch("so", &area);
    display_state.reverse_exists = standout_begin != nullptr;
    if (tgetnum("sg") > 0) {
        display_state.reverse_exists = FALSE;
        standout_end = standout_begin = nullptr;
    }
    start_string = fetch("ti", &area);
    end_string = fetch("te", &area);
    if (clear_screen_string == nullptr || cursor_motion == nullptr || UP == nullptr)
        return incomplete_entry;
    display_state.eol_exists = clear_eol != nullptr;
    char *cursor_down = fetch("do", &area);
    line_feed_moves_down = cursor_down != nullptr && strcmp(cursor_down, "\n") == 0;
    scroll_region = fetch("cs", &area);
    scroll_forward = fetch("sf", &area);
    scroll_reverse = fetch("sr", &area);
    delete_line = fetch("dl", &area);
    insert_line = fetch("al", &area);
    choose_scroll_method();
    if (area - capability_area > CAPABILITY_ROOM) return "Terminal description too big!\n";
    standout_state = -1;
    return nullptr;
}

int clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

// Screen size from the kernel, else from the description; null or a failure text.
const char *choose_size()
{
    int width = 0, height = 0;
    get_screen_size(&width, &height);
    term.last_row = height - 1;
    term.columns = width;
    if (term.last_row <= 0) {
        int lines = tgetnum("li");
        if (lines <= 0) return "termcap entry incomplete (lines)";
        term.last_row = lines - 1;
    }
    if (term.columns <= 0) {
        int columns = tgetnum("co");
        if (columns < 0) return "Termcap entry incomplete (columns)";
        term.columns = columns;
    }
    term.max_rows = TERMINAL_MAX_ROWS;
    term.max_columns = TERMINAL_MAX_COLUMNS;
    // The images hold at most TERMINAL_MAX_ROWS rows and TERMINAL_MAX_COLUMNS
    // columns, and a layout needs 3 and 10.
    term.last_row = clamp(term.last_row, TERMINAL_MIN_ROWS - 1, TERMINAL_MAX_ROWS - 1);
    term.columns = clamp(term.columns, TERMINAL_MIN_COLUMNS, TERMINAL_MAX_COLUMNS);
    return nullptr;
}

// The start-up failure of an incomplete description, naming the terminal and
// what it lacks (a "dumb" terminal cannot address the cursor at all).
const char *describe_incomplete(const char *name)
{
    static char text[200];
    const struct {
        const char *capability;
        const char *what;
    } needed[] = {{clear_screen_string, "clear-screen (cl)"}, {cursor_motion, "cursor-motion (cm)"}, {UP, "cursor-up (up)"}};
    int length = snprintf(text, sizeof text, "Incomplete termcap entry for terminal type %s: it lacks", name);
    const char *separator = " ";
    for (const auto &n : needed) {
        if (n.capability != nullptr || length < 0 || length >= static_cast<int>(sizeof text)) continue;
        length += snprintf(text + length, sizeof text - length, "%s%s", separator, n.what);
        separator = ", ";
    }
    return text;
}

void tc_open()
{
    const char *name = getenv("TERM");
    if (name == nullptr) startup_failure("Environment variable TERM not defined!");
    if (name[0] == '\0') startup_failure("Environment variable TERM is empty!");
    // The description is read once: the terminal is opened again after every
    // shell command, and the library, reading a description anew, frees the
    // one it held, which some damaged descriptions make it do twice.
    static std::string read_for;
    const char *failure = read_for == name ? nullptr : read_entry(name);
    if (failure == nullptr) read_for = name;
    if (failure == nullptr) failure = choose_size();
    if (failure == nullptr) failure = fetch_capabilities();
    if (failure == incomplete_entry) failure = describe_incomplete(name);
    if (failure != nullptr) startup_failure(failure);
    enter_raw_mode();
    send_literal(PASTE_MODE_ON);
    term.flush();
    display_state.physical_row = display_state.physical_column = 999;
    region_rows = -1;
}

void tc_close()
{
    // Programs run after the editor, and the shell, expect the whole screen.
    if (region_top != 0 || region_bottom != term.last_row || region_rows != term.last_row)
        set_scroll_region(0, term.last_row);
    motion(term.last_row, 0);
    send_literal(PASTE_MODE_OFF);
    send(end_string);
    started = FALSE;
    term.flush();
    leave_raw_mode();
    standout_state = -1;
}

// Puts the cursor at the start of `row` unless it is there already.
void scroll_motion(int row)
{
    if (display_state.physical_row == row && display_state.physical_column == 0) return;
    if (display_state.physical_row == row && display_state.physical_column > 0 &&
        display_state.physical_column < term.columns)
        term.put_char('\r');
    else
        motion(row, 0);
}

}  // namespace

volatile sig_atomic_t emergency_mode = 0;

Terminal term = {0,           0,          0,         0,          8,
                 64,          10,         tc_open,   tc_close,   tc_keyboard_open,
                 tc_keyboard_close,       tty_get_char,          tc_put_char,
                 tc_flush,    tc_move,    tc_erase_to_eol,       tc_erase_page,
                 tc_beep,     tc_reverse_video,      tc_set_resolution,
                 nullptr};

void install_termcap_terminal()
{
    term.open = tc_open;
    term.close = tc_close;
    term.keyboard_open = tc_keyboard_open;
    term.keyboard_close = tc_keyboard_close;
    term.get_char = tty_get_char;
    term.put_char = tc_put_char;
    term.flush = tc_flush;
    term.move = tc_move;
    term.erase_to_eol = tc_erase_to_eol;
    term.erase_page = tc_erase_page;
    term.beep = tc_beep;
    term.reverse_video = tc_reverse_video;
    term.set_resolution = tc_set_resolution;
}

const char *load_terminal_description(const char *name)
{
    region_rows = -1;  // what region a newly described terminal has is not known
    const char *failure = read_entry(name);
    return failure != nullptr ? failure : fetch_capabilities();
}

// The region stays set after the scroll, so that the next scroll of the same
// band (point moving on down a window) costs only its "sf" or "sr"; closing
// the terminal puts back the whole screen. The cursor is left at the start of
// the row it scrolled at, where the display's tracked position says it is.
void scroll_by_region(int from, int to, int count)
{
    int row;
    if (to < from) {
        set_scroll_region(to, from + count - 1);
        row = from + count - 1;
        scroll_motion(row);
        for (int i = 0; i < from - to; ++i) send(scroll_forward);
    } else if (to > from) {
        set_scroll_region(from, to + count - 1);
        row = from;
        scroll_motion(row);
        for (int i = 0; i < to - from; ++i) send(scroll_reverse);
    } else {
        return;
    }
    display_state.physical_row = row;
    display_state.physical_column = 0;
}

void scroll_by_lines(int from, int to, int count)
{
    display_state.physical_row = display_state.physical_column = -1;
    if (to < from) {
        motion(to, 0);
        for (int i = 0; i < from - to; ++i) send(delete_line);
        motion(to + count, 0);
        for (int i = 0; i < from - to; ++i) send(insert_line);
    } else if (to > from) {
        motion(from + count, 0);
        for (int i = 0; i < to - from; ++i) send(delete_line);
        motion(from, 0);
        for (int i = 0; i < to - from; ++i) send(insert_line);
    }
}

void fatal_exit(int status)
{
    if (!dying && tty_is_raw()) {
        dying = TRUE;
        if (region_rows != -1 && (region_top != 0 || region_bottom != term.last_row))
            set_scroll_region(0, term.last_row);  // the shell expects the whole screen
        motion(term.last_row, 0);
        send_literal(PASTE_MODE_OFF);
        send(end_string);
        write_output();
    }
    dying = TRUE;
    leave_raw_mode();
    exit(status);
}

void set_palette() {}
