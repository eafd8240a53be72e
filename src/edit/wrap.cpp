// wrap-word: the hook that moves the word before point to a new line when
// typing passes the fill column.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/word.hpp"

namespace {

bool point_on_blank()
{
    int c = byte_at_point();
    return c == ' ' || c == '\t';
}

// A word that fills its line from offset 0 stays; a new empty line follows.
int break_after_whole_line()
{
    current_window->dot_offset = current_window->dot_line->used;
    return split_line();
}

}  // namespace

int wrap_word(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (!step_back()) return FALSE;
    int32_t count = 0;
    while (!point_on_blank()) {
        ++count;
        // Never look for the blank on an earlier line.
        if (current_window->dot_offset == 0) return break_after_whole_line();
        if (!step_back()) return FALSE;
        if (current_window->dot_offset == 0) return break_after_whole_line();
    }
    if (delete_chars(1, FALSE) != TRUE || split_line() != TRUE) return FALSE;
    while (count-- > 0)
        if (!step_forward()) return FALSE;
    return TRUE;
}
