// Asynchronous signals. Each handler only records its signal; the key reader
// (tty.cpp) acts on them at a safe point.
#include <csignal>

#include "display/terminal.hpp"

volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t hangup_pending = 0;
volatile sig_atomic_t resume_pending = 0;

namespace {

// Without SA_RESTART, so that a blocked key read returns to act on the signal.
void install(int signo, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(signo, &action, nullptr);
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
