// Removing windows: delete-window, delete-other-windows and the helpers that
// detach a window from its buffer and free it.
#include <cstdlib>

#include "buffers/buffers_state.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"

void leave_window(Window *w)
{
    Buffer *b = w->buffer;
    if (--b->window_count > 0) return;
    b->dot_line = w->dot_line;
    b->dot_offset = w->dot_offset;
    b->mark_line = w->mark_line;
    b->mark_offset = w->mark_offset;
}

void free_window(Window *w)
{
    Window *before = window_before(w);
    if (before == nullptr)
        window_list = w->next;
    else
        before->next = w->next;
    leave_window(w);
    // A saved window that is gone can never be restored; forgetting it keeps
    // a later window at the same address from being taken for it.
    if (buffers_state.saved_window == w) buffers_state.saved_window = nullptr;
    free(w);
}

namespace {

// The window that takes the rows of `w` when it goes: the one below for the
// top window, else the one above. Null if the layout offers none.
Window *heir_of(const Window *w)
{
    for (Window *p = window_list; p != nullptr; p = p->next) {
        if (w->top_row == 0 ? p->top_row == w->rows + 1 : p->top_row + p->rows == w->top_row - 1) return p;
    }
    return nullptr;
}

}  // namespace

int delete_window(int f, int n)
{
    Window *w = current_window;
    if (window_list->next == nullptr) {
        message_write("Can not delete this window");
        return FALSE;
    }
    Window *heir = heir_of(w);
    if (heir == nullptr) return FALSE;
    if (w->top_row == 0) heir->top_row = 0;
    heir->rows += w->rows + 1;
    free_window(w);
    heir->flags |= WINDOW_HARD;
    switch_window(heir, true);
    return TRUE;
}

int delete_other_windows(int f, int n)
{
    Window *keep = current_window;
    while (window_list != keep) free_window(window_list);
    while (keep->next != nullptr) free_window(keep->next);
    keep->top_line = lines_back(keep->buffer, keep->top_line, keep->top_row);
    keep->top_row = 0;
    keep->rows = term.last_row - 1;
    keep->flags |= WINDOW_HARD | WINDOW_MODE;
    return TRUE;
}
