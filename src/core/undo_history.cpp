// Recording the history of changes: the steps, their edits and their bounds.
#include "core/undo_history.hpp"

#include <algorithm>
#include <cstring>

#include "core/core_state.hpp"
#include "core/line_piece.hpp"
#include "core/line_position.hpp"
#include "core/line_ends.hpp"

namespace {

unsigned long bracket_serial = 1;  // grows as each outermost bracket ends
bool applying = false;             // a step is being undone or redone

// Point when the outermost bracket began, for the first step it opens.
struct BracketStart {
    const Buffer *buffer = nullptr;  // null: unknown
    const Window *window = nullptr;
    const Line *line = nullptr;
    int32_t offset = 0;
} bracket_start;

// Histories with a step open in the running bracket.
std::vector<UndoHistory *> open_histories;

// The typed character of the running bracket and the buffer it went to.
int typed_char = -1;
const Buffer *typed_buffer = nullptr;

// Bytes of the deletion under way not yet seen (undo_expect_removal).
size_t expected_removal = 0;

// Room a step takes besides its records.
constexpr size_t STEP_OVERHEAD = sizeof(UndoStep);

bool is_blank(int c) { return c == ' ' || c == '\t'; }

// A removal at least this large that opens its step becomes the step's
// records where it lies, and is written out when its step closes.
constexpr size_t MOVED_REMOVAL_BYTES = size_t{64} << 10;
// Room kept in front of an announced removal for the numbers that go before
// it in the records.
constexpr size_t RECORD_HEADROOM = 32;

// Writes v in 7-bit groups, low first, the high bit marking that more follow.
char *put_number(char *out, uint64_t v)
{
    while (v >= 0x80) {
        *out++ = static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    *out++ = static_cast<char>(v);
    return out;
}

// Empties a pending text, giving back the room of a large one.
void empty_text(std::string &text)
{
    constexpr size_t KEPT_ROOM = 4096;
    if (text.capacity() > KEPT_ROOM)
        std::string().swap(text);
    else
        text.clear();
}

uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

uint64_t get_number(const char *&p)
{
    uint64_t v = 0;
    int shift = 0;
    for (;;) {
        auto byte = static_cast<unsigned char>(*p++);
        v |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (byte < 0x80) return v;
        shift += 7;
    }
}

size_t pending_bytes(const PendingEdit &p) { return p.active ? p.removed.size() + p.inserted.size() : 0; }

// A pending edit about to grow gets its own copy of the texts it repeats.
void own_texts(UndoHistory *h)
{
    PendingEdit &p = h->pending;
    if (!p.repeats) return;
    const UndoStep &step = h->steps.back();
    p.removed.assign(step.records, step.texts_at, step.removed_size);
    p.inserted.assign(step.records, step.texts_at + step.removed_size, step.inserted_size);
    p.repeats = false;
    h->bytes += p.removed.size() + p.inserted.size();
}

// Whether n bytes at a and b are the same; the texts of most edits are a
// few bytes, compared here without a call.
inline bool same_bytes(const char *a, const char *b, size_t n)
{
    // Up to 16 bytes: two loads from each end, overlapping when n is short.
    auto load4 = [](const char *p) {
        uint32_t v;
        memcpy(&v, p, sizeof v);
        return v;
    };
    auto load8 = [](const char *p) {
        uint64_t v;
        memcpy(&v, p, sizeof v);
        return v;
    };
    if (n > 16) return memcmp(a, b, n) == 0;
    if (n >= 8) return load8(a) == load8(b) && load8(a + n - 8) == load8(b + n - 8);
    if (n >= 4) return load4(a) == load4(b) && load4(a + n - 4) == load4(b + n - 4);
    if (n == 0) return true;
    return a[0] == b[0] && a[n / 2] == b[n / 2] && a[n - 1] == b[n - 1];
}

// Whether the texts are those of the last edit encoded in the step.
bool repeats_last(const UndoStep &step, std::string_view removed, std::string_view inserted)
{
    if (step.records.empty() || step.last_lazy || removed.size() != step.removed_size || inserted.size() != step.inserted_size)
        return false;
    const char *texts = step.records.data() + step.texts_at;
    return same_bytes(texts, removed.data(), removed.size()) &&
           same_bytes(texts + removed.size(), inserted.data(), inserted.size());
}

// The place of an edit encoded relative to the step's last one.
void append_place(UndoStep &step, UndoPlace place, bool same)
{
    char encoded[2 * 10];
    char *end = put_number(encoded, zigzag(place.line - step.base.line) << 1 | (same ? 1 : 0));
    end = put_number(end, zigzag(static_cast<int64_t>(place.offset) - step.base.offset));
    step.records.append(encoded, static_cast<size_t>(end - encoded));
    step.base = place;
}

// The most bytes the two numbers of a place take.
constexpr unsigned MAX_PLACE_BYTES = 2 * 10;

// The staged places go to the end of the step's records.
void unstage_places(UndoStep &step, PendingEdit &p)
{
    step.records.append(p.staged, p.staged_size);
    p.staged_size = 0;
}

// A replacement with the texts of the pending one, which repeats the step's
// last encoded edit, made elsewhere (a replacement repeated along the text):
// the pending one is encoded by its place alone and the new one takes over.
// False when the edit is not such a one; it may then merge into the pending.
inline bool repeat_pending(UndoHistory *h, UndoPlace at, std::string_view removed, std::string_view inserted)
{
    PendingEdit &p = h->pending;
    if (!p.repeats || inserted.empty() || (at.line == p.end.line && at.offset == p.end.offset)) return false;
    UndoStep &step = h->steps.back();
    if (removed.size() != step.removed_size || inserted.size() != step.inserted_size) return false;
    const char *texts = step.records.data() + step.texts_at;
    if (!same_bytes(texts, removed.data(), removed.size()) ||
        !same_bytes(texts + removed.size(), inserted.data(), inserted.size()))
        return false;
    // Everything is read before the bytes go in: a store of a byte could
    // change any of it as far as the compiler knows.
    const UndoPlace place = p.place, base = step.base, span = step.inserted_span;
    if (p.staged_size + MAX_PLACE_BYTES > sizeof p.staged) unstage_places(step, p);
    char *start = p.staged + p.staged_size;
    const uint64_t line_field = zigzag(place.line - base.line) << 1 | 1;
    const uint64_t offset_field = zigzag(static_cast<int64_t>(place.offset) - base.offset);
    size_t n = 2;
    if ((line_field | offset_field) < 0x80) {  // the usual: a few lines down, a few words along
        start[0] = static_cast<char>(line_field);
        start[1] = static_cast<char>(offset_field);
    } else {
        n = static_cast<size_t>(put_number(put_number(start, line_field), offset_field) - start);
    }
    p.staged_size += static_cast<unsigned>(n);
    step.base = place;
    h->bytes += n;
    p.place = at;
    p.end = span.line == 0 ? UndoPlace{at.line, at.offset + span.offset} : UndoPlace{at.line + span.line, span.offset};
    return true;
}

UndoPlace place_of(const Buffer *b, const Line *line, int32_t offset)
{
    long number, count;
    edit_line_position(b, line, &number, &count);
    return {number, offset};
}

UndoPlace point_place(const Buffer *b)
{
    Line *line;
    int32_t offset;
    buffer_point(b, &line, &offset);
    return place_of(b, line, offset);
}

// A new change after undo: the steps that could have been redone, which lie
// between the applied ones and the open step, go.
void drop_redoable(UndoHistory *h)
{
    size_t open = h->steps.size() - 1;
    if (h->done >= open) return;
    for (size_t i = h->done; i < open; ++i) h->bytes -= h->steps[i].records.size() + STEP_OVERHEAD;
    h->steps.erase(h->steps.begin() + static_cast<long>(h->done), h->steps.begin() + static_cast<long>(open));
    if (h->saved > static_cast<long>(h->done)) h->saved = -1;
}

// Drops the oldest steps when the history is over its bound, down to an
// eighth below it so that the dropping comes seldom; the step being
// recorded always stays.
void keep_within_limit(UndoHistory *h)
{
    size_t drop = 0;
    while (h->bytes > UNDO_LIMIT_BYTES - UNDO_LIMIT_BYTES / 8 && drop + 1 < h->steps.size() && drop < h->done) {
        h->bytes -= h->steps[drop].records.size() + STEP_OVERHEAD;
        ++drop;
    }
    if (drop == 0) return;
    h->steps.erase(h->steps.begin(), h->steps.begin() + static_cast<long>(drop));
    h->done -= drop;
    h->saved = h->saved >= static_cast<long>(drop) ? h->saved - static_cast<long>(drop) : -1;
    h->cut = true;
}

UndoHistory *history_of(Buffer *b)
{
    if (b->history == nullptr) {
        b->history = new UndoHistory;
        b->history->buffer = b;
        b->history->saved = (b->flags & BUFFER_CHANGED) ? -1 : 0;
    }
    return b->history;
}

void forget_bracket_start_of(const Buffer *b)
{
    if (bracket_start.buffer == b) bracket_start.buffer = nullptr;
}

// Appends a removed text to the pending one; the first piece of an
// announced deletion makes room for all of it.
void append_removed(PendingEdit &p, std::string_view removed)
{
    if (expected_removal > removed.size() || expected_removal >= MOVED_REMOVAL_BYTES)
        p.removed.reserve(p.removed.size() + expected_removal + RECORD_HEADROOM);
    expected_removal = 0;
    core_state.undo_lazy_insertion_bytes = UNDO_LAZY_INSERTION_BYTES;
    p.removed.append(removed);
}

// Makes steps.back() the step of the running bracket.
void open_new_step(UndoHistory *h)
{
    flush_pending(h);
    Buffer *b = h->buffer;
    UndoStep step;
    step.serial = bracket_serial;
    if (bracket_start.buffer == b && bracket_start.window == current_window)
        step.before = place_of(b, bracket_start.line, bracket_start.offset);
    else
        step.before = point_place(b);
    h->steps.push_back(std::move(step));
    h->bytes += STEP_OVERHEAD;
    h->open = true;
    open_histories.push_back(h);
}

inline void open_step(UndoHistory *h)
{
    if (!h->open) open_new_step(h);
}

// Merges the edit (at `at`, `removed` replaced by `inserted`) into the
// pending one when the two make one edit: the new one starts where the
// pending text ends, or removes what lies just before a pure removal.
bool merge(UndoHistory *h, UndoPlace at, std::string_view removed, std::string_view inserted)
{
    PendingEdit &p = h->pending;
    bool at_end = at.line == p.end.line && at.offset == p.end.offset;
    if (p.lazy) {
        // Only more text put in after it keeps the text in one place.
        if (!at_end || !removed.empty()) return false;
        p.lazy_size += inserted.size();
        p.end = place_after(p.end, inserted);
        return true;
    }
    if (at_end) {
        own_texts(h);
        if (removed.empty() && inserted.size() == 1 && inserted[0] != '\n') {  // a typed character
            p.inserted.push_back(inserted[0]);
            ++p.end.offset;
            ++h->bytes;
            return true;
        }
        if (removed.empty() && p.removed.empty() && p.inserted.size() + inserted.size() >= core_state.undo_lazy_insertion_bytes) {
            // Grown large: the text is in the buffer and is no longer held.
            h->bytes -= p.inserted.size();
            p.lazy = true;
            p.lazy_size = p.inserted.size() + inserted.size();
            empty_text(p.inserted);
            p.end = place_after(p.end, inserted);
            return true;
        }
        if (!removed.empty()) append_removed(p, removed);
        if (!inserted.empty()) {
            p.inserted.append(inserted);
            p.end = place_after(p.end, inserted);
        }
        h->bytes += removed.size() + inserted.size();
        return true;
    }
    if (inserted.empty() && (p.repeats ? h->steps.back().inserted_size == 0 : p.inserted.empty())) {
        UndoPlace end = place_after(at, removed);
        if (end.line == p.place.line && end.offset == p.place.offset) {
            own_texts(h);
            p.removed.insert(0, removed);
            p.place = p.end = at;
            h->bytes += removed.size();
            return true;
        }
    }
    return false;
}

// The sizes of an edit's texts, before the texts (which the caller
// appends): the inserted size's low bit tells that its text was left in the
// buffer (`in_buffer` bytes of it) and is not among them.
void append_texts(UndoStep &step, std::string_view removed, std::string_view inserted, size_t in_buffer)
{
    char sizes[2 * 10];
    char *end = put_number(sizes, removed.size());
    end = put_number(end, in_buffer > 0 ? in_buffer << 1 | 1 : inserted.size() << 1);
    step.records.reserve(step.records.size() + static_cast<size_t>(end - sizes) + removed.size() + inserted.size());
    step.records.append(sizes, static_cast<size_t>(end - sizes));
    step.texts_at = step.records.size();
    step.removed_size = removed.size();
    step.inserted_size = inserted.size();
    step.inserted_span = place_after({}, inserted);
    step.last_lazy = in_buffer > 0;
}

// The sizes of a large removal (nothing inserted) after its place, the
// step's first record, and then its text: the text's own room (with room to
// spare in front) becomes the records, so the text is moved, not copied.
void take_removal(UndoStep &step, std::string &removed)
{
    char sizes[2 * 10];
    char *end = put_number(sizes, removed.size());
    end = put_number(end, 0);
    step.records.append(sizes, static_cast<size_t>(end - sizes));
    step.texts_at = step.records.size();
    step.removed_size = removed.size();
    step.inserted_size = 0;
    step.inserted_span = {};
    step.last_lazy = false;
    removed.insert(0, step.records);
    step.records.swap(removed);
}

void remove_open(UndoHistory *h)
{
    open_histories.erase(std::remove(open_histories.begin(), open_histories.end(), h), open_histories.end());
}

void close_all()
{
    for (UndoHistory *h : open_histories) {
        bool typing = typed_char >= 0 && h->buffer == typed_buffer;
        if (!close_step(h)) continue;
        UndoStep &step = h->steps.back();
        step.typing = typing;
        step.blank_last = typing && is_blank(typed_char);
    }
    open_histories.clear();
    typed_char = -1;
    typed_buffer = nullptr;
    ++bracket_serial;
}

}  // namespace

UndoPlace place_after(UndoPlace from, std::string_view text)
{
    if (text.size() <= 16) {  // most edits: a typed character, a replaced word
        long lines = 0;
        size_t tail = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++lines;
                tail = 0;
            } else {
                ++tail;
            }
        }
        if (lines == 0) return {from.line, from.offset + static_cast<int32_t>(text.size())};
        return {from.line + lines, static_cast<int32_t>(tail)};
    }
    if (memchr(text.data(), '\n', text.size()) == nullptr)
        return {from.line, from.offset + static_cast<int32_t>(text.size())};
    size_t last = text.rfind('\n');
    long lines = count_line_ends(text);
    return {from.line + lines, static_cast<int32_t>(text.size() - last - 1)};
}

