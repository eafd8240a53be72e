/*
 * Beeps, puts the refused command's name on the message line and returns FALSE.
 */
#include "command/unavailable.hpp"

#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"

int command_unavailable(const char *name)
{
    term.beep();
    message_write("%%Command not available: %s", name);
    return FALSE;
}
