/*
 * Implements the terminal operations as free functions that share one global object, since term is
 * given plain function pointers. install_fake_terminal resets that object, sizes its grids and
 * points term at the functions, so it has to run before anything is drawn. From then on output
 * moves the cursor, fills the grids and raises the counters, while key reads drain the queued
 * input. Tests read the outcome through the row and count helpers, and clear_log lets them measure
 * one step apart from what came before.
 */
#include "support/fake_terminal.hpp"

#include <cstdio>

#include "command/keys.hpp"
#include "core/globals.hpp"
#include "display/display_state.hpp"
#include "display/terminal.hpp"

FakeTerminal fake;

namespace {

// The newline after each entry is what count() splits on, so the text itself must not contain one.
void log_op(const std::string &text, long bytes)
{
    fake.ops += text;
    fake.ops += '\n';
    fake.bytes_sent += bytes;
}

void fake_open() { log_op("open", 0); }
void fake_close() { log_op("close", 0); }
void fake_keyboard_open() { log_op("keyboard_open", 0); }
void fake_keyboard_close() { log_op("keyboard_close", 0); }

int fake_get_char()
{
    if (fake.input.empty()) {
        ++fake.input_exhausted;
        return key_to_char(abort_key);  // ends whatever was waiting for a key, wherever abort is bound
    }
    int c = fake.input.front();
    fake.input.pop_front();
    return c;
}

void fake_put_char(int c)
{
    // Counted and recorded before any case below, so control characters and dropped characters
    // show up in the output too, though not in the grid.
    fake.bytes_sent += 1;
    fake.output += static_cast<char>(c);
    if (c == '\b') {
        if (fake.cursor_col > 0) --fake.cursor_col;
        return;
    }
    if (c == '\r') {
        fake.cursor_col = 0;
        return;
    }
    if (c == '\n') {
        if (fake.cursor_row < fake.rows - 1) ++fake.cursor_row;
        return;
    }
    if (c == 7) {
        ++fake.beeps;
        return;
    }
    // A character outside the rows is dropped without a trace in the grid; one past the last
    // column is also counted as an overflow.
    if (fake.cursor_row < 0 || fake.cursor_row >= fake.rows || fake.cursor_col < 0) return;
    if (fake.cursor_col >= fake.cols) {
        ++fake.overflows;
        return;
    }
    fake.grid[fake.cursor_row][fake.cursor_col] = static_cast<char>(c);
    fake.reverse[fake.cursor_row][fake.cursor_col] = fake.reverse_on ? 'R' : ' ';
    ++fake.row_writes[fake.cursor_row];
    if (fake.cursor_row == fake.rows - 1 && fake.cursor_col == fake.cols - 1) ++fake.bottom_right_writes;
    // There is no wrapping: after a write in column 79 of 80 the cursor stands at 80, and the next
    // printable character is an overflow.
    ++fake.cursor_col;  // may stand past the last column, as after a write there
}

void fake_flush()
{
    ++fake.flushes;
}

void fake_move(int row, int col)
{
    char text[32];
    snprintf(text, sizeof text, "move %d %d", row, col);
    log_op(text, 6);
    // The position is stored unclamped, so a move off the screen shows up in the log and
    // fake_put_char drops what follows.
    fake.cursor_row = row;
    fake.cursor_col = col;
}

void fake_erase_to_eol()
{
    log_op("erase_to_eol", 3);
    if (fake.cursor_row >= fake.rows) return;
    for (int c = fake.cursor_col; c < fake.cols; ++c) {
        fake.grid[fake.cursor_row][c] = ' ';
        fake.reverse[fake.cursor_row][c] = ' ';
    }
}

void fake_erase_page()
{
    log_op("erase_page", 4);
    fake.cursor_row = fake.cursor_col = 0;  // clearing homes the cursor
    for (int r = 0; r < fake.rows; ++r) {
        fake.grid[r].assign(fake.cols, ' ');
        fake.reverse[r].assign(fake.cols, ' ');
    }
}

// Logged as an operation, unlike a bell sent as character 7, which only raises the same counter.
void fake_beep() { ++fake.beeps; log_op("beep", 1); }

void fake_reverse_video(int on)
{
    // Asking for the state already in force is neither logged nor counted in bytes.
    if ((on != 0) == fake.reverse_on) return;
    fake.reverse_on = on != 0;
    log_op(on ? "reverse_on" : "reverse_off", 4);
}

int fake_set_resolution(const char *) { return 1; }

// Moves `count` rows starting at `from` so that they start at `to`.
void fake_scroll(int from, int to, int count)
{
    char text[48];
    snprintf(text, sizeof text, "scroll %d %d %d", from, to, count);
    log_op(text, 12);
    ++fake.scrolls;
    // Source and target may overlap, so rows are read from the old grids and written to these
    // copies.
    std::vector<std::string> g = fake.grid, rv = fake.reverse;
    // The span covers both source and target. With from 5, to 3 and count 4 it is rows 3 to 8: all
    // are blanked, rows 3 to 6 then receive the old 5 to 8, and rows 7 and 8 stay blank.
    int lo = from < to ? from : to, hi = (from > to ? from : to) + count - 1;
    for (int r = lo; r <= hi && r < fake.rows; ++r) {
        g[r].assign(fake.cols, ' ');
        rv[r].assign(fake.cols, ' ');
    }
    for (int i = 0; i < count; ++i) {
        if (to + i < fake.rows && from + i < fake.rows) {
            g[to + i] = fake.grid[from + i];
            rv[to + i] = fake.reverse[from + i];
        }
    }
    fake.grid = g;
    fake.reverse = rv;
}

}  // namespace