void buffer_point(const Buffer *b, Line **line, int32_t *offset)
{
    const Window *shown = nullptr;
    if (current_window != nullptr && current_window->buffer == b) shown = current_window;
    for (const Window *w = window_list; shown == nullptr && w != nullptr; w = w->next)
        if (w->buffer == b) shown = w;
    *line = shown != nullptr ? shown->dot_line : b->dot_line;
    *offset = shown != nullptr ? shown->dot_offset : b->dot_offset;
}

void flush_pending(UndoHistory *h)
{
    PendingEdit &p = h->pending;
    if (!p.active) return;
    UndoStep &step = h->steps.back();
    if (p.staged_size > 0) unstage_places(step, p);
    size_t before = step.records.size();
    size_t held = pending_bytes(p);
    // An edit with the texts of the one before (a replacement repeated
    // along the text) stores only its place.
    bool same = !p.lazy && (p.repeats || repeats_last(step, p.removed, p.inserted));
    append_place(step, p.place, same);
    if (!same && before == 0 && p.inserted.empty() && p.removed.size() >= MOVED_REMOVAL_BYTES) {
        take_removal(step, p.removed);
    } else if (!same) {
        append_texts(step, p.removed, p.inserted, p.lazy ? p.lazy_size : 0);
        step.records.append(p.removed);
        step.records.append(p.inserted);
    }
    h->bytes += step.records.size() - before;
    h->bytes -= held;
    p.active = false;
    p.repeats = false;
    p.lazy = false;
    p.lazy_size = 0;
    empty_text(p.removed);
    empty_text(p.inserted);
}

