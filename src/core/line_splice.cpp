// Deleting and inserting many lines at once.
#include "core/line_splice.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/core_state.hpp"
#include "core/globals.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "core/line_ends.hpp"
#include "core/undo.hpp"

namespace {

// ---- deleting --------------------------------------------------------------

// A deletion across lines, from (first, offset) to (last, last_offset):
// `last` is the header when every line from `first` on goes whole.
struct Span {
    Line *first;
    int32_t offset;
    Line *last;
    int32_t last_offset;
    int32_t bytes;  // the bytes it removes, line ends included
};

// Where a deletion of n bytes at point ends, as the one-line primitives
// would take it: past a line end into the next line's text, and at the line
// end of the last line either through it (the line goes when nothing is
// left on it) or short of it (the last line keeps its line end). False when
// it stays on point's line or would run past the end of the buffer; the
// one-line primitives take those.
bool find_span(int32_t n, Span *span)
{
    const Line *header = current_buffer->header;
    Line *first = current_window->dot_line;
    int32_t o = current_window->dot_offset;
    if (first == header || n <= first->used - o) return false;
    int64_t left = static_cast<int64_t>(n) - (first->used - o);  // > 0: the line end comes next
    Line *line = first;
    for (;;) {
        if (line->next == header) {
            if (line == first || (o == 0 && left > 1)) return false;
            if (o > 0) {
                *span = {first, o, line, line->used, static_cast<int32_t>(n - left)};
            } else {
                *span = {first, 0, line->next, 0, n};
            }
            return true;
        }
        --left;
        line = line->next;
        if (left <= line->used) {
            *span = {first, o, line, static_cast<int32_t>(left), n};
            return true;
        }
        left -= line->used;
    }
}

// Copies the span's text to `to`, line ends included.
void copy_span(const Span &s, char *to)
{
    const Line *header = current_buffer->header;
    for (const Line *line = s.first;; line = line->next) {
        int32_t from = line == s.first ? s.offset : 0;
        if (line == s.last) {
            if (line != header) memcpy(to, line->text + from, static_cast<size_t>(s.last_offset - from));
            return;
        }
        size_t n = static_cast<size_t>(line->used - from);
        memcpy(to, line->text + from, n);
        to += n;
        *to++ = '\n';
    }
}

// Where a window's line lies in the span.
enum SpanPart { OUTSIDE, FIRST_LINE, INNER_LINE, LAST_LINE };

// The windows' lines (tops, points and marks), each found once in a walk
// along the span, so that a deletion of many lines asks about each line
// once however many windows there are.
struct WindowLines {
    std::vector<const Line *> lines;
    std::vector<SpanPart> parts;

