// The virtual and physical screen images and the update that brings the
// terminal in line with the windows.
#pragma once

#include "core/globals.hpp"

enum : int {
    ROW_CHANGED = 0x01,         // compare with the terminal at the next update
    ROW_EXTENDED = 0x02,        // shows the current line shifted left
    ROW_REVERSE_ON = 0x04,      // the terminal shows this row in reverse video
    ROW_REVERSE_WANTED = 0x08,  // the row is to be shown in reverse video
};

struct VideoRow {
    int flags;    // ROW_* bits
    char text[];  // max_columns bytes
};

// ---- Display state --------------------------------------------------------
extern VideoRow **virtual_screen;    // what rows 0 to last_row - 1 should show
extern VideoRow **physical_screen;   // what the terminal shows there (text only)
extern int virtual_row;              // write row in the virtual screen
extern int virtual_column;           // write column; may be negative or past the edge
extern int physical_row;             // terminal cursor row as last moved or advanced
extern int physical_column;          // terminal cursor column; 1000, 999 or -1 mean unknown
extern int cursor_row;               // screen row of point in current_window
extern int cursor_column;            // display column of point, before any shift
extern int left_bound;               // line column shown in screen column 0 of a shifted line
extern int tab_offset;               // added to virtual_column for tab stops while shifting
extern int scroll_flags;             // WINDOW_KILLS/WINDOW_INSERTS collected in one update
extern int scroll_jump;              // lines a window moves when point leaves by one ($jump)
extern int displaying;               // an update is running
extern int pending_rows;             // rows of a size change that arrived during an update
extern int pending_columns;          // columns of that size change

void screen_init();
void screen_tidy();
int update(int force);
void move_cursor(int row, int column);
void put_virtual(int c);
void render_line(int row, int start_column, const Line *line);
void mark_mode_lines();
int new_screen_size(int rows, int cols);
// Hooks that the layers above register at start-up (until then they do
// nothing): the window layout follows a new screen size (rows, message line
// included, and columns, as new_screen_size took them), and updates are
// skipped while a keyboard macro plays (unless forced).
extern void (*resize_layout)(int rows, int columns);
extern bool (*updates_deferred)();
void reset_screen_state();  // frees nothing; puts the update state back to start-up values

// ---- Steps of the update, reachable for tests -----------------------------
void reframe(Window *window);
void update_row(int row);
int try_scroll(int inserts);
int display_column(const Line *line, int32_t offset);  // column of offset in line