bool close_step(UndoHistory *h)
{
    if (!h->open) return false;
    h->open = false;
    UndoStep &step = h->steps.back();
    if (step.records.empty() && !h->pending.active) {
        // A change that was looked at and then not made leaves no step.
        h->steps.pop_back();
        h->bytes -= STEP_OVERHEAD;
        return false;
    }
    step.after = point_place(h->buffer);
    h->done = h->steps.size();
    // Nothing merges into a large removal once its step is over: it is
    // written out now rather than at the start of the next command.
    const PendingEdit &p = h->pending;
    if (p.active && !p.lazy && p.inserted.empty() && p.removed.size() >= MOVED_REMOVAL_BYTES) flush_pending(h);
    return true;
}

void seal_step(UndoHistory *h)
{
    if (h->open) {
        close_step(h);
        remove_open(h);
    }
    flush_pending(h);
}

std::vector<UndoEdit> decode_step(const UndoStep &step)
{
    std::vector<UndoEdit> edits;
    const char *p = step.records.data();
    const char *end = p + step.records.size();
    UndoPlace base;
    std::string_view removed, inserted;
    while (p < end) {
        UndoEdit e;
        uint64_t first = get_number(p);
        e.place.line = base.line + unzigzag(first >> 1);
        e.place.offset = static_cast<int32_t>(base.offset + unzigzag(get_number(p)));
        size_t in_buffer = 0;
        if ((first & 1) == 0) {  // texts of its own; else those of the edit before
            size_t removed_size = get_number(p);
            uint64_t inserted_field = get_number(p);
            removed = std::string_view(p, removed_size);
            p += removed_size;
            if (inserted_field & 1) {
                in_buffer = inserted_field >> 1;
                inserted = {};
            } else {
                inserted = std::string_view(p, inserted_field >> 1);
                p += inserted.size();
            }
        }
        e.removed = removed;
        e.inserted = inserted;
        e.in_buffer = in_buffer;
        base = e.place;
        edits.push_back(e);
    }
    return edits;
}

