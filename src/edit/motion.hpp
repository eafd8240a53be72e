// Position helpers shared by the editing commands, and the state of the
// motion commands.
#pragma once

#include <string_view>

#include "core/globals.hpp"

// The display column after `byte` when it starts at `column`: a tab goes to
// the next tab stop, a control byte or DEL takes two columns, an 8-bit
// control byte four, any other one. The byte is taken as a character of its
// own, so under a UTF-8 locale use next_column_at for text.
int next_column(int column, int byte);
// The display column after the character at `offset` of `line` when it
// starts at `column` (a whole character: a wide one takes two).
int next_column_at(int column, const Line *line, int32_t offset);

// The text of a line, for the character module.
inline std::string_view line_view(const Line *line) { return {line->text, static_cast<size_t>(line->used)}; }

// One character step of point (a line end is one character of one byte):
// the bytes passed over, 0 at an end of the buffer.
int32_t step_point_forward();
int32_t step_point_backward();
// The bytes that the next n characters from point take, a line end counting
// as one; past the end of the buffer each missing character counts one, so
// that deleting that many bytes fails there as deleting n bytes would.
int32_t bytes_of_next_characters(int32_t n);

// Display column of point; with leading_only, of the first byte that is not
// a space or tab when that comes before point (the indentation's width).
int current_column(int leading_only);
// Moves point on its line to the first offset at or past `column`; FALSE when
// the line ends before it.
int set_column(int column);
// 1 plus the number of lines in front of point's line.
int current_line_number();
// The offset on `line` that keeps goal_column best.
int32_t goal_offset(const Line *line);

// The byte at point, with a line end read as '\n' (the header line too).
int byte_at_point();
// True when the current buffer is in VIEW mode.

