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

// The n bytes of the buffer's text at `at`, each line followed by its line
// end; false when the text is shorter.
bool read_text(Cursor &c, UndoPlace at, size_t n, std::string *text)
{
    Line *line = line_at(c, at.line);
    size_t offset = static_cast<size_t>(at.offset);
    text->reserve(n);
    while (text->size() < n) {
        if (line == c.buffer->header || offset > static_cast<size_t>(line->used)) return false;
        size_t take = std::min(static_cast<size_t>(line->used) - offset, n - text->size());
        text->append(line->text + offset, take);
        if (text->size() < n) *text += '\n';
        line = line->next;
        offset = 0;
    }
    return true;
}

Cursor cursor_at_point(Buffer *b)
{
    Cursor c{b, current_window->dot_line, 0, 0};
    line_position(b, c.line, &c.number, &c.count);
    return c;
}

bool within_line(std::string_view text) { return text.find('\n') == std::string_view::npos; }

// Whether `next` may join a run of edits of one line that ends with `e`:
// same line, no line ends, and each edit after the end of the text the one
// before put in, so that each edit's text stays where it went.
bool continues_run(const UndoEdit &e, const UndoEdit &next)
{
    return next.in_buffer == 0 && next.place.line == e.place.line && within_line(next.removed) && within_line(next.inserted) &&
           next.place.offset >= e.place.offset + static_cast<int32_t>(e.inserted.size());
}

// A run shorter than this goes edit by edit.
constexpr size_t RUN_WORTH_REBUILDING = 8;

// Where a place on the line goes when `drop` at `at` is replaced by `put`,
// as the primitives move it (the new text goes in first).
int32_t moved_place(int32_t x, int32_t at, size_t drop, size_t put)
{
    if (x <= at) return x;
    if (x <= at + static_cast<int32_t>(drop)) return at + static_cast<int32_t>(put);
    return x + static_cast<int32_t>(put) - static_cast<int32_t>(drop);
}

// Applies edits [first, last) of one line (a run as above) in one rebuilding
// of the line: undone from the last to the first, or redone in order.
bool apply_run(Cursor &c, const std::vector<UndoEdit> &edits, size_t first, size_t last, bool backwards)
{
    Line *line = line_at(c, edits[first].place.line);
    if (line == c.buffer->header) return false;
    std::string_view now(line->text, static_cast<size_t>(line->used));
    std::string text;
    size_t from = 0;
    int64_t shift = 0;  // redo: how far the edits so far moved the later ones
    for (size_t i = first; i < last; ++i) {
        const UndoEdit &e = edits[i];
        size_t at = backwards ? static_cast<size_t>(e.place.offset) : static_cast<size_t>(e.place.offset - shift);
        size_t gone = backwards ? e.inserted.size() : e.removed.size();
        if (at < from || at + gone > now.size()) return false;
        text.append(now.substr(from, at - from));
        text.append(backwards ? e.removed : e.inserted);
        from = at + gone;
        shift += static_cast<int64_t>(e.inserted.size()) - static_cast<int64_t>(e.removed.size());
    }
    text.append(now.substr(from));
    // Every place on the line moves as the edits one at a time would move it.
    auto moved = [&](int32_t x) {
        if (backwards) {
            for (size_t i = last; i-- > first;)
                x = moved_place(x, edits[i].place.offset, edits[i].inserted.size(), edits[i].removed.size());
        } else {
            for (size_t i = first; i < last; ++i)
                x = moved_place(x, edits[i].place.offset, edits[i].removed.size(), edits[i].inserted.size());
        }
        return x;
    };
    struct Kept {
        Window *w;
        int32_t dot, mark;
    };
    std::vector<Kept> kept;
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->dot_line == line || w->mark_line == line)
            kept.push_back({w, w->dot_line == line ? moved(w->dot_offset) : 0,
                            w->mark_line == line ? moved(w->mark_offset) : 0});
    std::vector<bool> on_dot, on_mark;
    for (const Kept &k : kept) {
        on_dot.push_back(k.w->dot_line == line);
        on_mark.push_back(k.w->mark_line == line);
    }
    current_window->dot_line = line;
    current_window->dot_offset = 0;
    if (replace_chars(line->used, text.data(), static_cast<int32_t>(text.size())) != TRUE) return false;
    Line *result = current_window->dot_line;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (on_dot[i]) {
            kept[i].w->dot_line = result;
            kept[i].w->dot_offset = kept[i].dot;
        }
        if (on_mark[i]) {
            kept[i].w->mark_line = result;
            kept[i].w->mark_offset = kept[i].mark;
        }
    }
    c.line = result;
    c.number = edits[first].place.line;
    return true;
}

// Applies the step backwards (undo) or forwards (redo); false on failure.
// Long runs of edits along one line (a replace of many words on it) are
// applied in one rebuilding of the line rather than one move of its rest
// each.
//
// An insertion whose text was left in the buffer is read out of it just
// before it is undone: every later edit has been undone by then, so the
// text is there as it was put in. The step then holds it, for redo.
bool apply_step(Cursor &c, UndoHistory *h, UndoStep &step, bool backwards)
{
    std::vector<UndoEdit> edits = decode_step(step);
    std::vector<std::string> read_out;  // texts read from the buffer, by edit
    // Runs, in the order the edits were made: [start, end) pairs.
    std::vector<std::pair<size_t, size_t>> runs;
    for (size_t i = 0; i < edits.size();) {
        size_t j = i + 1;
        if (edits[i].in_buffer == 0 && within_line(edits[i].removed) && within_line(edits[i].inserted))
            while (j < edits.size() && continues_run(edits[j - 1], edits[j])) ++j;
        if (j - i < RUN_WORTH_REBUILDING) j = i + 1;
        runs.emplace_back(i, j);
        i = j;
    }
    auto apply = [&](const std::pair<size_t, size_t> &run) {
        if (run.second - run.first > 1) return apply_run(c, edits, run.first, run.second, backwards);
        UndoEdit &e = edits[run.first];
        if (e.in_buffer > 0) {
            if (!backwards) return false;  // undone before, so the text is held
            if (read_out.empty()) read_out.resize(edits.size());
            std::string &text = read_out[run.first];
            if (!read_text(c, e.place, e.in_buffer, &text)) return false;
            e.inserted = text;
            e.in_buffer = 0;
        }
        return backwards ? apply_edit(c, e.place, e.inserted, e.removed) : apply_edit(c, e.place, e.removed, e.inserted);
    };
    if (backwards) {
        for (size_t r = runs.size(); r-- > 0;)
            if (!apply(runs[r])) return false;
    } else {
        for (const auto &run : runs)
            if (!apply(run)) return false;
    }
    if (!read_out.empty()) {
        size_t before = step.records.size();
        encode_step(step, edits);
        h->bytes += step.records.size();
        h->bytes -= before;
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
        UndoStep &step = h->steps[backwards ? h->done - 1 : h->done];
        if (!apply_step(c, h, step, backwards)) {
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
    UndoPlace end = backwards ? last->before : last->after;
    keep_history_bound(h);  // texts read out for redo count too
    put_point(c, end);
    current_window->flags |= WINDOW_MOVE;
    set_applying(false);
    show_changed_state(h);
    return outcome;
}

}  // namespace

UndoOutcome undo_steps(int n) { return take_steps(n, true); }

UndoOutcome redo_steps(int n) { return take_steps(n, false); }