    SpanPart part(const Line *line) const
    {
        auto at = std::find(lines.begin(), lines.end(), line);
        return at == lines.end() ? OUTSIDE : parts[static_cast<size_t>(at - lines.begin())];
    }
};

WindowLines window_lines_in(const Span &s)
{
    WindowLines w;
    for (const Window *win = window_list; win != nullptr; win = win->next)
        for (const Line *line : {win->top_line, win->dot_line, win->mark_line})
            if (line != nullptr && std::find(w.lines.begin(), w.lines.end(), line) == w.lines.end())
                w.lines.push_back(line);
    w.parts.assign(w.lines.size(), OUTSIDE);
    size_t found = 0;
    for (const Line *line = s.first; found < w.lines.size(); line = line->next) {
        for (size_t i = 0; i < w.lines.size(); ++i)
            if (w.lines[i] == line) {
                w.parts[i] = line == s.first ? FIRST_LINE : line == s.last ? LAST_LINE : INNER_LINE;
                ++found;
            }
        if (line == s.last) break;
    }
    return w;
}

// A place in the span moves onto `kept`, the line that holds what is left
// around it: before the span it stays, inside it it goes to the span's
// start, after it on the last line it moves back with the text.
void move_place(const WindowLines &w, const Span &s, Line *kept, Line *&line, int32_t &offset)
{
    SpanPart part = w.part(line);
    if (part == OUTSIDE) return;
    if (part == FIRST_LINE)
        offset = std::min(offset, s.offset);
    else if (part == INNER_LINE || offset <= s.last_offset)
        offset = s.offset;
    else
        offset = s.offset + offset - s.last_offset;
    line = kept;
}

// The line that holds what the span leaves of its first and last lines,
// linked in, and the first and last of the lines that then go (first_gone
// null when none). Null when the joined line cannot be allocated.
Line *join_span_ends(const Span &s, Line **first_gone, Line **last_gone)
{
    const Line *header = current_buffer->header;
    if (s.last == header) {  // every line goes; what was on them goes to the end
        *first_gone = s.first;
        *last_gone = s.last->prev;
        return s.last;
    }
    int32_t tail = s.last->used - s.last_offset;
    if (s.offset == 0) {  // the last line keeps its record and loses its front
        memmove(s.last->text, s.last->text + s.last_offset, static_cast<size_t>(tail));
        s.last->used = tail;
        *first_gone = s.first;
        *last_gone = s.last->prev;
        return s.last;
    }
    if (tail == 0) {  // the first line keeps its record and loses its end
        s.first->used = s.offset;
        *first_gone = s.first->next;
        *last_gone = s.last;
        return s.first;
    }
    Line *joined = allocate_line(s.offset + tail);
    if (joined == nullptr) return nullptr;
    memcpy(joined->text, s.first->text, static_cast<size_t>(s.offset));
    memcpy(joined->text + s.offset, s.last->text + s.last_offset, static_cast<size_t>(tail));
    joined->prev = s.first->prev;
    joined->next = s.first;
    s.first->prev->next = joined;
    s.first->prev = joined;
    *first_gone = s.first;
    *last_gone = s.last;
    return joined;
}

// The lines the span covers whole, line end included: those a kill keeps
// for the next yank, with where their text starts in the span's. Null
// `first` when there are none.
struct WholeLines {
    Line *first = nullptr;
    Line *last = nullptr;
    size_t from = 0;
};

WholeLines whole_lines_of(const Span &s)
{
    const Line *header = current_buffer->header;
    Line *first = s.offset == 0 ? s.first : s.first->next;
    Line *last = s.last == header ? header->prev : s.last->prev;
    if (first == s.last) return {};
    return {first, last, s.offset == 0 ? 0 : static_cast<size_t>(s.first->used - s.offset) + 1};
}

// Unlinks the lines first..last from their ring and frees them, but for
// the run `kept` among them (none when its first is null), which is left as
// a chain of its own.
void unlink_lines(Line *first, Line *last, const WholeLines &kept)
{
    forget_line_positions();
    first->prev->next = last->next;
    last->next->prev = first->prev;
    for (Line *line = first;;) {
        Line *next = line->next;
        if (line == kept.first) {
            next = kept.last->next;
            kept.first->prev = nullptr;
            kept.last->next = nullptr;
            if (kept.last == last) break;
        } else {
            free_line_memory(line);
            if (line == last) break;
        }
        line = next;
    }
}

int delete_lines(const Span &s, int kill)
{
    std::string removed;
    char *text;
    if (kill) {
        text = kill_buffer_room(static_cast<size_t>(s.bytes));
        if (text == nullptr) {
            report_message("(OUT OF MEMORY)");
            return FALSE;
        }
    } else {
        removed.resize(static_cast<size_t>(s.bytes));
        text = removed.data();
    }
    copy_span(s, text);
    // Taken before the ends are joined, which may change the first line.
    WholeLines whole = kill ? whole_lines_of(s) : WholeLines{};
    UndoSpot spot = undo_spot(s.first);
    mark_changed(WINDOW_EDIT | WINDOW_HARD | WINDOW_KILLS);
    WindowLines lines = window_lines_in(s);
    Line *first_gone = nullptr, *last_gone = nullptr;
    Line *kept = join_span_ends(s, &first_gone, &last_gone);
    if (kept == nullptr) return FALSE;
    undo_expect_removal(static_cast<size_t>(s.bytes));
    undo_record(spot, s.offset, std::string_view(text, static_cast<size_t>(s.bytes)), {});
    undo_expect_removal(0);
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->top_line != nullptr && lines.part(w->top_line) != OUTSIDE) w->top_line = kept;
        move_place(lines, s, kept, w->dot_line, w->dot_offset);
        move_place(lines, s, kept, w->mark_line, w->mark_offset);
    }
    unlink_lines(first_gone, last_gone, whole);
    if (whole.first != nullptr) {
        size_t back = s.last == current_buffer->header ? 0 : static_cast<size_t>(s.last_offset);
        kill_buffer_keep_lines(whole.first, whole.last, text + whole.from,
                               static_cast<size_t>(s.bytes) - whole.from - back);
    }
    return TRUE;
}

}  // namespace