void encode_step(UndoStep &step, const std::vector<UndoEdit> &edits)
{
    UndoStep encoded;
    size_t room = 0;
    for (const UndoEdit &e : edits) room += 24 + e.removed.size() + e.inserted.size();
    encoded.records.reserve(room);
    const UndoEdit *last = nullptr;
    for (const UndoEdit &e : edits) {
        bool same = last != nullptr && e.in_buffer == 0 && last->in_buffer == 0 && e.removed == last->removed &&
                    e.inserted == last->inserted;
        append_place(encoded, e.place, same);
        if (!same) {
            append_texts(encoded, e.removed, e.inserted, e.in_buffer);
            encoded.records.append(e.removed);
            encoded.records.append(e.inserted);
        }
        last = &e;
    }
    step.records = std::move(encoded.records);
    step.base = encoded.base;
    step.texts_at = encoded.texts_at;
    step.removed_size = encoded.removed_size;
    step.inserted_size = encoded.inserted_size;
    step.inserted_span = encoded.inserted_span;
    step.last_lazy = encoded.last_lazy;
}

void keep_history_bound(UndoHistory *h)
{
    if (h->bytes > UNDO_LIMIT_BYTES) keep_within_limit(h);
}

void set_applying(bool on)
{
    applying = on;
    bracket_start.buffer = nullptr;
}

