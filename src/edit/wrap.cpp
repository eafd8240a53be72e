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

// A word that reaches back to offset 0 has no blank to break at: it stays,
// and the line is split where the typing is (at its end when the command
// began at the start of the next line), so text after point moves down and
// point keeps its place in front of it.
int break_without_blank(const Line *start_line, int32_t start_offset)
{
    Window *w = current_window;
    w->dot_offset = w->dot_line == start_line ? start_offset : w->dot_line->used;
    return split_line();
}

}  // namespace

int wrap_word(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    const Line *start_line = current_window->dot_line;
    const int32_t start_offset = current_window->dot_offset;
    if (!step_back()) return FALSE;
    int32_t count = 0;
    while (!point_on_blank()) {
        ++count;
        // Never look for the blank on an earlier line.
        if (current_window->dot_offset == 0) return break_without_blank(start_line, start_offset);
        if (!step_back()) return FALSE;
        if (current_window->dot_offset == 0) return break_without_blank(start_line, start_offset);
    }
    if (delete_chars(1, FALSE) != TRUE || split_line() != TRUE) return FALSE;
    while (count-- > 0)
        if (!step_forward()) return FALSE;
    return TRUE;
}
