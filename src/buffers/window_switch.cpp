// Moving between windows: next-window, previous-window and the helpers that
// walk the window list.
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"

void switch_window(Window *w, bool run_hooks)
{
    current_window = w;
    current_buffer = w->buffer;
    if (run_hooks) run_hook(HOOK_BUFFER);
    mark_mode_lines();
}

int count_windows()
{
    int count = 0;
    for (Window *w = window_list; w != nullptr; w = w->next) ++count;
    return count;
}

Window *window_before(Window *w)
{
    Window *before = nullptr;
    for (Window *p = window_list; p != nullptr && p != w; p = p->next) before = p;
    return before;
}

Window *last_window()
{
    Window *w = window_list;
    while (w != nullptr && w->next != nullptr) w = w->next;
    return w;
}

namespace {

// Window number n counted from 1 at the top; a negative n counts from the
// bottom (-1 is the last window). Null after the range message.
Window *numbered_window(int n)
{
    int count = count_windows();
    if (n < 0) n += count + 1;
    if (n <= 0 || n > count) {
        message_write("Window number out of range");
        return nullptr;
    }
    Window *w = window_list;
    while (--n > 0) w = w->next;
    return w;
}

}  // namespace

int next_window(int f, int n)
{
    Window *w;
    if (f) {
        w = numbered_window(n);
        if (w == nullptr) return FALSE;
    } else {
        w = current_window->next != nullptr ? current_window->next : window_list;
    }
    switch_window(w, true);
    return TRUE;
}

int previous_window(int f, int n)
{
    Window *w;
    if (f) {
        w = numbered_window(negate_count(n));
        if (w == nullptr) return FALSE;
    } else {
        w = window_before(current_window);
        if (w == nullptr) w = last_window();
    }
    switch_window(w, true);
    return TRUE;
}

int window_row_of_point()
{
    const Window *w = current_window;
    int row = 1;
    for (const Line *l = w->top_line; l != w->dot_line; l = l->next) ++row;
    return row;
}