int delete_span(int32_t n, int kill)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Span s;
    if (n < 0 || !find_span(n, &s)) return delete_chars(n, kill);
    UndoStepScope step;  // one step unless a larger one is open
    return delete_lines(s, kill);
}

namespace {

// ---- inserting -------------------------------------------------------------

// A place in text handed over in pieces.
struct PiecePlace {
    size_t piece;  // index of the piece
    size_t at;     // bytes of it before the place
};

// The pieces, read from the front.
struct Pieces {
    const std::string_view *piece;
    size_t count;

    // Passes over empty pieces and the ends of pieces.
    void settle(PiecePlace &p) const
    {
        while (p.piece < count && p.at >= piece[p.piece].size()) {
            p.at -= piece[p.piece].size();
            ++p.piece;
        }
    }
    bool done(const PiecePlace &p) const { return p.piece >= count; }
    std::string_view rest(const PiecePlace &p) const { return piece[p.piece].substr(p.at); }
};

// Inserts the bytes up to the next line end (or the end) at point, a piece at
// a time; leaves `p` at the line end.
int insert_to_line_end(const Pieces &text, PiecePlace &p)
{
    for (text.settle(p); !text.done(p); text.settle(p)) {
        std::string_view s = text.rest(p);
        size_t end = s.find('\n');
        size_t n = end == std::string_view::npos ? s.size() : end;
        if (n > 0 && insert_bytes(s.data(), static_cast<int32_t>(n)) != TRUE) return FALSE;
        p.at += n;
        if (end != std::string_view::npos) return TRUE;
    }
    return TRUE;
}

// New lines made in order, linked to one another but not yet to a buffer.
struct LineChain {
    Line *first = nullptr;
    Line *last = nullptr;
    Line *first_with_text = nullptr;
    long count = 0;
    size_t bytes = 0;  // their text and line ends

    // A new line of n bytes copied from `bytes`, added at the end.
    bool add(const char *text, size_t n)
    {
        if (n > static_cast<size_t>(LINE_MAX_BYTES)) {
            report_message("%%Line too long");
            return false;
        }
        Line *line = allocate_file_line(static_cast<int32_t>(n));
        if (line == nullptr) return false;
        memcpy(line->text, text, n);
        line->next = nullptr;
        add_chain(line, line, n + 1);
        return true;
    }

