// The line primitives. Every change to buffer text goes through here, so this
// is also where the positions of every window are kept on the same text.
#include "core/line.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line_arena.hpp"
#include "core/undo.hpp"

namespace {

// Recording a change looks up the number of the changed line, which leaves
// that line remembered; a change that adds or removes lines there keeps the
// remembered position true instead of forgetting it, so that the next
// change, usually nearby, finds its line at once. `now` is the line that
// has number `number` after the change, which added `lines` lines.
void keep_known(const UndoSpot &spot, const Line *now, long number, long lines)
{
    if (spot.history == nullptr) return;  // nothing was looked up, so nothing is known
    remember_edit_position(current_buffer, now, number, spot.count + lines);
}

// Links `line` into the ring just before `before`.
void link_before(Line *line, Line *before)
{
    forget_line_positions();
    line->prev = before->prev;
    line->next = before;
    before->prev->next = line;
    before->prev = line;
}

// Puts `replacement` in the ring where `line` was.
void link_in_place_of(Line *replacement, Line *line)
{
    hand_on_line_position(line, replacement);
    replacement->prev = line->prev;
    replacement->next = line->next;
    line->prev->next = replacement;
    line->next->prev = replacement;
}

void unlink_line(Line *line)
{
    forget_line_positions();
    line->prev->next = line->next;
    line->next->prev = line->prev;
}

// A position on `line` moves to the start of `to`.
void move_position_off(Line *&position_line, int32_t &offset, Line *line, Line *to)
{
    if (position_line != line) return;
    position_line = to;
    offset = 0;
}

// Every buffer that no window shows and whose saved point or mark is `line`
// moves to `to` at offset 0.
void move_saved_positions(Line *line, Line *to)
{
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) {
        if (b->window_count != 0) continue;
        move_position_off(b->dot_line, b->dot_offset, line, to);
        move_position_off(b->mark_line, b->mark_offset, line, to);
    }
}

// Moves every window off `line` onto `to` at offset 0.
void move_windows_off(Line *line, Line *to)
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == line) w->top_line = to;
        move_position_off(w->dot_line, w->dot_offset, line, to);
        move_position_off(w->mark_line, w->mark_offset, line, to);
    }
}

bool would_overflow(int32_t used, int32_t n) { return n > LINE_MAX_BYTES - used; }

// Set when an insertion was refused for the line-length limit rather than
// for lack of memory, so the string inserters keep the right message.
bool length_refused = false;

int refuse_too_long()
{
    length_refused = true;
    report_message("%%Line too long");
    return FALSE;
}

// Fills n bytes at `to` with `bytes`, or with copies of c when bytes is null.
void fill_run(char *to, const char *bytes, int32_t n, int c)
{
    if (bytes != nullptr)
        memcpy(to, bytes, static_cast<size_t>(n));
    else
        memset(to, c, static_cast<size_t>(n));
}

// Inserts at the end of the buffer: a new last line holding the n bytes.
// Every window whose top was the end of the buffer (an empty buffer, say)
// now starts at the new line, which would otherwise lie above it, out of
// sight; the current window too, as a line break put in before the next
// redraw (insert-string "ab~ncd") would otherwise leave the first line above
// its top. Another window's point stays at the end, after the new text.
int insert_at_buffer_end(const char *bytes, int32_t n, int c)
{
    Line *header = current_window->dot_line;
    Line *line = allocate_line(n);
    if (line == nullptr) return FALSE;
    link_before(line, header);
    fill_run(line->text, bytes, n, c);
    // A window whose top was the end of the buffer now starts at the new
    // line, the current window too: its first line must not scroll out of
    // sight before the next redraw.
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->top_line == header) w->top_line = line;
    current_window->dot_line = line;
    current_window->dot_offset = n;
    return TRUE;
}

// The heap, unless the test seam says it has run out.
void *line_memory(size_t bytes)
{
    if (core_state.line_allocations_left >= 0 && core_state.line_allocations_left-- == 0) return nullptr;
    return malloc(bytes);
}

