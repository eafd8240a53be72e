// yank: the kill buffer's text inserted at point, n times.
#include <string_view>
#include <vector>

#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/line_splice.hpp"

namespace {

// The kill buffer's chunks, in order, as pieces of one text.
std::vector<std::string_view> kill_pieces()
{
    std::vector<std::string_view> pieces;
    for (KillChunk *chunk = core_state.kill_head; chunk != nullptr; chunk = chunk->next)
        pieces.push_back(kill_chunk_text(chunk));
    return pieces;
}

}  // namespace

int yank(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if (core_state.kill_head == nullptr) return TRUE;
    std::vector<std::string_view> pieces = kill_pieces();
    while (n-- > 0)
        if (splice_pieces(pieces.data(), pieces.size()) != TRUE) return FALSE;
    return TRUE;
}