void show_changed_state(UndoHistory *h)
{
    Buffer *b = h->buffer;
    int was = b->flags & BUFFER_CHANGED;
    if (h->saved == static_cast<long>(h->done))
        b->flags &= ~BUFFER_CHANGED;
    else
        b->flags |= BUFFER_CHANGED;
    if ((b->flags & BUFFER_CHANGED) == was) return;
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->buffer == b) w->flags |= WINDOW_MODE;
}


void undo_open_bracket()
{
    const Window *w = current_window;
    if (w == nullptr) {
        bracket_start.buffer = nullptr;
        return;
    }
    bracket_start = {w->buffer, w, w->dot_line, w->dot_offset};
}

void undo_close_bracket() { close_all(); }

void undo_typing(int c)
{
    if (core_state.undo_bracket_depth != 1) return;  // part of something larger, which is one step anyway
    typed_char = c;
    typed_buffer = current_buffer;
    UndoHistory *h = current_buffer->history;
    if (h == nullptr || h->open || h->steps.empty() || h->done != h->steps.size()) return;
    UndoStep &last = h->steps.back();
    if (!last.typing || last.serial + 1 != bracket_serial) return;
    if (is_blank(c) && !last.blank_last) return;
    last.serial = bracket_serial;
    h->open = true;
    open_histories.push_back(h);
}

