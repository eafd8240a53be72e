// Small helpers of the search commands: scanner choice, point motion, bell.
#include "display/terminal.hpp"
#include "search/scan_support.hpp"
#include "search/search_internal.hpp"
#include "search/search_state.hpp"

// Picks the scanner that suits the pattern and the buffer's modes, and moves point by single
// characters. prepare_pattern has to run before scan_once, which trusts the compiled elements and
// pattern_is_magic as it finds them. The motion helpers treat the header line as the position
// after the last line.
bool buffer_is_magic() { return (current_buffer->modes & MODE_MAGIC) != 0; }

int prepare_pattern()
{
    if (!buffer_is_magic()) return TRUE;
    return ensure_pattern_compiled();
}

namespace {

// With UTF-8 text and EXACT off, a literal pattern with letters beyond ASCII
// is matched by code point, so that "É" finds "é".
int scan_folding_units(int direction, int placement)
{
    static PatternElement forward[TEXT_SIZE], reverse[TEXT_SIZE];
    // Compiled afresh for each scan, into static arrays that the next call overwrites. A pattern
    // too long to compile gives FALSE, the same result as no match.
    if (compile_literal_units(forward, reverse) != TRUE) return FALSE;
    return scan_magic(direction == FORWARD ? forward : reverse, direction, placement);
}

}  // namespace

int scan_once(int direction, int placement)
{
    // The mode is tested too, since pattern_is_magic may remain from a compile made in another
    // buffer.
    bool magic = buffer_is_magic() && search_state.pattern_is_magic;
    if (!magic && needs_unit_folding(search_state.search_pattern)) return scan_folding_units(direction, placement);
    if (direction == FORWARD)
        return magic ? scan_magic(search_state.compiled_pattern, FORWARD, placement)
                     : scan_plain(search_state.search_pattern, FORWARD, placement);
    reverse_copy(search_state.reversed_pattern,
                 search_state.search_pattern);  // keeps step even if search_pattern was set directly
    return magic ? scan_magic(search_state.reversed_compiled_pattern, REVERSE, placement)
                 : scan_plain(search_state.reversed_pattern, REVERSE, placement);
}

void save_match_at(Line *line, int32_t offset)
{
    // A reverse scan records where its attempt started, which is the match's end. For a match on
    // bytes 4 to 6 it records 7, so the caller passes 4 for the copy to start at the first byte.
    search_state.match_line = line;
    search_state.match_offset = offset;
    save_match();
}

namespace {

bool step_forward(Window *w)
{
    if (w->dot_offset < w->dot_line->used) {
        ++w->dot_offset;
        return true;
    }
    // Stepping off the last line on to the header is allowed; only a step from the header itself
    // fails.
    if (w->dot_line == w->buffer->header) return false;
    w->dot_line = w->dot_line->next;
    w->dot_offset = 0;
    w->flags |= WINDOW_MOVE;
    return true;
}

bool step_backward(Window *w)
{
    if (w->dot_offset > 0) {
        --w->dot_offset;
        return true;
    }
    if (w->dot_line->prev == w->buffer->header) return false;
    w->dot_line = w->dot_line->prev;
    w->dot_offset = w->dot_line->used;
    w->flags |= WINDOW_MOVE;
    return true;
}

}  // namespace

int move_point(int n)
{
    // Point isn't put back on failure: with 3 characters left, a count of 5 moves 3 and returns
    // FALSE.
    for (; n > 0; --n)
        if (!step_forward(current_window)) return FALSE;
    for (; n < 0; ++n)
        if (!step_backward(current_window)) return FALSE;
    return TRUE;
}

void ring_bell()
{
    term.beep();
}
