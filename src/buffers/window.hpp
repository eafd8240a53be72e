// Window layout helpers: the windows tile the screen from row 0 down to the
// row above the message line, each with at least one text row and a mode
// line below its text.
#pragma once

#include "core/globals.hpp"

// 1 plus the number of lines from top_line to dot_line of current_window.
int window_row_of_point();

// Makes the layout fit the terminal's current last_row: windows left with no
// text row are freed, and the bottom window takes the remaining rows (all new
// rows when the screen grew). Called after a resize or a sub-shell.
void fit_windows_to_screen();

// ---- Shared by the window commands ---------------------------------------

// Detaches `w` from its buffer: the buffer's window count drops, and the
// window's point and mark are saved into the buffer when none is left.
void leave_window(Window *w);

// Unlinks `w` from window_list, leaves its buffer and frees it.
void free_window(Window *w);

// Makes `w` the current window and its buffer the current buffer; with
// `run_hooks` the buffer-change hook runs, and the mode lines are marked.
void switch_window(Window *w, bool run_hooks);

// Sets `flags` on every window that shows `b`.
void mark_buffer_windows(const Buffer *b, int flags);

// Every window on `b` goes back to its first line with no mark, and is
// redrawn in full with its mode line.
void reset_buffer_windows(Buffer *b);

int count_windows();
Window *window_before(Window *w);  // null for the top window
Window *last_window();

// `line` stepped back up to n lines, never past the first line of `b`.
Line *lines_back(const Buffer *b, Line *line, int n);
// `line` advanced up to n lines, stopping on the header line of `b`.
Line *lines_forward(const Buffer *b, Line *line, int n);