// A line record of its own with `used` bytes in use and room for
// line_capacity(used).
Line *make_line(int32_t used)
{
    auto *line = static_cast<Line *>(line_memory(sizeof(Line) + static_cast<size_t>(line_capacity(used))));
    if (line == nullptr) {
        report_message("(OUT OF MEMORY)");
        return nullptr;
    }
    line->used = used;
    return line;
}

// Makes room for n bytes at offset o of `line`; returns the line that now
// holds the text (the same line, or its larger replacement), or null.
Line *open_gap(Line *line, int32_t o, int32_t n)
{
    if (n <= line_room(line) - line->used) {
        memmove(line->text + o + n, line->text + o, static_cast<size_t>(line->used - o));
        line->used += n;
        return line;
    }
    Line *grown = make_line(line->used + n);
    if (grown == nullptr) return nullptr;
    memcpy(grown->text, line->text, static_cast<size_t>(o));
    memcpy(grown->text + o + n, line->text + o, static_cast<size_t>(line->used - o));
    link_in_place_of(grown, line);
    return grown;
}

}  // namespace

void (*report_message)(const char *format) = [](const char *) {};
void (*report_beep)() = [] {};

bool in_view_mode() { return (current_buffer->modes & MODE_VIEW) != 0; }

int refuse_in_view_mode()
{
    report_beep();
    report_message("(Key illegal in VIEW mode)");
    return FALSE;
}

Line *allocate_line(int32_t n)
{
    // A new line is about to enter some ring.
    forget_line_positions();
    return make_line(n);
}

Line *allocate_file_line(int32_t n)
{
    forget_line_positions();
    Line *line =
        core_state.line_allocations_left >= 0 && core_state.line_allocations_left-- == 0 ? nullptr : arena_line(n);
    if (line == nullptr) report_message("(OUT OF MEMORY)");
    return line;
}

// Short lines get just what they need, rounded up to 16; a long one gets up
// to half as much again, so text typed or yanked into it copies it only now
// and then. The room follows from the length alone and never shrinks below
// what an allocation for that length got: a line that shrinks in place and
// grows again is never taken to have more room than it was given, since
// line_capacity(n) <= line_capacity(m) for n <= m and each size it gives is
// its own capacity.
constexpr int32_t GEOMETRIC_GROWTH_FROM = 1024;

int32_t line_capacity(int32_t used)
{
    if (used < GEOMETRIC_GROWTH_FROM) return used == 0 ? 16 : (used + 15) & ~15;
    // Two sizes an octave: 2^k and 1.5 x 2^k.
    int64_t octave = int64_t{1} << (63 - __builtin_clzll(static_cast<uint64_t>(used)));
    int64_t room = used <= octave ? octave : used <= octave + octave / 2 ? octave + octave / 2 : 2 * octave;
    return room > LINE_MAX_BYTES ? LINE_MAX_BYTES : static_cast<int32_t>(room);
}

int32_t line_room(const Line *line) { return arena_holds(line) ? line->used : line_capacity(line->used); }



namespace {

void release_line(Line *line)
{
    move_windows_off(line, line->next);
    move_saved_positions(line, line->next);
    unlink_line(line);
    free_line_memory(line);
}

}  // namespace

void free_line(Line *line)
{
    // Lines freed from outside the primitives are a buffer being emptied or
    // refilled: a line next to the current buffer's header is one of its
    // lines, and its history no longer fits the text.
    const Line *header = current_buffer != nullptr ? current_buffer->header : nullptr;
    if (header != nullptr && (line->prev == header || line->next == header)) undo_forget(current_buffer);
    release_line(line);
}

void mark_changed(int flags)
{
    if (current_buffer->window_count != 1) flags = WINDOW_HARD;
    if ((current_buffer->flags & BUFFER_CHANGED) == 0) {
        undo_note_unchanged(current_buffer);
        current_buffer->flags |= BUFFER_CHANGED;
        flags |= WINDOW_MODE;
    }
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->buffer == current_buffer) w->flags |= flags;
}

