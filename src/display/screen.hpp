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

extern VideoRow **virtual_screen;
extern VideoRow **physical_screen;
extern int virtual_row, virtual_column;
extern int physical_row, physical_column;
extern int cursor_row, cursor_column;
extern int left_bound;
extern int tab_offset;
extern int scroll_flags;
extern int scroll_jump;  // $jump
extern int displaying;
extern int pending_rows, pending_columns;

void screen_init();
void screen_tidy();
int update(int force);
void move_cursor(int row, int column);
void put_virtual(int c);
void render_line(int row, int start_column, const Line *line);
void mark_mode_lines();
int new_screen_size(int rows, int cols);
void reset_screen_state();  // frees nothing; puts the update state back to start-up values
