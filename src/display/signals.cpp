// Asynchronous signals. Each handler only records its signal, and ends a key
// read about to block; the key reader (tty.cpp) acts on them at a safe point.
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

#include "display/terminal.hpp"

volatile sig_atomic_t resize_pending = 0;
volatile sig_atomic_t hangup_pending = 0;
volatile sig_atomic_t resume_pending = 0;

volatile sig_atomic_t key_read_armed = 0;
volatile sig_atomic_t key_read_broken = 0;

namespace {

// The key reader arms key_read_armed just before it blocks in read(). A
// handler that finds it armed makes standard input non-blocking, so that a
// read that had not yet begun when the signal came returns at once instead
// of waiting for the next key; the reader then puts the flags back. A read
// already under way is interrupted by the signal itself.
void wake()
{
    if (!key_read_armed) return;
    key_read_armed = 0;
    int saved = errno;
    int flags = fcntl(STDIN_FILENO, F_GETFL);
    if (flags != -1 && fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) != -1) key_read_broken = 1;
    errno = saved;
}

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
