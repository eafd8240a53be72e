// i-shell, suspend-velmo, and taking the terminal back after either.
#include <csignal>
#include <cstdlib>
#include <unistd.h>

#include "buffers/window.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "shell/shell.hpp"

namespace {

std::string interactive_shell()
{
    const char *shell = getenv("SHELL");
    return shell != nullptr && shell[0] != '\0' ? shell : "exec /bin/sh";
}

}  // namespace

int i_shell(int f, int n)
{
    if (restricted) return refuse_restricted();
    move_cursor(term.last_row, 0);
    run_with_terminal(interactive_shell(), ChildRun{.pause_seconds = 2});
    return TRUE;
}

int suspend_velmo(int f, int n)
{
    screen_tidy();
    int sent = kill(0, SIGTSTP);
    // The process stops inside kill() and goes on here once continued. When
    // nothing could stop it (a process group without job control discards
    // the signal) it goes on at once; either way the terminal is taken back.
    resume_pending = 0;
    resume_handler(SIGCONT);
    return sent == 0 ? TRUE : FALSE;
}

// Takes the terminal again as start-up did: the keyboard too, so that a
// terminal with a separate editing screen shows that screen again.
void resume_handler(int)
{
    term.close();  // harmless when already closed; restores the saved settings
    current_window->flags |= WINDOW_HARD;
    take_terminal_back(ChildRun{.redraw_now = true});
}

void on_resume() { resume_handler(SIGCONT); }

namespace {

// A continue seen by the key reader takes the terminal back.
const bool resume_action_registered = [] {
    resume_action = on_resume;
    return true;
}();

}  // namespace
