// Line motion, which keeps the goal column through a run of line motions,
// and the two ends of the line.
#include "command/commands.hpp"
#include "edit/motion.hpp"

namespace {

// Starts or continues a run of line motions.
void take_goal_column()
{
    if ((last_flags & CMDFLAG_GOAL) == 0) goal_column = current_column(FALSE);
    this_flags |= CMDFLAG_GOAL;
}

void land_on(Line *line)
{
    current_window->dot_line = line;
    current_window->dot_offset = goal_offset(line);
    current_window->flags |= WINDOW_MOVE;
}

}  // namespace

int next_line(int f, int n)
{
    if (n < 0) return previous_line(f, negate_count(n));
    const Line *header = current_buffer->header;
    Line *line = current_window->dot_line;
    if (line == header) return FALSE;
    take_goal_column();
    while (n-- > 0 && line != header) line = line->next;
    land_on(line);
    return TRUE;
}

int previous_line(int f, int n)
{
    if (n < 0) return next_line(f, negate_count(n));
    const Line *header = current_buffer->header;
    Line *line = current_window->dot_line;
    if (line->prev == header) return FALSE;
    take_goal_column();
    while (n-- > 0 && line->prev != header) line = line->prev;
    land_on(line);
    return TRUE;
}

int beginning_of_line(int f, int n)
{
    current_window->dot_offset = 0;
    return TRUE;
}

int end_of_line(int f, int n)
{
    current_window->dot_offset = current_window->dot_line->used;
    return TRUE;
}
