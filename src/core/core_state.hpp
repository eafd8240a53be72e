// The state of the text store besides the global editor state: the kill buffer,
// the undo bracketing, the character mode and the seam that makes line
// allocations fail.
#pragma once

#include <cstddef>

#include "core/kill_buffer.hpp"

// Insertions of at least this many bytes leave their text in the buffer
// instead of copying it into the undo history.
constexpr size_t UNDO_LAZY_INSERTION_BYTES = 4096;

// Each field starts at its start-up value.
struct CoreState {
    KillChunk *kill_head = nullptr;   // first chunk; null when the kill buffer is empty
    KillChunk *kill_tail = nullptr;   // last chunk, the one being filled
    KillLines kill_lines;             // whole killed lines kept for the next yank
    long line_allocations_left = -1;  // test seam: line allocations allowed before one fails; -1 in normal use
    int undo_bracket_depth = 0;       // brackets open, one inside the other
    bool utf8_text = false;           // characters mode: the locale's character set is UTF-8
    size_t undo_lazy_insertion_bytes = UNDO_LAZY_INSERTION_BYTES;  // test seam: the size above, lowered by tests
    bool undo_recording = true;       // test seam: false records no change (to measure what recording costs)
};
extern CoreState core_state;

// Puts the global editor state, the kill buffer (freed), the undo bracketing
// and the record above (bytes mode) back to their start-up values. The
// buffers and windows must be freed first.
void reset_core_state();
