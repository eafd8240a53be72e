// The region between point and mark: get_region, kill-region, copy-region.
#include "edit/region.hpp"

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/line_splice.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

namespace {

int found(Region *region, Line *line, int32_t offset, long long size)
{
    *region = Region{line, offset, static_cast<int32_t>(size)};
    return TRUE;
}

// Searches outward from point's line, one line each way per step, for the
// mark's line.
int find_mark_line(const Window *w, Region *region)
{
    const Line *header = current_buffer->header;
    Line *forward = w->dot_line;
    Line *backward = w->dot_line;
    // Counts the rest of point's line and its line end. With point at offset 4 of a 10-byte line
    // this is 7, so a mark at offset 3 of the next line gives a region of 10.
    long long forward_size = forward->used - w->dot_offset + 1;
    long long backward_size = w->dot_offset;
    while (forward != header || backward->prev != header) {
        if (forward != header) {
            forward = forward->next;
            // Compared before the line's length is added, since only mark_offset bytes of the
            // mark's line belong to the region. The header is compared too, so a mark at the end
            // of the buffer is found.
            if (forward == w->mark_line)
                return found(region, w->dot_line, w->dot_offset, forward_size + w->mark_offset);
            forward_size += forward->used + 1;
        }
        if (backward->prev != header) {
            backward = backward->prev;
            // Here the whole line is added first and the part before the mark taken off: point at
            // 4 and the mark at 3 of a 10-byte line above give 4 + 11 - 3 = 12.
            backward_size += backward->used + 1;
            if (backward == w->mark_line)
                return found(region, w->mark_line, w->mark_offset, backward_size - w->mark_offset);
        }
    }
    message_write("Bug: lost mark");
    return FALSE;
}

}  // namespace

int get_region(Region *region)
{
    const Window *w = current_window;
    if (w->mark_line == nullptr) {
        message_write("No mark set in this window");
        return FALSE;
    }
    // The search leaves point's line before it compares, so this case is settled here; equal
    // offsets give an empty region.
    if (w->mark_line == w->dot_line) {
        bool mark_first = w->mark_offset < w->dot_offset;
        region->line = w->dot_line;
        region->offset = mark_first ? w->mark_offset : w->dot_offset;
        region->size = mark_first ? w->dot_offset - w->mark_offset : w->mark_offset - w->dot_offset;
        return TRUE;
    }
    return find_mark_line(w, region);
}

int kill_region(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    Region region;
    if (get_region(&region) != TRUE) return FALSE;
    kill_start();
    // delete_span gets only a length, so point must first stand at the region's start.
    if (current_window->dot_line != region.line) current_window->flags |= WINDOW_MOVE;
    current_window->dot_line = region.line;
    current_window->dot_offset = region.offset;
    return delete_span(region.size, TRUE);
}

int copy_region(int f, int n)
{
    Region region;
    if (get_region(&region) != TRUE) return FALSE;
    kill_start();
    // Point and mark stay put; a failed append ends the walk.
    int status = walk_region(region, [](const Line *line, int32_t offset) {
        return kill_buffer_append(region_char(line, offset));
    });
    if (status != TRUE) return FALSE;
    message_write("(region copied)");
    return TRUE;
}
