// replace_current_line: the macro language's assignment to the current line.
#include "command/commands.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"

// The old line goes into the kill buffer with its line end. The new line is
// made empty in front of the text that followed and then filled, so that the
// last line of the buffer is replaced without leaving an extra empty line.
int replace_current_line(const char *s)
{
    current_window->dot_offset = 0;
    int status = kill_to_end_of_line(TRUE, 1);
    if (status != TRUE) return status;
    status = split_line();
    if (status != TRUE) return status;
    previous_line(TRUE, 1);
    status = insert_text(s);
    if (status != TRUE) return status;
    current_window->dot_offset = goal_offset(current_window->dot_line);
    return TRUE;
}
