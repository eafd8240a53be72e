// set-mark and exchange-point-and-mark.
#include "command/commands.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

// The mark is a line and offset held by the window, so two windows on one buffer can have
// different marks.
int set_mark(int f, int n)
{
    current_window->mark_line = current_window->dot_line;
    current_window->mark_offset = current_window->dot_offset;
    message_write("(Mark set)");
    return TRUE;
}

int exchange_point_and_mark(int f, int n)
{
    Window *w = current_window;
    if (w->mark_line == nullptr) {
        message_write("No mark in this window");
        return FALSE;
    }
    Line *line = w->dot_line;
    int32_t offset = w->dot_offset;
    w->dot_line = w->mark_line;
    w->dot_offset = w->mark_offset;
    w->mark_line = line;
    w->mark_offset = offset;
    // The old mark may be off screen, and update reframes only windows with a flag set; without
    // this one the window might not follow point.
    w->flags |= WINDOW_MOVE;
    return TRUE;
}
