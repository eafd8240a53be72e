// Rebuilding part of a line in one piece: the old bytes are replaced by the
// new in one edit, and the points and marks of every window on the line are
// put back where the caller maps them.
#pragma once

#include <string_view>
#include <vector>

#include "core/globals.hpp"

// A point or mark of some window that lies on the line being rebuilt.
struct HeldPosition {
    Line **line;
    int32_t *offset;
    int32_t old_offset;
    int32_t new_offset;  // set by the caller before rebuild_span
};

// Every point and mark on `line`, in window order; new_offset = old_offset.
std::vector<HeldPosition> hold_positions(Line *line);

// Replaces `length` bytes at `offset` of point's line by `text`, then moves
// each held position to its new_offset on the line. FALSE when the line
// primitives refuse (a message has been written).
int rebuild_span(int32_t offset, int32_t length, std::string_view text, const std::vector<HeldPosition> &held);
