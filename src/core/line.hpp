// The line editing primitives: the only code that changes buffer text. Each
// works at point of current_window, gives the change notice and keeps the
// point, mark and top line of every window on the same text.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/globals.hpp"
#include "core/line_piece.hpp"
#include "core/line_position.hpp"

// Longest line text the editor keeps; an insertion past it is refused.
constexpr int32_t LINE_MAX_BYTES = 0x7FFFFFF0;

Line *allocate_line(int32_t n);    // used = n, room line_capacity(n); null on failure
// A line of a file being read: used = n and room exactly n, carved from
// the line arena; it moves to an allocation of its own once it grows.
Line *allocate_file_line(int32_t n);
// The room a line allocated alone for `used` bytes gets: n rounded up to 16
// below 1 KiB, then the next of 2^k and 1.5 x 2^k. Never less than `used`,
// never smaller for a larger `used`, and line_capacity(line_capacity(n)) ==
// line_capacity(n), so a line keeps within its allocation however its
// length goes up and down.
int32_t line_capacity(int32_t used);
// Bytes of text `line` can hold where it is: its length for a line of the
// arena (allocated at its exact size), line_capacity(used) otherwise.
int32_t line_room(const Line *line);

void free_line(Line *line);        // moves windows and buffers off the line, unlinks, frees
void mark_changed(int flags);      // the change notice
bool in_view_mode();               // the current buffer is in VIEW mode: its text may not change
int refuse_in_view_mode();         // beeps, writes "(Key illegal in VIEW mode)", returns FALSE

// The text store draws nothing itself: its messages and beeps go through
// these hooks, which the display registers at start-up (until then they do
// nothing). A message is a format of the message line ("%%" shows as "%").
extern void (*report_message)(const char *format);
extern void (*report_beep)();
int insert_chars(int32_t n, int c);
int insert_bytes(const char *bytes, int32_t n);  // n bytes (no line ends) at point, point after them
// Inserts text given in `count` pieces, read as one run whose line ends break
// lines, at point, point after it: as insert_bytes and split_line would
// piece by piece, but the whole lines in it are made at their exact sizes and
// linked in at once. FALSE when a primitive fails; what went in stays.
int insert_pieces(const std::string_view *pieces, size_t count);
// Replaces the n bytes at point (all on its line) with the m bytes given (no
// line ends); point ends after them. As delete_chars then insert_bytes, in
// one move of the rest of the line.
int replace_chars(int32_t n, const char *bytes, int32_t m);
// Several replacements along point's line at once: each piece's bytes at
// `offset` (of the line as the pieces before it have left it) give way to
// `text` (no line ends). The same as replace_chars for each piece in order,
// positions and the undo history included, but the line is rebuilt once.
int replace_pieces(const LinePiece *pieces, size_t count);
int split_line();
int delete_chars(int32_t n, int kill);
int join_lines();
// Writes n bytes over those at `offset` of `line`, in place; positions stay.
// The caller gives the change notice.
void change_bytes(Line *line, int32_t offset, const char *bytes, int32_t n);
inline void change_byte(Line *line, int32_t offset, char byte) { change_bytes(line, offset, &byte, 1); }
// Drops the bytes of `line` from `keep` on; positions past the new end move to it.
void cut_line_end(Line *line, int32_t keep);
int insert_text(const char *s);
int overwrite_text(const char *s);
char *current_line_text();         // first 127 bytes of point's line, in a static buffer
int replace_current_line(const char *s);

// The byte at `offset` of `line`.
inline char line_byte(const Line *line, int32_t offset) { return line->text[offset]; }
