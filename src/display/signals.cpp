// Asynchronous signals. Each handler only records its signal; the key reader
// calls handle_pending_signals, which acts on them at a safe point.
#include <csignal>

#include "display/display_state.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "display/tty.hpp"

volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t hangup_pending = 0;
volatile sig_atomic_t resume_pending = 0;
void (*hangup_action)() = [] {};
void (*resume_action)() = [] { update(TRUE); };

namespace {

bool hanging_up = false;  // the hang-up action has begun

// Without SA_RESTART, so that a blocked key read returns to act on the signal.
void install(int signo, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signo, &action, nullptr);
}

void apply_new_size()
{
    int width = 0, height = 0;
    get_screen_size(&width, &height);
    if (width == 0 || height == 0) return;
    if (height - 1 != term.last_row || width != term.columns) new_screen_size(height, width);
}

}  // namespace

void size_signal(int) { resize_pending = 1; }
void hangup_signal(int) { hangup_pending = 1; }
void resume_signal(int) { resume_pending = 1; }

void install_size_signal() { install(SIGWINCH, size_signal); }

void install_hangup_signals()
{
    install(SIGHUP, hangup_signal);
    install(SIGTERM, hangup_signal);
}

void install_resume_signal()
{
    signal(SIGTSTP, SIG_DFL);
    install(SIGCONT, resume_signal);
}

bool hangup_started() { return hanging_up; }

void begin_hangup()
{
    if (hanging_up) return;
    hanging_up = true;
    hangup_action();
    fatal_exit(1);
}

// A resume or a size change redraws the whole screen while the editor waits
// for a key. What the message line showed (a question, a reply being typed,
// a message) is painted again, and the cursor goes back to where it was: on
// the message line after the reply, or at point.
void redraw_keeping_message_line(void (*redraw)())
{
    bool on_message_line = display_state.physical_row == term.last_row;
    MessageLineText kept = message_line_text();
    redraw();
    if (kept.length == 0) return;
    repaint_message_line(kept);
    if (!on_message_line) move_cursor(display_state.cursor_row, display_state.cursor_column - display_state.left_bound);
    term.flush();
}

void handle_pending_signals()
{
    if (hangup_pending) {
        hangup_pending = 0;
        begin_hangup();
    }
    if (resume_pending) {
        resume_pending = 0;
        redraw_keeping_message_line(resume_action);
    }
    if (resize_pending && !display_state.resize_held) {
        resize_pending = 0;
        redraw_keeping_message_line(apply_new_size);
    }
}
