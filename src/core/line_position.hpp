// Line numbers: where a line stands in its buffer, found from the last line
// asked about rather than by counting from the top each time.
#pragma once

#include "core/globals.hpp"

// Where `line` stands in b: its 0-based number among the text lines (the
// count for the header line) and the count. Remembers the last answer, so a
// query near it costs the distance to it; code that links or unlinks lines
// without the primitives above calls forget_line_positions.
void line_position(const Buffer *b, const Line *line, long *number, long *count);
// The same for the line an edit is about to change; it remembers apart, so
// that the display's questions about other lines do not move it away.
void edit_line_position(const Buffer *b, const Line *line, long *number, long *count);
void forget_line_positions();
// Forgets only what is known about b (a buffer being freed), so that another
// buffer's known line count survives it.
void forget_line_positions_of(const Buffer *b);
// Code that has just linked every line of b and counted them (a file read
// into an empty buffer) says so, and the next query need not count again.
void note_line_count(const Buffer *b, long count);

// For the line primitives, which keep what is known true as they change the
// ring: `replacement` takes the place of `line`; or the edit just made leaves
// `line` as number `number` of b's `count` lines.
void hand_on_line_position(const Line *line, const Line *replacement);
void remember_edit_position(const Buffer *b, const Line *line, long number, long count);
