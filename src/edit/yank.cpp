// yank: the kill buffer's text inserted at point, n times.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"

namespace {

// Inserts the kill buffer's text once at point (its line ends as line
// breaks); FALSE when a primitive fails.
int insert_kill_buffer()
{
    for (KillChunk *chunk = kill_head; chunk != nullptr; chunk = chunk->next) {
        int count = chunk->next != nullptr ? KILL_CHUNK_SIZE : kill_used;
        for (int i = 0; i < count;) {
            if (chunk->text[i] == '\n') {
                if (split_line() != TRUE) return FALSE;
                ++i;
                continue;
            }
            int run = 1;  // the bytes up to the next line end go in at once
            while (i + run < count && chunk->text[i + run] != '\n') ++run;
            if (insert_bytes(chunk->text + i, run) != TRUE) return FALSE;
            i += run;
        }
    }
    return TRUE;
}

}  // namespace

int yank(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if (kill_head == nullptr) return TRUE;
    while (n-- > 0)
        if (!insert_kill_buffer()) return FALSE;
    return TRUE;
}
