// yank: the kill buffer's text inserted at point, n times.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"

int yank(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return FALSE;
    if (kill_head == nullptr) return TRUE;
    while (n-- > 0)
        if (!insert_kill_buffer()) return FALSE;
    return TRUE;
}
