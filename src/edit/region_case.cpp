// case-region-upper and case-region-lower. Under the C locale only the ASCII
// letters change; with UTF-8 text the letters of every script do, by the
// Unicode case mapping.
#include <utility>

#include "command/commands.hpp"
#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "edit/case_change.hpp"
#include "edit/motion.hpp"
#include "edit/region.hpp"

namespace {

// Maps the bytes of the region in place through the function each command passes in, so line
// lengths stay the same and point and mark need no adjusting.
int upper(int c) { return c >= 'a' && c <= 'z' ? c - 0x20 : c; }
int lower(int c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

int change_bytes_case(const Region &region, int (*change)(int))
{
    mark_changed(WINDOW_HARD);
    // The abort key typed meanwhile stops it at a line end: the lines before
    // are changed, the rest not.
    return walk_region(region, [change](Line *line, int32_t offset) {
        if (offset == line->used) return interrupted() ? ABORT : TRUE;
        change_byte(line, offset, static_cast<char>(change(static_cast<unsigned char>(line->text[offset]))));
        return TRUE;
    });
}

using CaseMap = CaseChange (*)(std::string_view text, int32_t offset);

// Walks the region with point, code point by code point, changing each; a
// change of length goes through the line primitives, which may replace a
// line, so the region's start is kept in the mark while point walks. Point
// and mark end at the region's two ends as they began.
int change_characters_case(const Region &region, CaseMap map)
{
    Window *w = current_window;
    const bool point_at_start = w->dot_line == region.line && w->dot_offset == region.offset;
    w->mark_line = region.line;
    w->mark_offset = region.offset;
    w->dot_line = region.line;
    w->dot_offset = region.offset;
    int status = TRUE;
    for (int64_t left = region.size; left > 0 && status == TRUE;) {
        if (w->dot_offset == w->dot_line->used) {
            w->dot_line = w->dot_line->next;
            w->dot_offset = 0;
            --left;
            continue;
        }
        if (w->dot_offset == 0 && interrupted()) {
            status = ABORT;  // the lines before are changed, the rest not
            break;
        }
        CaseChange change = map(line_view(w->dot_line), w->dot_offset);
        if (change.length > left) break;  // a character the region cuts in two
        status = apply_case_change(change);
        w->dot_offset += change.new_length;
        left -= change.length;
    }
    if (point_at_start) {
        std::swap(w->dot_line, w->mark_line);
        std::swap(w->dot_offset, w->mark_offset);
    }
    w->flags |= WINDOW_MOVE;
    return status;
}

int change_region_case(int (*change)(int), CaseMap map)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Region region;
    if (get_region(&region) != TRUE) return FALSE;
    if (!core_state.utf8_text) return change_bytes_case(region, change);
    return change_characters_case(region, map);
}

}  // namespace

int case_region_upper(int f, int n) { return change_region_case(upper, char_upper); }
int case_region_lower(int f, int n) { return change_region_case(lower, char_lower); }
