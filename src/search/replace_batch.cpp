// The batch of replacements on one line, put in with one rebuild of the
// line (replace_pieces) when the replace moves on to another line or ends.
#include "search/replace_batch.hpp"

#include <string>
#include <vector>

#include "core/globals.hpp"
#include "core/line.hpp"

namespace {

// One replaced match, at its place in the old text.
struct Piece {
    int32_t old_start;
    int32_t length;
    size_t text_at;  // its replacement in Batch::texts
    size_t text_size;
};

struct Batch {
    Line *line = nullptr;  // the line; null when nothing is gathered
    std::string texts;     // the replacements, one after the other
    std::vector<Piece> pieces;
} batch;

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
    batch.line = w->dot_line;
    batch.pieces.push_back(Piece{w->dot_offset, length, batch.texts.size(), replacement.size()});
    batch.texts += replacement;
    w->dot_offset += length;
    return TRUE;
}

int batch_flush()
{
    if (batch.line == nullptr) return TRUE;
    static std::vector<LinePiece> pieces;  // its room is kept from line to line
    pieces.clear();
    int64_t shift = 0;  // what the pieces before have added to the line
    for (const Piece &p : batch.pieces) {
        std::string_view text(batch.texts.data() + p.text_at, p.text_size);
        pieces.push_back(LinePiece{static_cast<int32_t>(p.old_start + shift), p.length, text});
        shift += static_cast<int64_t>(p.text_size) - p.length;
    }
    Window *w = current_window;
    Line *point_line = w->dot_line;
    int32_t point_offset = w->dot_offset;  // in the old text when on the batch's line
    w->dot_line = batch.line;
    int status = replace_pieces(pieces.data(), pieces.size());
    if (status == TRUE && point_line == batch.line) {
        point_line = w->dot_line;  // the rebuilt record
        point_offset = static_cast<int32_t>(point_offset + shift);
    }
    w->dot_line = point_line;
    w->dot_offset = point_offset;
    batch.line = nullptr;  // the texts and pieces keep their room for the next line
    batch.texts.clear();
    batch.pieces.clear();
    return status;
}
