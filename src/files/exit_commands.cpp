// Leaving the editor: exit-velmo, quick-exit and the emergency save.
#include "files/exit_commands.hpp"

#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "command/prompt.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "files/file_commands.hpp"
#include "files/lock.hpp"
#include "files/rescue_file.hpp"

namespace {

// A buffer that quick-exit writes out: changed, a
// file buffer, and holding its whole file.
bool wants_saving(const Buffer *b)
{
    return (b->flags & (BUFFER_INVISIBLE | BUFFER_CHANGED | BUFFER_TRUNCATED)) == BUFFER_CHANGED;
}

// Saves buffer b as if it were current; the current buffer is put back.
int save_buffer(Buffer *b, int f, int n)
{
    Buffer *former = current_buffer;
    current_buffer = b;
    message_write("(Saving %s)", b->file_name);
    int status = save_file(f, n);
    current_buffer = former;
    return status;
}

[[noreturn]] void leave(int status)
{
    if (emergency_mode) fatal_exit(status);  // the terminal may be gone: only its modes are restored
    screen_tidy();
    exit(status);
}

}  // namespace

int quit(int f, int n)
{
    if (!f && changed_buffers_exist()) {
        int answer = emergency_mode ? FALSE : ask_yes_no("Modified buffers exist. Leave anyway");
        if (answer != TRUE) {
            message_write("");
            return answer;
        }
    }
    if (release_locks() != TRUE) {
        term.put_char('\n');
        term.put_char('\r');
        fatal_exit(1);
    }
    leave(f ? n : 0);
}

int exit_velmo(int f, int n)
{
    return quit(f, n);
}

int quick_exit(int f, int n)
{
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) {
        if (!wants_saving(b)) continue;
        int status = save_buffer(b, f, n);
        if (status != TRUE) return status;
    }
    quit(f, n);
    return TRUE;
}

// Nobody is there to ask whether the changes are wanted, so no buffer is
// written over its file: the text of every changed buffer goes to a rescue
// file of its own (see rescue_buffer) and the files stay as they were. The
// exit status is 1 when the text of a changed buffer could not be written
// anywhere.
void emergency_exit(int signo)
{
    if (emergency_mode) return;
    emergency_mode = 1;  // from now on nothing reaches the terminal
    int status = 0;
    for (Buffer *b = buffer_list; b != nullptr; b = b->next)
        if ((b->flags & (BUFFER_CHANGED | BUFFER_INVISIBLE)) == BUFFER_CHANGED && !rescue_buffer(b)) status = 1;
    quit(TRUE, status);
    fatal_exit(1);
}

void on_hangup()
{
    emergency_exit(SIGHUP);
}

namespace {

// A hang-up seen by the key reader runs the emergency save.
const bool hangup_action_registered = [] {
    hangup_action = on_hangup;
    return true;
}();

}  // namespace

// Records the signal for the key reader, which then runs the emergency
// save. A termination signal while that save runs ends the process at once.
// A further hang-up does not: when a terminal closes, the kernel and the
// shell each send one, and the second must not cut the save short (the save
// reads no keys and draws nothing, so it always finishes).
void emergency_signal(int signo)
{
    if (emergency_mode) {
        if (signo == SIGHUP) return;
        _exit(1);
    }
    hangup_pending = 1;
}

void install_emergency_signals()
{
    struct sigaction action {};
    action.sa_handler = emergency_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked key read returns to act on it
    sigaction(SIGHUP, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
