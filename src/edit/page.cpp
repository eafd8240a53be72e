// next-page and previous-page: the window's top line and point move together.
#include "command/commands.hpp"
#include "display/terminal.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"

namespace {

// Lines that one page moves without an argument.
int default_page_distance()
{
    long long rows = current_window->rows;  // $overlap may hold any number
    long long distance;
    if (term.scroll != nullptr)
        distance = edit_state.page_overlap == 0 ? rows / 3 * 2 : rows - edit_state.page_overlap;
    else
        distance = rows - 2;
    if (distance <= 0) return 1;
    return distance > 2147483647 ? 2147483647 : static_cast<int>(distance);
}

// Lines for an argument of n whole screens (n >= 0), kept within an int.
long long page_distance(int f, int n)
{
    if (!f) return default_page_distance();
    return static_cast<long long>(n) * current_window->rows;
}

void show_from(Line *line, int flags)
{
    Window *w = current_window;
    w->top_line = line;
    w->dot_line = line;
    w->dot_offset = 0;
    w->flags |= flags;
}

}  // namespace

int next_page(int f, int n)
{
    if (f && n < 0) return previous_page(f, negate_count(n));
    const Line *header = current_buffer->header;
    Line *line = current_window->top_line;
    for (long long distance = page_distance(f, n); distance > 0 && line != header; --distance)
        line = line->next;
    show_from(line, WINDOW_HARD | WINDOW_KILLS);
    return TRUE;
}

int previous_page(int f, int n)
{
    if (f && n < 0) return next_page(f, negate_count(n));
    const Line *header = current_buffer->header;
    Line *line = current_window->top_line;
    for (long long distance = page_distance(f, n); distance > 0 && line->prev != header; --distance)
        line = line->prev;
    show_from(line, WINDOW_HARD | WINDOW_INSERTS);
    return TRUE;
}