    // The chain head..tail of lines holding `n` bytes with their line ends,
    // added at the end.
    void add_chain(Line *head, Line *tail, size_t n)
    {
        head->prev = last;
        if (last != nullptr)
            last->next = head;
        else
            first = head;
        last = tail;
        for (Line *line = head; first_with_text == nullptr; line = line->next) {
            if (line->used > 0) first_with_text = line;
            if (line == tail) break;
        }
        ++count;
        bytes += n;
    }
};

// Links in the lines a kill kept when the text from `from` on is theirs
// (and ends by `end`); returns the bytes they hold, 0 when none are taken.
size_t take_kept_lines(const char *from, const char *end, LineChain &chain)
{
    const KillLines &kept = core_state.kill_lines;
    if (kept.first == nullptr) return 0;
    // Addresses compared as numbers: the kept text may lie in another chunk.
    auto at = reinterpret_cast<uintptr_t>(from), start = reinterpret_cast<uintptr_t>(kept.text);
    if (at < start || start + kept.bytes > reinterpret_cast<uintptr_t>(end)) return 0;
    Line *head, *tail;
    size_t n;
    if (!kill_buffer_take_lines(from, &head, &tail, &n)) return 0;
    chain.add_chain(head, tail, n);
    return n;
}

// Makes a line for each line end from `p` on; leaves `p` after the last line
// end. A line that runs across pieces is gathered first.
bool make_lines(const Pieces &text, PiecePlace &p, LineChain &chain)
{
    std::string gathered;
    PiecePlace after_last = p;  // just after the last line end seen
    for (text.settle(p); !text.done(p); ++p.piece, p.at = 0) {
        std::string_view s = text.rest(p);
        const char *from = s.data();
        const char *end = from + s.size();
        for (;;) {
            if (gathered.empty()) {
                size_t taken = take_kept_lines(from, end, chain);
                if (taken > 0) {
                    from += taken;
                    after_last = {p.piece, p.at + static_cast<size_t>(from - s.data())};
                    continue;
                }
            }
            const auto *line_end = static_cast<const char *>(memchr(from, '\n', static_cast<size_t>(end - from)));
            if (line_end == nullptr) break;
            bool made;
            if (gathered.empty()) {
                made = chain.add(from, static_cast<size_t>(line_end - from));
            } else {
                gathered.append(from, static_cast<size_t>(line_end - from));
                made = chain.add(gathered.data(), gathered.size());
                gathered.clear();
            }
            if (!made) {
                p = after_last;
                return false;
            }
            from = line_end + 1;
            after_last = {p.piece, p.at + static_cast<size_t>(from - s.data())};
        }
        gathered.append(from, static_cast<size_t>(end - from));
    }
    p = after_last;
    return true;
}

// Records the insertion of `bytes` bytes from `p` on, starting at (line, 0),
// piece by piece.
void record_inserted(UndoSpot spot, const Pieces &text, PiecePlace p, size_t bytes)
{
    int32_t offset = 0;
    for (text.settle(p); bytes > 0; p.at = 0, ++p.piece) {
        std::string_view s = text.rest(p).substr(0, bytes);
        undo_record(spot, offset, {}, s);
        bytes -= s.size();
        if (bytes == 0) return;  // where the next piece would go is not needed
        size_t last_end = s.rfind('\n');
        if (last_end == std::string_view::npos) {
            offset += static_cast<int32_t>(s.size());
        } else {
            spot.line += count_line_ends(s);
            offset = static_cast<int32_t>(s.size() - last_end - 1);
        }
    }
}

// Links the chain in front of `rest` in one splice. The windows see it as
// the line splits it stands for: a window whose top was the end of the
// buffer starts at the first new line, and a point (of another window) or a
// mark at the start of `rest` stays in front of the text, so goes with the
// first new line that has text.
void link_chain(const LineChain &chain, Line *rest)
{
    forget_line_positions();
    chain.first->prev = rest->prev;
    chain.last->next = rest;
    rest->prev->next = chain.first;
    rest->prev = chain.last;
    bool at_end = rest == current_buffer->header;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (at_end && w->top_line == rest) w->top_line = chain.first;
        if (at_end || chain.first_with_text == nullptr) continue;
        if (w != current_window && w->dot_line == rest && w->dot_offset == 0) w->dot_line = chain.first_with_text;
        if (w->mark_line == rest && w->mark_offset == 0) w->mark_line = chain.first_with_text;
    }
}

}  // namespace

int splice_pieces(const std::string_view *pieces, size_t count)
{
    if (in_view_mode()) return refuse_in_view_mode();
    UndoStepScope step;  // one step unless a larger one is open
    Pieces text{pieces, count};
    PiecePlace p{0, 0};
    if (insert_to_line_end(text, p) != TRUE) return FALSE;
    text.settle(p);
    if (text.done(p)) return TRUE;
    ++p.at;  // the first line end
    if (split_line() != TRUE) return FALSE;
    Line *rest = current_window->dot_line;  // holds what followed point, point at its start
    mark_changed(WINDOW_HARD | WINDOW_INSERTS);
    UndoSpot spot = undo_spot(rest);
    PiecePlace start = p;
    LineChain chain;
    bool made = make_lines(text, p, chain);
    if (chain.count > 0) {
        link_chain(chain, rest);
        record_inserted(spot, text, start, chain.bytes);
    }
    if (!made) return FALSE;
    return insert_to_line_end(text, p);
}
