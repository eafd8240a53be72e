// The batch of replacements on one line: the new text of the span from the
// first match to the end of the last, built as the matches are found and put
// in with one deletion and one insertion.
#include "search/replace_batch.hpp"

#include <string>
#include <vector>

#include "core/globals.hpp"
#include "core/line_rebuild.hpp"

namespace {

// One replaced match: where it was in the old text, where its replacement
// lies in the new text of the span.
struct Piece {
    int32_t old_start;
    int32_t old_end;
    int32_t new_start;
    int32_t new_end;
};

struct Batch {
    Line *line = nullptr;  // the line; null when nothing is gathered
    std::string text;      // the new text of the span
    std::vector<Piece> pieces;
} batch;

// Where an old offset of the line goes. A position inside a match, or at
// either edge of it, ends at the start of its replacement, as a deletion
// followed by an insertion leaves it; point, after the last match, ends
// after its replacement.
int32_t new_offset(int32_t old, bool is_point)
{
    const Piece &first = batch.pieces.front(), &last = batch.pieces.back();
    const int32_t start = first.old_start;
    if (is_point && old >= last.old_end) return start + last.new_end + (old - last.old_end);
    if (old <= start) return old;
    int32_t before_old = start, before_new = 0;  // the end of the piece before
    for (const Piece &p : batch.pieces) {
        if (old < p.old_start) break;
        if (old <= p.old_end) return start + p.new_start;
        before_old = p.old_end;
        before_new = p.new_end;
    }
    return start + before_new + (old - before_old);
}

}  // namespace

bool batch_takes(int32_t length, std::string_view replacement)
{
    const Window *w = current_window;
    if (w->dot_line == current_buffer->header) return false;
    if (w->dot_offset + static_cast<int64_t>(length) > w->dot_line->used) return false;
    return replacement.find('\n') == std::string_view::npos;
}

int batch_add(int32_t length, std::string_view replacement)
{
    Window *w = current_window;
    if (batch.line != nullptr && batch.line != w->dot_line && batch_flush() != TRUE) return FALSE;
    const int32_t at = w->dot_offset;
    if (batch.line == nullptr) {
        batch.line = w->dot_line;
    } else {
        const int32_t end = batch.pieces.back().old_end;
        batch.text.append(batch.line->text + end, static_cast<size_t>(at - end));
    }
    const auto new_start = static_cast<int32_t>(batch.text.size());
    batch.text += replacement;
    batch.pieces.push_back(Piece{at, at + length, new_start, static_cast<int32_t>(batch.text.size())});
    w->dot_offset = at + length;
    return TRUE;
}

int batch_flush()
{
    if (batch.line == nullptr) return TRUE;
    Window *w = current_window;
    Line *point_line = w->dot_line;
    int32_t point_offset = w->dot_offset;
    w->dot_line = batch.line;
    std::vector<HeldPosition> held = hold_positions(batch.line);
    for (HeldPosition &p : held) p.new_offset = new_offset(p.old_offset, false);
    if (point_line == batch.line) point_offset = new_offset(point_offset, true);
    const int32_t start = batch.pieces.front().old_start;
    int status = rebuild_span(start, batch.pieces.back().old_end - start, batch.text, held);
    if (point_line == batch.line) point_line = w->dot_line;  // the rebuilt record
    w->dot_line = point_line;
    w->dot_offset = point_offset;
    batch = Batch{};
    return status;
}
