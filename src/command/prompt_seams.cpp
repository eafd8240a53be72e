// Stand-in for the command-line interpreter's argument reader, replaced when
// the macro language is linked in: without it no command line is executing.
#include "command/prompt.hpp"

__attribute__((weak)) int next_command_line_token(char *buffer, int size)
{
    if (size > 0) buffer[0] = '\0';
    return FALSE;
}
