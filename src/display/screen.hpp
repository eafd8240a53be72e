// The virtual and physical screen images and the update that brings the
// terminal in line with the windows.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "core/globals.hpp"

enum : int {
    ROW_CHANGED = 0x01,         // compare with the terminal at the next update
    ROW_EXTENDED = 0x02,        // shows the current line shifted left
    ROW_REVERSE_ON = 0x04,      // the terminal shows this row in reverse video
    ROW_REVERSE_WANTED = 0x08,  // the row is to be shown in reverse video
    ROW_MODE_LINE = 0x10,       // holds the mode line as last drawn there (see mode_line.cpp)
};

// One column of a screen image: the whole character shown there (all the
// bytes of its cluster, combining marks and joiners included) and its
// width. A wide character fills two cells: the left one holds it with width
// 2, the right one is empty with width 0. Unused bytes are zero, so cells
// compare with memcmp.
constexpr int CELL_BYTES = 12;
enum : unsigned char {
    CELL_REVERSE = 0x01,  // shown in reverse video (the <C3> form of an invalid byte)
};
struct Cell {
    char bytes[CELL_BYTES];  // the character as sent to the terminal
    unsigned char length;    // bytes used; 0 in the right half of a wide character
    unsigned char width;     // columns: 1, 2 for a wide character, 0 for its right half
    unsigned char attributes;  // CELL_* bits
    unsigned char spare;
};
static_assert(sizeof(Cell) == 16);

constexpr Cell plain_cell(char c) { return Cell{{c}, 1, 1, 0, 0}; }
// The same written in place (the hot loops of rendering).
inline void set_plain_cell(Cell &cell, char c)
{
    memset(&cell, 0, sizeof cell);
    cell.bytes[0] = c;
    cell.length = 1;
    cell.width = 1;
}
inline bool same_cell(const Cell &a, const Cell &b) { return memcmp(&a, &b, sizeof(Cell)) == 0; }

// A row's cells are allocated for the widest screen used so far (up to
// max_columns), so a large maximum costs nothing until a screen that large
// is used.
struct VideoRow {
    int flags;     // ROW_* bits
    int capacity;  // cells allocated
    Cell *cells;   // the cells; the first `columns` are used
    // Virtual rows only: the text line last rendered here, or null when the
    // row holds something else (a mode line, blanks). A window that moves by
    // a few lines keeps the rows that stay in view by this record.
    const Line *line;
};

// Moves the contents of rows [first, first + count) by `by` rows (up when
// negative), the rows pushed off one end coming in at the other. Each row
// index keeps its own flags except ROW_EXTENDED, which goes with the text.
void rotate_rows(VideoRow **rows, int first, int count, int by);

// Gives rows 0 to last_row - 1 of both images at least `columns` cells (new
// ones blank). Cheap when the size has not grown. Ends the program with
// status 1 when memory runs out.
void fit_screen_images();

// The text of the first `count` cells of a row, as sent to the terminal.
std::string row_text(const VideoRow *row, int count);
void blank_cells(VideoRow *row, int from, int to);  // spaces in columns [from, to)
void mark_left_edge(VideoRow *row);                 // '$' in column 0 of a shifted row

void screen_init();
void screen_tidy();
int update(int force);
void move_cursor(int row, int column);
void put_virtual(int c);                 // one byte (an ASCII character, or a byte of bytes mode)
void put_virtual_text(std::string_view text);  // whole characters; returns nothing
int32_t put_virtual_char(std::string_view text, int32_t offset);  // the character at offset; the next offset
void render_line(int row, int start_column, const Line *line);
void mark_mode_lines();
int new_screen_size(int rows, int cols);
// Hooks that the layers above register at start-up (until then they do
// nothing): the window layout follows a new screen size (rows, message line
// included, and columns, as new_screen_size took them), and updates are
// skipped while a keyboard macro plays (unless forced).
extern void (*resize_layout)(int rows, int columns);
extern bool (*updates_deferred)();

// ---- Steps of the update, reachable for tests -----------------------------
void reframe(Window *window);
void update_row(int row);
int try_scroll(int inserts);
// Moves each band of plain rows between mode lines by the number of rows,
// if any, that makes the rows' remaining differences cheapest to send.
int try_shift();
int display_column(const Line *line, int32_t offset);  // column of offset in line