UndoSpot undo_spot(const Line *line)
{
    if (applying || !core_state.undo_recording || current_buffer == nullptr) return {};
    UndoHistory *h = current_buffer->history;
    if (h == nullptr) h = history_of(current_buffer);
    open_step(h);
    UndoSpot spot;
    spot.history = h;
    edit_line_position(current_buffer, line, &spot.line, &spot.count);
    return spot;
}

namespace {

// A new edit that neither repeats nor merges into the pending one: the
// pending one is encoded and the new one takes its place.
void start_pending(UndoHistory *h, UndoPlace at, std::string_view removed, std::string_view inserted)
{
    PendingEdit &p = h->pending;
    flush_pending(h);  // leaves both texts empty
    p.active = true;
    p.place = p.end = at;
    if (!inserted.empty()) p.end = place_after(at, inserted);
    if (removed.empty() && inserted.size() >= core_state.undo_lazy_insertion_bytes) {
        p.lazy = true;  // the text stays in the buffer
        p.lazy_size = inserted.size();
    } else if (repeats_last(h->steps.back(), removed, inserted)) {
        p.repeats = true;  // a replacement repeated along the text: nothing to copy
    } else {
        if (!removed.empty()) append_removed(p, removed);
        p.inserted.append(inserted);
        h->bytes += removed.size() + inserted.size();
    }
}

// An edit that does not repeat the pending one: it merges into it or
// starts the next. Kept out of line, so that the loop over the pieces of a
// replace stays small.
[[gnu::noinline]] void record_other_edit(UndoHistory *h, UndoPlace at, std::string_view removed,
                                         std::string_view inserted)
{
    if (removed.empty() && inserted.empty()) return;
    if (h->pending.active && merge(h, at, removed, inserted)) return;
    start_pending(h, at, removed, inserted);
}

// One edit of a change being recorded.
inline void record_edit(UndoHistory *h, UndoPlace at, std::string_view removed, std::string_view inserted)
{
    if (!repeat_pending(h, at, removed, inserted)) record_other_edit(h, at, removed, inserted);
}

// Before the edits of a change are recorded.
inline void begin_record(UndoHistory *h)
{
    // Steps lie between the applied ones and the open one (done + 1 < size),
    // compared as places so that no division by a step's size is needed.
    if (h->steps.data() + h->done < &h->steps.back()) drop_redoable(h);
}

// After them.
inline void end_record(UndoHistory *h)
{
    if (h->bytes > UNDO_LIMIT_BYTES) keep_within_limit(h);
    // Outside any bracket every change is a step of its own.
    if (core_state.undo_bracket_depth == 0) close_all();
}

}  // namespace

