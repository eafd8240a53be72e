// Remembering a window and coming back to it: save-window, restore-window.
#include "buffers/buffers_state.hpp"
#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "display/message.hpp"

// Keeps one window by address; restoring switches to it only while window_list still holds it.
int save_window(int f, int n)
{
    buffers_state.saved_window = current_window;
    return TRUE;
}

int restore_window(int f, int n)
{
    for (Window *w = window_list; w != nullptr; w = w->next) {
        // A null saved_window matches no window, so the loop runs out and the message appears.
        if (w == buffers_state.saved_window) {
            switch_window(w, false);
            return TRUE;
        }
    }
    message_write("(No such window exists)");
    return FALSE;
}