namespace {

// Inserts n bytes at point: `bytes`, or n copies of c when bytes is null.
int insert_run(const char *bytes, int32_t n, int c)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    Line *line = current_window->dot_line;
    int32_t o = current_window->dot_offset;
    if (would_overflow(line->used, n)) return refuse_too_long();
    UndoStepScope step;  // one step unless a larger one is open
    UndoSpot spot = n > 0 ? undo_spot(line) : UndoSpot{};
    mark_changed(WINDOW_EDIT);
    if (line == current_buffer->header) {
        if (o != 0) {
            report_message("bug: linsert");
            return FALSE;
        }
        // Nothing to insert makes no new last line either.
        if (n == 0) return TRUE;
        if (insert_at_buffer_end(bytes, n, c) != TRUE) return FALSE;
        Line *added = current_window->dot_line;
        std::string text(added->text, static_cast<size_t>(n));
        text += '\n';  // the new last line's line end
        undo_record(spot, 0, {}, text);
        keep_known(spot, line, spot.line + 1, 1);
        return TRUE;
    }
    Line *result = open_gap(line, o, n);
    if (result == nullptr) return FALSE;
    fill_run(result->text + o, bytes, n, c);
    undo_record(spot, o, {}, std::string_view(result->text + o, static_cast<size_t>(n)));
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == line) w->top_line = result;
        if (w->dot_line == line) {
            w->dot_line = result;
            if (w == current_window || w->dot_offset > o) w->dot_offset += n;
        }
        if (w->mark_line == line) {
            w->mark_line = result;
            if (w->mark_offset > o) w->mark_offset += n;
        }
    }
    if (result != line) free_line_memory(line);
    return TRUE;
}

}  // namespace

int insert_chars(int32_t n, int c) { return insert_run(nullptr, n, c); }

int insert_bytes(const char *bytes, int32_t n) { return insert_run(bytes, n, 0); }

namespace {

// Text handed over in pieces, read from the front.
struct PieceReader {
    const std::string_view *piece;  // the piece being read
    size_t left;                    // pieces from `piece` on
    size_t at = 0;                  // bytes of *piece already read

