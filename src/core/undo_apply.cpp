// Undoing and redoing steps: each edit is taken back (or made again) at its
// place through the line primitives, so every window follows the text.
#include <algorithm>

#include "core/line.hpp"
#include "core/undo_history.hpp"

namespace {

// A line of the buffer known by number, from which the next place is found.
struct Cursor {
    Buffer *buffer;
    Line *line;
    long number;
    long count;  // lines in the buffer
};

long count_line_ends(std::string_view text) { return static_cast<long>(std::count(text.begin(), text.end(), '\n')); }

// The line numbered `number` (the header for the line count), walked to
// from the cursor or from whichever end of the buffer is nearer.
Line *line_at(Cursor &c, long number)
{
    if (number > c.count) number = c.count;
    if (number < 0) number = 0;
    long from_cursor = c.number > number ? c.number - number : number - c.number;
    if (number < from_cursor) {
        c.line = c.buffer->header->next;
        c.number = c.count == 0 ? c.count : 0;
    }
    if (c.count - number < (c.number > number ? c.number - number : number - c.number)) {
        c.line = c.buffer->header;
        c.number = c.count;
    }
    for (; c.number < number; ++c.number) c.line = c.line->next;
    for (; c.number > number; --c.number) c.line = c.line->prev;
    return c.line;
}

void put_point(Cursor &c, UndoPlace at)
{
    Window *w = current_window;
    w->dot_line = line_at(c, at.line);
    w->dot_offset = std::min(at.offset, w->dot_line->used);
    if (w->dot_line == c.buffer->header) w->dot_offset = 0;
}

// Inserts `text` at point (line `number`), which leaves point after it.
bool insert_at_point(Cursor &c, long number, std::string_view text)
{
    Window *w = current_window;
    long lines = count_line_ends(text);
    if (w->dot_line == c.buffer->header && !text.empty() && text.back() == '\n') {
        // At the end of the buffer the text's last line end is that of a
        // new last line.
        if (split_line() != TRUE) return false;
        w->dot_line = c.buffer->header->prev;
        w->dot_offset = 0;
        text.remove_suffix(1);
    }
    size_t start = 0;
    for (;;) {
        size_t end = text.find('\n', start);
        size_t stop = end == std::string_view::npos ? text.size() : end;
        if (stop > start && insert_bytes(text.data() + start, static_cast<int32_t>(stop - start)) != TRUE)
            return false;
        if (end == std::string_view::npos) break;
        if (split_line() != TRUE) return false;
        start = end + 1;
    }
    c.count += lines;
    c.line = w->dot_line;
    c.number = number + count_line_ends(text);
    return true;
}

// At `at`, removes `drop` (which is there) and puts `put` in its place.
// The new text goes in first: the text without either may end in a line
// without its line end, which no buffer can hold, while the text with both
// always can.
bool apply_edit(Cursor &c, UndoPlace at, std::string_view drop, std::string_view put)
{
    put_point(c, at);
    if (!put.empty() && !insert_at_point(c, at.line, put)) return false;
    if (drop.empty()) return true;
    long number = c.number;
    if (delete_chars(static_cast<int32_t>(drop.size()), FALSE) != TRUE) return false;
    c.count -= count_line_ends(drop);
    c.line = current_window->dot_line;
    c.number = number;
    return true;
}

Cursor cursor_at_point(Buffer *b)
{
    Cursor c{b, current_window->dot_line, 0, 0};
    line_position(b, c.line, &c.number, &c.count);
    return c;
}

// Applies the step backwards (undo) or forwards (redo); false on failure.
bool apply_step(Cursor &c, const UndoStep &step, bool backwards)
{
    std::vector<UndoEdit> edits = decode_step(step);
    if (backwards) {
        for (size_t i = edits.size(); i-- > 0;)
            if (!apply_edit(c, edits[i].place, edits[i].inserted, edits[i].removed)) return false;
    } else {
        for (const UndoEdit &e : edits)
            if (!apply_edit(c, e.place, e.removed, e.inserted)) return false;
    }
    return true;
}

// Gets h ready to be replayed: whatever is being recorded ends its step.
UndoHistory *prepared_history(Buffer *b)
{
    UndoHistory *h = b->history;
    if (h != nullptr) seal_step(h);
    return h;
}

UndoOutcome take_steps(int n, bool backwards)
{
    Buffer *b = current_buffer;
    UndoHistory *h = prepared_history(b);
    if (n <= 0) return UNDO_TAKEN;
    auto available = [&] { return backwards ? h->done : h->steps.size() - h->done; };
    if (h == nullptr || available() == 0) return backwards && h != nullptr && h->cut ? UNDO_CUT : UNDO_NOTHING;
    set_applying(true);
    Cursor c = cursor_at_point(b);
    const UndoStep *last = nullptr;
    UndoOutcome outcome = UNDO_TAKEN;
    for (int i = 0; i < n; ++i) {
        if (available() == 0) {
            outcome = backwards && h->cut ? UNDO_CUT : UNDO_NOTHING;
            break;
        }
        const UndoStep &step = h->steps[backwards ? h->done - 1 : h->done];
        if (!apply_step(c, step, backwards)) {
            set_applying(false);
            undo_forget(b);
            return UNDO_BROKEN;
        }
        if (backwards)
            --h->done;
        else
            ++h->done;
        last = &step;
    }
    put_point(c, backwards ? last->before : last->after);
    current_window->flags |= WINDOW_MOVE;
    set_applying(false);
    show_changed_state(h);
    return outcome;
}

}  // namespace

UndoOutcome undo_steps(int n) { return take_steps(n, true); }

UndoOutcome redo_steps(int n) { return take_steps(n, false); }
