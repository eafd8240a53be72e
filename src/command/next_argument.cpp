// Replies from the keyboard. The command-line interpreter supplies the full
// version, which answers from the executing command line in command_line_mode.
#include "command/prompt.hpp"

__attribute__((weak)) int next_argument(const char *prompt, char *buffer, int size, int terminator)
{
    return get_string(prompt, buffer, size, terminator);
}