void undo_record(const UndoSpot &spot, int32_t offset, std::string_view removed, std::string_view inserted)
{
    UndoHistory *h = spot.history;
    if (h == nullptr || (removed.empty() && inserted.empty())) return;
    begin_record(h);
    record_edit(h, {spot.line, offset}, removed, inserted);
    end_record(h);
}

void undo_record_pieces(const Line *line, const LinePiece *pieces, size_t count)
{
    if (applying || !core_state.undo_recording || current_buffer == nullptr) return;
    UndoHistory *h = current_buffer->history;
    if (h == nullptr) h = history_of(current_buffer);
    open_step(h);
    long number, lines;
    edit_line_position(current_buffer, line, &number, &lines);
    begin_record(h);
    const char *old_text = line->text;
    int64_t shift = 0;  // what the pieces before have added to the line
    for (const LinePiece *piece = pieces, *end = pieces + count; piece != end; ++piece) {
        std::string_view removed(old_text + (piece->offset - shift), static_cast<size_t>(piece->length));
        shift += static_cast<int64_t>(piece->text.size()) - piece->length;
        record_edit(h, {number, piece->offset}, removed, piece->text);
    }
    end_record(h);
}

void undo_expect_removal(size_t n) { expected_removal = n; }

void undo_note_unchanged(Buffer *b)
{
    if (!applying && b->history == nullptr) history_of(b);
}

void undo_forget(Buffer *b)
{
    forget_bracket_start_of(b);
    if (b->history == nullptr) return;
    remove_open(b->history);
    delete b->history;
    b->history = nullptr;
}

void undo_release(Buffer *b) { undo_forget(b); }

void undo_mark_saved(Buffer *b)
{
    UndoHistory *h = b->history;
    if (h == nullptr) return;
    // Edits after the save in the same bracket go to a step of their own, so
    // that this state stays one that undo can come back to.
    seal_step(h);
    if (!h->steps.empty()) h->steps.back().typing = false;
    h->saved = static_cast<long>(h->done);
}

namespace {

std::string whole_text(const Buffer *b)
{
    std::string text;
    for (const Line *l = b->header->next; l != b->header; l = l->next) {
        text.append(l->text, static_cast<size_t>(l->used));
        text += '\n';
    }
    return text;
}

}  // namespace

UndoKeptText undo_keep_text(Buffer *b)
{
    UndoKeptText kept;
    if (b->history != nullptr) seal_step(b->history);
    kept.history = b->history;
    b->history = nullptr;
    kept.text = whole_text(b);
    UndoPlace at = point_place(b);
    kept.point_line = at.line;
    kept.point_offset = at.offset;
    kept.unchanged = (b->flags & BUFFER_CHANGED) == 0;
    return kept;
}

void undo_replaced_text(Buffer *b, UndoKeptText &kept)
{
    undo_forget(b);
    UndoHistory *h = kept.history;
    kept.history = nullptr;
    if (h == nullptr) {
        h = new UndoHistory;
        h->buffer = b;
        h->saved = kept.unchanged ? 0 : -1;
    }
    b->history = h;
    if (b != current_buffer || applying) {
        undo_forget(b);  // the change cannot be recorded where it was made
        return;
    }
    UndoSpot spot = undo_spot(b->header->next);
    h->steps.back().before = {kept.point_line, kept.point_offset};
    undo_record(spot, 0, kept.text, whole_text(b));
}

size_t undo_history_bytes(const Buffer *b) { return b->history == nullptr ? 0 : b->history->bytes; }

size_t undo_count(const Buffer *b) { return b->history == nullptr ? 0 : b->history->done; }

size_t redo_count(const Buffer *b)
{
    return b->history == nullptr ? 0 : b->history->steps.size() - b->history->done;
}

void reset_undo_state()
{
    applying = false;
    expected_removal = 0;
    core_state.undo_lazy_insertion_bytes = UNDO_LAZY_INSERTION_BYTES;
    core_state.undo_recording = true;
    bracket_start = {};
    open_histories.clear();
    typed_char = -1;
    typed_buffer = nullptr;
}
