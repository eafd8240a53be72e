// One replacement along a line: the `length` bytes at `offset` give way to
// `text`. The line primitives apply a list of them at once and the undo
// history records them.
#pragma once

#include <cstdint>
#include <string_view>

struct LinePiece {
    int32_t offset;
    int32_t length;
    std::string_view text;
};
