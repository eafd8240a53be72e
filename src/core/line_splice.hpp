// Changes of many lines at once, for the kill and yank of large regions.
// Each gives the same text, positions, kill buffer and undo history as the
// one-line primitives it stands for would, but touches each line it spans
// once: a deletion unlinks the whole lines it covers, an insertion links
// the lines it makes in one splice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Deletes n bytes at point, as delete_chars(n, kill) does.
int delete_span(int32_t n, int kill);

// Inserts text given in `count` pieces at point, as insert_pieces does.
int splice_pieces(const std::string_view *pieces, size_t count);
