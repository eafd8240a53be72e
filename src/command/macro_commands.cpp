// Keyboard macro commands, abort, and the do-nothing prefix commands.
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"

int begin_macro(int f, int n)
{
    if (command_state.keyboard_macro_state != MACRO_STOP) {
        message_write("%%Macro already active");
        return FALSE;
    }
    message_write("(Start macro)");
    command_state.keyboard_macro_next = command_state.keyboard_macro_end = command_state.keyboard_macro;
    command_state.keyboard_macro_state = MACRO_RECORD;
    return TRUE;
}

// Stops recording; during playback the recorded end-macro key does nothing.
int end_macro(int f, int n)
{
    if (command_state.keyboard_macro_state == MACRO_STOP) {
        message_write("%%Macro not active");
        return FALSE;
    }
    if (command_state.keyboard_macro_state == MACRO_RECORD) {
        message_write("(End macro)");
        command_state.keyboard_macro_state = MACRO_STOP;
    }
    return TRUE;
}

// Starts playback n times; the keys are replayed as the main loop reads them.
int execute_macro(int f, int n)
{
    if (command_state.keyboard_macro_state != MACRO_STOP) {
        message_write("%%Macro already active");
        return FALSE;
    }
    if (n <= 0) return TRUE;
    command_state.keyboard_macro_repeat = n;
    command_state.keyboard_macro_state = MACRO_PLAY;
    command_state.keyboard_macro_next = command_state.keyboard_macro;
    begin_playback_step();
    return TRUE;
}

// Ends any recording (keeping what was recorded) or playback.
int abort_command(int f, int n)
{
    term.beep();
    command_state.keyboard_macro_state = MACRO_STOP;
    end_playback_step();
    message_write("(Aborted)");
    return ABORT;
}

int meta_prefix(int f, int n) { return TRUE; }
int ctlx_prefix(int f, int n) { return TRUE; }
int universal_argument(int f, int n) { return TRUE; }
int nop(int f, int n) { return TRUE; }
