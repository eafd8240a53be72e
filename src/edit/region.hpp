// The region between point and mark, and a walk over its characters.
#pragma once
#include "core/globals.hpp"
// Fills region with the text between point and mark; FALSE after a message.
int get_region(Region *region);

// Calls visit(line, offset) for each position of the region in order, where
// offset == line->used is the line end (a newline in the region's text).
// Stops at the first visit that does not return TRUE and returns its status.
template <typename Visit>
int walk_region(const Region &region, Visit visit)
{
    Line *line = region.line;
    int32_t offset = region.offset;
    for (int32_t i = 0; i < region.size; ++i) {
        int status = visit(line, offset);
        if (status != TRUE) return status;
        if (offset == line->used) {
            line = line->next;
            offset = 0;
        } else {
            ++offset;
        }
    }
    return TRUE;
}

// The character at a region position: the byte there, or '\n' at the line end.
inline int region_char(const Line *line, int32_t offset)
{
    return offset == line->used ? '\n' : static_cast<unsigned char>(line->text[offset]);
}