    bool done() const { return left == 0; }
    std::string_view rest() const { return piece->substr(at); }
    // Passes over n bytes (no more than there are), and over empty pieces.
    void skip(size_t n)
    {
        at += n;
        while (left > 0 && at >= piece->size()) {
            at -= piece->size();
            ++piece;
            --left;
        }
    }
};

// Bytes up to the next line end; *found tells whether there is one.
size_t length_to_line_end(PieceReader r, bool *found)
{
    size_t n = 0;
    for (; !r.done(); r.skip(r.rest().size())) {
        std::string_view s = r.rest();
        size_t end = s.find('\n');
        if (end != std::string_view::npos) {
            *found = true;
            return n + end;
        }
        n += s.size();
    }
    *found = false;
    return n;
}

// Inserts the bytes up to the next line end (or the end) at point.
int insert_up_to_line_end(PieceReader &r)
{
    while (!r.done()) {
        std::string_view s = r.rest();
        size_t end = s.find('\n');
        size_t n = end == std::string_view::npos ? s.size() : end;
        if (n > 0 && insert_bytes(s.data(), static_cast<int32_t>(n)) != TRUE) return FALSE;
        if (end != std::string_view::npos) {
            r.at += n;  // left at the line end
            return TRUE;
        }
        r.skip(n);
    }
    return TRUE;
}

// Records the insertion of the `bytes` read from `from` on, starting at
// (line, 0), piece by piece.
void record_lines(UndoSpot spot, PieceReader from, size_t bytes)
{
    int32_t offset = 0;
    while (bytes > 0) {
        std::string_view s = from.rest().substr(0, bytes);
        undo_record(spot, offset, {}, s);
        size_t last_end = s.rfind('\n');
        if (last_end == std::string_view::npos) {
            offset += static_cast<int32_t>(s.size());
        } else {
            spot.line += static_cast<long>(std::count(s.begin(), s.end(), '\n'));
            offset = static_cast<int32_t>(s.size() - last_end - 1);
        }
        bytes -= s.size();
        from.skip(s.size());
    }
}

// Links the whole lines that `r` holds before its last line end in front of
// `rest`, each at its exact size; stops at the last piece after a line end.
// Windows and undo see them as the line splits they stand for.
int link_whole_lines(PieceReader &r, Line *rest)
{
    UndoSpot spot = undo_spot(rest);
    PieceReader start = r;
    size_t bytes = 0;
    long added = 0;
    bool followers_moved = rest == current_buffer->header;
    int status = TRUE;
    for (;;) {
        bool found;
        size_t n = length_to_line_end(r, &found);
        if (!found) break;
        if (n > static_cast<size_t>(LINE_MAX_BYTES)) {
            status = refuse_too_long();
            break;
        }
        Line *line = allocate_file_line(static_cast<int32_t>(n));
        if (line == nullptr) {
            status = FALSE;
            break;
        }
        for (size_t copied = 0; copied < n;) {
            std::string_view s = r.rest().substr(0, n - copied);
            memcpy(line->text + copied, s.data(), s.size());
            copied += s.size();
            r.skip(s.size());
        }
        r.skip(1);  // its line end
        bytes += n + 1;
        link_before(line, rest);
        if (added++ == 0 && rest == current_buffer->header) {
            for (Window *w = window_list; w != nullptr; w = w->next)
                if (w->top_line == rest) w->top_line = line;
        }
        // What stood just after the first line end stays in front of the
        // text put there until a line with text is split off, and so goes
        // with the first such line.
        if (n > 0 && !followers_moved) {
            followers_moved = true;
            for (Window *w = window_list; w != nullptr; w = w->next) {
                if (w != current_window && w->dot_line == rest && w->dot_offset == 0) w->dot_line = line;
                if (w->mark_line == rest && w->mark_offset == 0) w->mark_line = line;
            }
        }
    }
    if (added > 0) {
        record_lines(spot, start, bytes);
        keep_known(spot, rest, spot.line + added, added);
    }
    return status;
}

}  // namespace

int insert_pieces(const std::string_view *pieces, size_t count)
{
    if (in_view_mode()) return refuse_in_view_mode();
    UndoStepScope step;  // one step unless a larger one is open
    PieceReader r{pieces, count};
    r.skip(0);
    if (insert_up_to_line_end(r) != TRUE) return FALSE;
    if (r.done()) return TRUE;
    r.skip(1);  // the first line end
    if (split_line() != TRUE) return FALSE;
    Line *rest = current_window->dot_line;  // holds what followed point, point at its start
    mark_changed(WINDOW_HARD | WINDOW_INSERTS);
    if (link_whole_lines(r, rest) != TRUE) return FALSE;
    return insert_up_to_line_end(r);
}

// Every window on `line` follows it to `result` (the same line, or the one
// that replaced it): the current window's point goes to `point`, every other
// position on it through `adjust`. A replaced line is freed.
template <typename Adjust>
void follow_replaced_line(Line *line, Line *result, int32_t point, Adjust adjust)
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == line) w->top_line = result;
        if (w->dot_line == line) {
            w->dot_line = result;
            if (w == current_window)
                w->dot_offset = point;
            else
                adjust(w->dot_offset);
        }
        if (w->mark_line == line) {
            w->mark_line = result;
            adjust(w->mark_offset);
        }
    }
    if (result != line) free_line_memory(line);
}

