// Running the command line of a pipe or a filter, whose output goes to a
// file. Unlike system(), the wait for the child gives way to a hang-up or
// termination signal: the child is told to stop and the emergency save runs.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>

#include "command/interrupt.hpp"
#include "command/loop.hpp"
#include "display/terminal.hpp"
#include "shell/shell.hpp"

namespace {

constexpr long WAIT_STEP_NANOSECONDS = 10'000'000;  // 10 ms between looks at the child
constexpr int STOP_GRACE_STEPS = 30;                // 300 ms for it to end on SIGTERM

void pause_a_step()
{
    timespec step{0, WAIT_STEP_NANOSECONDS};
    nanosleep(&step, nullptr);  // a signal ends it early, which is what we want
}

// True once the child has ended (and is reaped).
bool child_ended(pid_t pid)
{
    int status;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno != EINTR);
}

// Asks the child to end, then makes it.
void stop_child(pid_t pid)
{
    kill(pid, SIGTERM);
    for (int i = 0; i < STOP_GRACE_STEPS; ++i) {
        if (child_ended(pid)) return;
        pause_a_step();
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Interrupt and quit from the keyboard go to the child, as under system().
struct KeyboardSignalsIgnored {
    struct sigaction saved_interrupt {}, saved_quit {};
    KeyboardSignalsIgnored()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGINT, &ignore, &saved_interrupt);
        sigaction(SIGQUIT, &ignore, &saved_quit);
    }
    ~KeyboardSignalsIgnored() { restore(); }
    void restore() const
    {
        sigaction(SIGINT, &saved_interrupt, nullptr);
        sigaction(SIGQUIT, &saved_quit, nullptr);
    }
};

}  // namespace

void run_filter_line(const std::string &line)
{
    fflush(stdout);
    bool hung_up = false;
    {
        KeyboardSignalsIgnored ignored;
        pid_t pid = fork();
        if (pid == 0) {
            ignored.restore();
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char *>(nullptr));
            _exit(127);
        }
        while (pid > 0 && !child_ended(pid)) {
            if (hangup_pending && !emergency_mode) {
                stop_child(pid);
                hung_up = true;
                break;
            }
            pause_a_step();
        }
    }
    fflush(stdout);
    if (hung_up) act_on_interruption(Interruption::hang_up);
}
