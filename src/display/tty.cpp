// Standard input in raw mode, key bytes, typeahead and the window size.
#include "display/tty.hpp"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/globals.hpp"
#include "display/terminal.hpp"

namespace {

termios saved_settings;    // the settings found when the terminal was opened
termios raw_settings;      // the settings while the editor runs
int keyboard_flags = -1;   // file-status flags of standard input as found; -1 before
bool raw = false;          // raw_settings are in force
int poll_mode = FALSE;     // standard input is non-blocking
int pending_valid = FALSE; // pending_byte holds a key read ahead by typeahead
unsigned char pending_byte = 0;
int hangup_reads = 0;      // reads at end of input while the hang-up action ran

// Blocks until standard input is readable or a signal has been recorded;
// true when there is input to read. The signals stay blocked from the check
// of the recorded events until the wait starts, so one that arrives in
// between still ends the wait; and the caller reads only when the wait saw
// input, since a read after a signal's wake-up could block with the next
// signal's event left waiting.
bool wait_for_input()
{
    sigset_t watched, old;
    sigemptyset(&watched);
    for (int signo : {SIGWINCH, SIGHUP, SIGTERM, SIGCONT}) sigaddset(&watched, signo);
    sigprocmask(SIG_BLOCK, &watched, &old);
    bool ready = false;
    if (!resize_pending && !hangup_pending && !resume_pending) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        int n = ppoll(&p, 1, nullptr, &old);
        ready = n > 0 || (n < 0 && errno != EINTR);  // a failed wait lets the read report it
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    return ready;
}

// Applies terminal settings once the pending output has drained; a signal
// that interrupts the wait does not leave the old settings in force.
void apply_settings(const termios &settings)
{
    while (tcsetattr(STDIN_FILENO, TCSADRAIN, &settings) == -1 && errno == EINTR) {
    }
}

}  // namespace

void enter_raw_mode()
{
    if (tcgetattr(STDIN_FILENO, &saved_settings) == 0) {
        raw_settings = saved_settings;
        raw_settings.c_iflag &= (IXON | IXANY | IXOFF);
        raw_settings.c_oflag = 0;
        raw_settings.c_lflag = 0;
        raw_settings.c_cc[VMIN] = 1;
        raw_settings.c_cc[VTIME] = 0;
        apply_settings(raw_settings);
        raw = true;
    }
    keyboard_flags = fcntl(STDIN_FILENO, F_GETFL);
    poll_mode = FALSE;
    install_resume_signal();
}

void leave_raw_mode()
{
    if (raw) apply_settings(saved_settings);
    raw = false;
    if (keyboard_flags != -1) fcntl(STDIN_FILENO, F_SETFL, keyboard_flags);
    poll_mode = FALSE;
}

bool tty_is_raw() { return raw; }

int read_key_byte(int fd)
{
    unsigned char c;
    ssize_t n = read(fd, &c, 1);
    if (n == 1) return c;
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return KEY_READ_AGAIN;
    return KEY_READ_END;
}

int tty_get_char()
{
    handle_pending_signals();
    if (pending_valid) {
        pending_valid = FALSE;
        return pending_byte;
    }
    if (poll_mode) {
        if (fcntl(STDIN_FILENO, F_SETFL, keyboard_flags) == -1) return 0;
        poll_mode = FALSE;
    }
    for (;;) {
        bool ready = wait_for_input();
        handle_pending_signals();
        if (!ready) continue;
        int c = read_key_byte(STDIN_FILENO);
        if (c >= 0) return c;
        if (c == KEY_READ_AGAIN) continue;
        // The terminal is gone: act as on a hang-up. While the hang-up action
        // runs, whatever it asks is answered with abort (control-G).
        if (!hangup_started()) begin_hangup();
        if (++hangup_reads > 64) terminal_die(1);
        return 0x07;
    }
}

int typeahead()
{
    if (pending_valid) return TRUE;
    // A zero-time poll answers the common case, no key waiting, in one call
    // and leaves the file-status flags alone; a byte it finds is read ahead.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready == 0) return FALSE;
    if (ready == 1 && (p.revents & POLLIN) && !poll_mode) {
        int c = read_key_byte(STDIN_FILENO);
        pending_valid = c >= 0;
        if (pending_valid) pending_byte = static_cast<unsigned char>(c);
        return pending_valid;
    }
    if (!poll_mode) {
        if (keyboard_flags == -1 || fcntl(STDIN_FILENO, F_SETFL, keyboard_flags | O_NONBLOCK) == -1) return FALSE;
        poll_mode = TRUE;
    }
    int c = read_key_byte(STDIN_FILENO);
    pending_valid = c >= 0;
    if (pending_valid) pending_byte = static_cast<unsigned char>(c);
    return pending_valid;
}

int pending_key() { return pending_valid ? pending_byte : -1; }

void get_screen_size(int *width, int *height)
{
    winsize size{};
    if (ioctl(STDIN_FILENO, TIOCGWINSZ, &size) == -1) {
        *width = *height = 0;
        return;
    }
    *width = size.ws_col > TERMINAL_MAX_COLUMNS ? TERMINAL_MAX_COLUMNS : size.ws_col;
    *height = size.ws_row > TERMINAL_MAX_ROWS ? TERMINAL_MAX_ROWS : size.ws_row;
}
