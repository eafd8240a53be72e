// trim-line: drops the blanks at the end of lines.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit/tabs.hpp"

namespace {

// Keeps every window's point and mark on `line` within its new length.
void clamp_positions(const Line *line)
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        if (w->dot_line == line && w->dot_offset > line->used) w->dot_offset = line->used;
        if (w->mark_line == line && w->mark_offset > line->used) w->mark_offset = line->used;
    }
}

int trim_one_line()
{
    Line *line = current_window->dot_line;
    int32_t keep = line->used;
    while (keep > current_window->dot_offset && (line->text[keep - 1] == ' ' || line->text[keep - 1] == '\t'))
        --keep;
    line->used = keep;
    clamp_positions(line);
    return TRUE;
}

}  // namespace

int trim_line(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    return for_each_line(n, trim_one_line);
}
