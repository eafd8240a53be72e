// Asynchronous signals. Each handler only records its signal; the key reader
// (tty.cpp) acts on them at a safe point.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "display/terminal.hpp"

volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t hangup_pending = 0;
volatile sig_atomic_t resume_pending = 0;

namespace {

// Each handler also writes a byte into this pipe, so that a wait for input
// that watches its reading end wakes for a signal that came at any moment,
// even just before the wait began. -1 until a handler is installed (or when
// no pipe could be made).
int wake_pipe[2] = {-1, -1};

void open_wake_pipe()
{
    if (wake_pipe[0] == -1 && pipe2(wake_pipe, O_NONBLOCK | O_CLOEXEC) == -1) wake_pipe[0] = wake_pipe[1] = -1;
}

void wake()
{
    if (wake_pipe[1] == -1) return;
    int saved = errno;
    (void)!write(wake_pipe[1], "", 1);  // a full pipe wakes the wait already
    errno = saved;
}

// Without SA_RESTART, so that a blocked key read returns to act on the signal.
void install(int signo, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    open_wake_pipe();
    sigaction(signo, &action, nullptr);
}

}  // namespace

void size_signal(int)
{
    resize_pending = 1;
    wake();
}

void hangup_signal(int)
{
    hangup_pending = 1;
    wake();
}

void resume_signal(int)
{
    resume_pending = 1;
    wake();
}

int signal_wake_fd() { return wake_pipe[0]; }

void drain_signal_wakes()
{
    char bytes[64];
    while (wake_pipe[0] != -1 && read(wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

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
