// kill-paragraph: whole paragraphs into the kill buffer.
#include "command/commands.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

namespace {

// Kills the line end after the paragraph and, when the paragraph was
// followed by an empty line, that line too. An indented line that starts the
// next paragraph keeps its blanks.
void kill_paragraph_break()
{
    if (delete_chars(1, TRUE) != TRUE) return;
    if (byte_at_point() == '\n') delete_chars(1, TRUE);
}

}  // namespace

int kill_paragraph(int f, int n)
{
    const int saved_last_flags = last_flags;
    int status = TRUE;
    // A negative count kills nothing, as 0 does; once the buffer is empty,
    // further passes could change nothing.
    for (; n > 0 && current_buffer->header->next != current_buffer->header; --n) {
        Window *w = current_window;
        next_paragraph(FALSE, 1);
        w->mark_line = w->dot_line;
        w->mark_offset = w->dot_offset;
        previous_paragraph(FALSE, 1);
        // The search for a first word ran to the end of the buffer: there
        // is no word left, and after this pass no later one finds more.
        const bool no_words = w->dot_line == current_buffer->header;
        w->dot_offset = 0;
        status = kill_region(FALSE, 1);
        if (status != TRUE) break;
        // All paragraphs of one command go into one kill, appended in order.
        last_flags |= CMDFLAG_KILL;
        kill_paragraph_break();
        if (no_words) break;
    }
    last_flags = saved_last_flags;
    return status;
}