int replace_chars(int32_t n, const char *bytes, int32_t m)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Line *line = current_window->dot_line;
    int32_t o = current_window->dot_offset;
    if (line == current_buffer->header || n < 0 || m < 0 || n > line->used - o) return FALSE;
    if (would_overflow(line->used - n, m)) return refuse_too_long();
    UndoStepScope step;
    UndoSpot spot = undo_spot(line);
    mark_changed(WINDOW_EDIT);
    int32_t tail = line->used - o - n;
    Line *result = line;
    if (line->used - n + m > line_room(line)) {
        result = make_line(line->used - n + m);
        if (result == nullptr) return FALSE;
    }
    undo_record(spot, o, std::string_view(line->text + o, static_cast<size_t>(n)),
                std::string_view(bytes, static_cast<size_t>(m)));
    if (result != line) {
        memcpy(result->text, line->text, static_cast<size_t>(o));
        memcpy(result->text + o + m, line->text + o + n, static_cast<size_t>(tail));
    } else if (n != m) {
        memmove(line->text + o + m, line->text + o + n, static_cast<size_t>(tail));
    }
    memcpy(result->text + o, bytes, static_cast<size_t>(m));
    result->used = line->used - n + m;
    if (result != line) link_in_place_of(result, line);
    // As a deletion then an insertion at o: a place within the replaced
    // bytes goes to o, one after them moves with the text; point ends after
    // the new bytes.
    auto adjust = [&](int32_t &offset) {
        if (offset > o + n)
            offset += m - n;
        else if (offset > o)
            offset = o;
    };
    follow_replaced_line(line, result, o + m, adjust);
    return TRUE;
}

int replace_pieces(const LinePiece *pieces, size_t count)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (count == 0) return TRUE;
    Line *line = current_window->dot_line;
    if (line == current_buffer->header) return FALSE;
    // The new text, and each piece's place in the old. Its room is kept from
    // call to call: a replace of many matches allocates it once.
    static std::string text;
    text.clear();
    text.reserve(static_cast<size_t>(line->used));
    int32_t from = 0;  // old offset copied up to
    int64_t shift = 0;  // new offset less old offset after the pieces so far
    for (size_t i = 0; i < count; ++i) {
        int64_t old_offset = pieces[i].offset - shift;
        if (old_offset < from || pieces[i].length < 0 || old_offset + pieces[i].length > line->used) return FALSE;
        text.append(line->text + from, static_cast<size_t>(old_offset - from));
        text += pieces[i].text;
        from = static_cast<int32_t>(old_offset + pieces[i].length);
        shift += static_cast<int64_t>(pieces[i].text.size()) - pieces[i].length;
    }
    text.append(line->text + from, static_cast<size_t>(line->used - from));
    if (text.size() > static_cast<size_t>(LINE_MAX_BYTES)) return refuse_too_long();
    UndoStepScope step;
    mark_changed(WINDOW_EDIT);
    undo_record_pieces(line, pieces, count);
    const auto used = static_cast<int32_t>(text.size());
    Line *result = line;
    if (used > line_room(line)) {
        result = make_line(used);
        if (result == nullptr) return FALSE;
    }
    memcpy(result->text, text.data(), text.size());
    result->used = used;
    if (result != line) link_in_place_of(result, line);
    // Each piece moves the places as replace_chars does: one within its
    // bytes goes to its start, one after them moves with the text.
    auto adjust = [&](int32_t &offset) {
        for (size_t i = 0; i < count; ++i) {
            const LinePiece &p = pieces[i];
            if (offset > p.offset + p.length)
                offset += static_cast<int32_t>(p.text.size()) - p.length;
            else if (offset > p.offset)
                offset = p.offset;
        }
    };
    const LinePiece &last = pieces[count - 1];
    follow_replaced_line(line, result, last.offset + static_cast<int32_t>(last.text.size()), adjust);
    return TRUE;
}

int split_line()
{
    if (in_view_mode()) return refuse_in_view_mode();
    UndoStepScope step;  // one step unless a larger one is open
    Line *line = current_window->dot_line;
    int32_t o = current_window->dot_offset;
    UndoSpot spot = undo_spot(line);
    mark_changed(WINDOW_HARD | WINDOW_INSERTS);
    Line *first = allocate_line(o);
    if (first == nullptr) return FALSE;
    memcpy(first->text, line->text, static_cast<size_t>(o));
    memmove(line->text, line->text + o, static_cast<size_t>(line->used - o));
    line->used -= o;
    link_before(first, line);
    undo_record(spot, o, {}, "\n");
    keep_known(spot, line, spot.line + 1, 1);
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == line) w->top_line = first;
        if (w->dot_line == line) {
            if (w->dot_offset < o)
                w->dot_line = first;
            else
                w->dot_offset -= o;
        }
        if (w->mark_line == line) {
            if (w->mark_offset < o)
                w->mark_line = first;
            else
                w->mark_offset -= o;
        }
    }
    return TRUE;
}

