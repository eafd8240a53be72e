// goto-line, beginning-of-file and end-of-file.
#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "edit/motion.hpp"

int goto_line(int f, int n)
{
    if (!f) {
        char answer[TEXT_SIZE];
        int status = reply("Line to GOTO: ", answer, TEXT_SIZE);
        if (status != TRUE) {
            message_write("(Aborted)");
            return status;
        }
        n = velmo::atoi(answer);
    }
    // Lines are numbered from 1, so zero and negative numbers are refused before point moves.
    if (n <= 0) return FALSE;
    current_window->dot_line = current_buffer->header->next;
    current_window->dot_offset = 0;
    return next_line(f, n - 1);
}

int beginning_of_file(int f, int n)
{
    current_window->dot_line = current_buffer->header->next;
    current_window->dot_offset = 0;
    current_window->flags |= WINDOW_HARD;
    return TRUE;
}

int end_of_file(int f, int n)
{
    // The header line follows the last line of text, so it serves as the end-of-buffer position.
    current_window->dot_line = current_buffer->header;
    current_window->dot_offset = 0;
    current_window->flags |= WINDOW_HARD;
    return TRUE;
}
