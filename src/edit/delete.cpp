// delete-next-character, delete-previous-character and delete-blank-lines.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

int delete_next_character(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return delete_previous_character(f, negate_count(n));
    // The deleted text is killed only when f is set, and kill_start has to run before the deletion
    // that adds to the kill buffer.
    if (f) kill_start();
    return delete_chars(bytes_of_next_characters(n), f ? TRUE : FALSE);
}

int delete_previous_character(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    if (n < 0) return delete_next_character(f, negate_count(n));
    // Point moves back first, and the same n characters are then deleted forward. If the buffer
    // starts too soon, nothing is deleted, but point stays where the move stopped.
    int status = backward_character(f, n);
    if (status != TRUE) return status;
    if (f) kill_start();
    return delete_chars(bytes_of_next_characters(n), f ? TRUE : FALSE);
}

int delete_blank_lines(int f, int n)
{
    if (in_view_mode()) return refuse_in_view_mode();
    const Line *header = current_buffer->header;
    // From inside a blank run, start climbs to the line above it, or to the buffer's first line.
    Line *start = current_window->dot_line;
    while (start->used == 0 && start->prev != header) start = start->prev;
    int32_t blank = 0;
    for (const Line *l = start->next; l != header && l->used == 0; l = l->next) ++blank;
    if (blank == 0) return TRUE;
    current_window->dot_line = start->next;
    current_window->dot_offset = 0;
    current_window->flags |= WINDOW_MOVE;
    // An empty line holds just its line end, so the number of lines is also the number of bytes: 3
    // blank lines take 3.
    return delete_chars(blank, FALSE);
}
