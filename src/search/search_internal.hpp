// Helpers shared by the search and replace commands of this subsystem.
#pragma once

#include "search/search.hpp"

// The current buffer is in MAGIC mode.
bool buffer_is_magic();
// One scan for the current pattern from point: the compiled scan when the
// pattern is magic in a MAGIC buffer, the literal scan otherwise.
int scan_once(int direction, int placement);
// In a MAGIC buffer, brings the compiled pattern up to date before a scan;
// FALSE when the pattern does not compile.
int prepare_pattern();
// Copies match_length bytes from the given first byte into match_text.
void save_match_at(Line *line, int32_t offset);
// Moves point n characters (backward when n < 0), a line end counting as one;
// FALSE when the buffer's edge stops it.
int move_point(int n);
// Sounds the terminal's bell.
void ring_bell();
