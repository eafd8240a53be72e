// Storage for lines that arrive in bulk (the lines of a file being read):
// each is carved, at its exact size, from large blocks that are filled one
// after the other, so a line costs its record and its text and nothing more.
// A line that must grow is moved to an allocation of its own by the line
// primitives; its old record stays dead inside its block. A block is given
// back to the system once none of its lines is left.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/globals.hpp"

// A line record for exactly n bytes of text (used n, and room n); links and
// text are left unset. Null when no memory is left.
Line *arena_line(int32_t n);

// A read about to carve lines for about `bytes` bytes of records says so:
// the next block opened is made that large. 0 takes the word back.
void arena_expect(size_t bytes);

// True when `line` was carved from a block rather than allocated alone.
bool arena_holds(const Line *line);

// Frees the memory of `line`, whichever way it was allocated. Its block goes
// back to the system when this was its last line.
void free_line_memory(Line *line);

// Blocks in use and the bytes they span (tests).
size_t arena_block_count();
size_t arena_bytes();