namespace {

// Deletes k bytes at offset o of point's line (k > 0, within the line).
int delete_within_line(Line *line, int32_t o, int32_t k, int kill)
{
    UndoSpot spot = undo_spot(line);
    mark_changed(WINDOW_EDIT);
    if (kill && !kill_buffer_append_bytes(line->text + o, k)) return FALSE;
    undo_record(spot, o, std::string_view(line->text + o, static_cast<size_t>(k)), {});
    memmove(line->text + o, line->text + o + k, static_cast<size_t>(line->used - o - k));
    line->used -= k;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->dot_line == line && w->dot_offset >= o) {
            w->dot_offset -= k;
            if (w->dot_offset < o) w->dot_offset = o;
        }
        if (w->mark_line == line && w->mark_offset >= o) {
            w->mark_offset -= k;
            if (w->mark_offset < o) w->mark_offset = o;
        }
    }
    return TRUE;
}

}  // namespace

namespace {

int delete_run(int32_t n, int kill)
{
    while (n != 0) {
        Line *line = current_window->dot_line;
        int32_t o = current_window->dot_offset;
        if (line == current_buffer->header) return FALSE;
        int32_t k = line->used - o < n ? line->used - o : n;
        // The line end of a last line that has text joins nothing: no count
        // can delete more here, and nothing is killed.
        if (k == 0 && line->next == current_buffer->header && line->used > 0) return TRUE;
        if (k == 0) {
            mark_changed(WINDOW_HARD | WINDOW_KILLS);
            if (!join_lines()) return FALSE;
            if (kill && !kill_buffer_append('\n')) return FALSE;
            --n;
            continue;
        }
        if (!delete_within_line(line, o, k, kill)) return FALSE;
        n -= k;
    }
    return TRUE;
}

}  // namespace

int delete_chars(int32_t n, int kill)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    UndoStepScope step;  // one step unless a larger one is open
    undo_expect_removal(static_cast<size_t>(n));
    int status = delete_run(n, kill);
    undo_expect_removal(0);
    return status;
}

namespace {

// Appends the next line's text to `line`, which has room for it.
void join_in_place(Line *line, Line *next)
{
    int32_t old_used = line->used;
    memcpy(line->text + old_used, next->text, static_cast<size_t>(next->used));
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == next) w->top_line = line;
        if (w->dot_line == next) {
            w->dot_line = line;
            w->dot_offset += old_used;
        }
        if (w->mark_line == next) {
            w->mark_line = line;
            w->mark_offset += old_used;
        }
    }
    line->used += next->used;
    unlink_line(next);
    free_line_memory(next);
}

// Joins `line` and `next` into one new line, or null when it cannot be allocated.
Line *join_into_new(Line *line, Line *next)
{
    Line *joined = allocate_line(line->used + next->used);
    if (joined == nullptr) return nullptr;
    memcpy(joined->text, line->text, static_cast<size_t>(line->used));
    memcpy(joined->text + line->used, next->text, static_cast<size_t>(next->used));
    forget_line_positions();
    joined->prev = line->prev;
    joined->next = next->next;
    line->prev->next = joined;
    next->next->prev = joined;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line == line || w->top_line == next) w->top_line = joined;
        if (w->dot_line == line) w->dot_line = joined;
        if (w->mark_line == line) w->mark_line = joined;
        if (w->dot_line == next) {
            w->dot_line = joined;
            w->dot_offset += line->used;
        }
        if (w->mark_line == next) {
            w->mark_line = joined;
            w->mark_offset += line->used;
        }
    }
    free_line_memory(line);
    free_line_memory(next);
    return joined;
}

}  // namespace

