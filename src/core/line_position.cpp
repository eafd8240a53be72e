// Line numbers for the mode line, goto-line and the recording of edits.
#include "core/line_position.hpp"

namespace {

// The last line whose number line_position found, so that the next query
// (usually a line or two away, as the mode line follows a scrolling window)
// starts from it. Any change to the order or number of lines in a ring
// forgets it; a line replaced by a larger one hands it on. The display and
// the recording of edits each keep their own, since they ask about lines
// apart (the top of a window, the line being changed).
struct KnownPosition {
    const Buffer *buffer = nullptr;  // buffer whose line count is known; null: nothing known
    const Line *line = nullptr;      // a line of that buffer (or its header)
    long number = 0;                 // 0-based number of `line`; the count for the header
    long count = 0;                  // text lines in the buffer
};
KnownPosition shown_known, edit_known;

}  // namespace

void forget_line_positions() { shown_known.buffer = edit_known.buffer = nullptr; }

void forget_line_positions_of(const Buffer *b)
{
    if (shown_known.buffer == b) shown_known.buffer = nullptr;
    if (edit_known.buffer == b) edit_known.buffer = nullptr;
}

void note_line_count(const Buffer *b, long count) { shown_known = edit_known = {b, b->header->next, 0, count}; }

void hand_on_line_position(const Line *line, const Line *replacement)
{
    if (shown_known.line == line) shown_known.line = replacement;
    if (edit_known.line == line) edit_known.line = replacement;
}

void remember_edit_position(const Buffer *b, const Line *line, long number, long count)
{
    edit_known = shown_known = {b, line, number, count};
}

namespace {

// The number of `line` in b, whose count is known: searched outwards from
// the last known line and inwards from both ends of the buffer at once, so
// it costs the distance to the nearest of them.
long find_number(const KnownPosition &known, const Buffer *b, const Line *line)
{
    const Line *header = b->header;
    if (line == header) return known.count;
    // Edits and redraws mostly move a little way down: look there first.
    const Line *ahead = known.line;
    for (long k = 1; k <= 8 && ahead != header; ++k) {
        ahead = ahead->next;
        if (ahead == line) return known.number + k;
    }
    const Line *up = known.line, *down = known.line;
    long up_number = known.number, down_number = known.number;
    const Line *first = header->next, *last = header->prev;
    for (long step = 0; step <= known.count; ++step) {
        if (first == line) return step;
        if (last == line) return known.count - 1 - step;
        if (up == line) return up_number;
        if (down == line) return down_number;
        first = first->next;
        last = last->prev;
        if (up != header) {
            up = up->prev;
            --up_number;
        }
        if (down != header) {
            down = down->next;
            ++down_number;
        }
    }
    return known.count;  // not a line of b
}

// Answers from `known`, which then remembers `line`; a slot that knows
// another buffer starts from the other slot when that one knows b.
void position_from(KnownPosition &known, const KnownPosition &other, const Buffer *b, const Line *line,
                   long *number, long *count)
{
    if (known.buffer != b && other.buffer == b) known = other;
    if (known.buffer != b) {
        // Counted up to the line, then on to the end for the count.
        long n = 0;
        const Line *l = b->header->next;
        for (; l != b->header && l != line; l = l->next) ++n;
        long at = n;  // the count when `line` is not one of b's lines
        for (; l != b->header; l = l->next) ++n;
        known = {b, line, at, n};
    } else if (known.line != line) {
        known.number = find_number(known, b, line);
        known.line = line;
    }
    *number = known.number;
    *count = known.count;
}

}  // namespace

void line_position(const Buffer *b, const Line *line, long *number, long *count)
{
    position_from(shown_known, edit_known, b, line, number, count);
}

void edit_line_position(const Buffer *b, const Line *line, long *number, long *count)
{
    position_from(edit_known, shown_known, b, line, number, count);
}