// Leaves the grids, the cursor, the reverse state, the queued input and input_exhausted as they
// are.
void FakeTerminal::clear_log()
{
    ops.clear();
    output.clear();
    bytes_sent = 0;
    beeps = 0;
    flushes = 0;
    scrolls = 0;
    overflows = 0;
    bottom_right_writes = 0;
    row_writes.assign(rows, 0);
}

std::string FakeTerminal::reverse_row(int r) const
{
    // at() throws for a row outside the grid. Leading spaces stay, so an index in the result is a
    // column.
    std::string s = reverse.at(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

int FakeTerminal::count(const std::string &op) const
{
    int n = 0;
    for (size_t at = 0; at < ops.size();) {
        size_t end = ops.find('\n', at);
        if (end == std::string::npos) end = ops.size();
        // Compares only the first op.size() characters, so "scroll" matches "scroll 5 3 4", but
        // "move 1" also matches "move 10 0".
        if (ops.compare(at, op.size(), op) == 0) ++n;
        at = end + 1;
    }
    return n;
}

int FakeTerminal::rows_written() const
{
    int n = 0;
    for (int w : row_writes) n += w > 0;
    return n;
}

std::string FakeTerminal::row(int r) const
{
    std::string s = grid.at(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

void FakeTerminal::queue(const std::string &bytes)
{
    // Going through unsigned char keeps bytes from 0x80 up as 128 to 255 instead of negative
    // values.
    for (unsigned char c : bytes) input.push_back(c);
}

void install_fake_terminal(int rows, int cols, bool can_scroll)
{
    // Drops everything from an earlier test, including input that was never read.
    fake = FakeTerminal{};
    fake.rows = rows;
    fake.cols = cols;
    fake.can_scroll = can_scroll;
    fake.grid.assign(rows, std::string(cols, ' '));
    fake.reverse.assign(rows, std::string(cols, ' '));
    fake.row_writes.assign(rows, 0);
    term.max_rows = TERMINAL_MAX_ROWS;
    term.max_columns = TERMINAL_MAX_COLUMNS;
    term.last_row = rows - 1;
    term.columns = cols;
    term.margin = 8;
    term.scroll_size = 64;
    term.pause = 10;
    term.open = fake_open;
    term.close = fake_close;
    term.keyboard_open = fake_keyboard_open;
    term.keyboard_close = fake_keyboard_close;
    term.get_char = fake_get_char;
    term.put_char = fake_put_char;
    term.flush = fake_flush;
    term.move = fake_move;
    term.erase_to_eol = fake_erase_to_eol;
    term.erase_page = fake_erase_page;
    term.beep = fake_beep;
    term.reverse_video = fake_reverse_video;
    term.set_resolution = fake_set_resolution;
    // Null tells the editor that this terminal cannot scroll.
    term.scroll = can_scroll ? fake_scroll : nullptr;
    display_state.eol_exists = 1;
    display_state.reverse_exists = 1;
}