int join_lines()
{
    if (in_view_mode()) return refuse_in_view_mode();
    Line *line = current_window->dot_line;
    Line *next = line->next;
    if (line == current_buffer->header) return TRUE;
    UndoStepScope step;  // one step unless a larger one is open
    if (next == current_buffer->header) {
        // An empty last line goes; everything on it moves to the header.
        if (line->used == 0) {
            UndoSpot spot = undo_spot(line);
            release_line(line);
            undo_record(spot, 0, "\n", {});
            keep_known(spot, next, spot.line, -1);
        }
        return TRUE;
    }
    if (would_overflow(line->used, next->used)) return refuse_too_long();
    UndoSpot spot = undo_spot(line);
    if (line->used == 0) {
        // Nothing to append to: the empty line goes and the next keeps its
        // text where it is, as it would after being copied in.
        release_line(line);
        undo_record(spot, 0, "\n", {});
        keep_known(spot, next, spot.line, -1);
        return TRUE;
    }
    int32_t end = line->used;
    Line *joined = line;
    if (next->used <= line_room(line) - line->used)
        join_in_place(line, next);
    else if ((joined = join_into_new(line, next)) == nullptr)
        return FALSE;
    undo_record(spot, end, "\n", {});
    keep_known(spot, joined, spot.line, -1);
    return TRUE;
}

void change_bytes(Line *line, int32_t offset, const char *bytes, int32_t n)
{
    if (n <= 0 || memcmp(line->text + offset, bytes, static_cast<size_t>(n)) == 0) return;
    UndoStepScope step;  // one step unless a larger one is open
    UndoSpot spot = undo_spot(line);
    undo_record(spot, offset, std::string_view(line->text + offset, static_cast<size_t>(n)),
                std::string_view(bytes, static_cast<size_t>(n)));
    memcpy(line->text + offset, bytes, static_cast<size_t>(n));
}

void cut_line_end(Line *line, int32_t keep)
{
    if (keep >= line->used) return;
    UndoStepScope step;  // one step unless a larger one is open
    UndoSpot spot = undo_spot(line);
    undo_record(spot, keep, std::string_view(line->text + keep, static_cast<size_t>(line->used - keep)), {});
    line->used = keep;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->dot_line == line && w->dot_offset > keep) w->dot_offset = keep;
        if (w->mark_line == line && w->mark_offset > keep) w->mark_offset = keep;
    }
}

namespace {

int insert_string(const char *s, bool overwrite, const char *failure)
{
    if (s == nullptr) return TRUE;
    UndoStepScope step;  // one step unless a larger one is open
    length_refused = false;
    for (; *s != '\0'; ++s) {
        int status;
        if (*s == '\n') {
            status = split_line();
        } else if (!overwrite) {
            size_t run = strcspn(s, "\n");  // up to the next line end, in one insertion
            status = insert_bytes(s, static_cast<int32_t>(run));
            s += run - 1;
        } else {
            status = TRUE;
            Line *line = current_window->dot_line;
            int32_t o = current_window->dot_offset;
            if (overwrite && o < line->used &&
                (line->text[o] != '\t' || (o & tab_mask) == tab_mask))
                status = delete_chars(1, FALSE);
            if (status == TRUE) status = insert_chars(1, static_cast<unsigned char>(*s));
        }
        if (status != TRUE) {
            // A refusal (VIEW mode, the length limit) has already said why.
            if (!in_view_mode() && !length_refused) report_message(failure);
            return status;
        }
    }
    return TRUE;
}

}  // namespace

int insert_text(const char *s) { return insert_string(s, false, "%%Out of memory while inserting"); }

int overwrite_text(const char *s)
{
    return insert_string(s, true, "%%Out of memory while overwriting");
}

char *current_line_text()
{
    static char text[TEXT_SIZE];
    const Line *line = current_window->dot_line;
    int32_t n = line->used < TEXT_SIZE - 1 ? line->used : TEXT_SIZE - 1;
    memcpy(text, line->text, static_cast<size_t>(n));
    text[n] = '\0';
    return text;
}
