// Standard input in raw mode, key bytes, typeahead and the window size.
#include "display/tty.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <initializer_list>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "core/globals.hpp"
#include "display/display_state.hpp"
#include "display/terminal.hpp"

namespace {

termios saved_settings;    // the settings found when the terminal was opened
termios raw_settings;      // the settings while the editor runs
int keyboard_flags = -1;   // file-status flags of standard input as found; -1 before
bool raw = false;          // raw_settings are in force
int poll_mode = FALSE;     // standard input is non-blocking
// Keys read ahead (by typeahead and the abort check) and not yet handed
// out: a ring, oldest at ahead_first. When it is full, further keys stay
// with the terminal until these are taken, so no typed key is ever lost.
constexpr int AHEAD_SIZE = 4096;
unsigned char ahead[AHEAD_SIZE];
int ahead_first = 0;
int ahead_count = 0;

int ahead_at(int i) { return ahead[(ahead_first + i) % AHEAD_SIZE]; }

int take_oldest_ahead()
{
    int c = ahead[ahead_first];
    ahead_first = (ahead_first + 1) % AHEAD_SIZE;
    --ahead_count;
    return c;
}

// Drops the oldest `n` keys read ahead.
void drop_ahead(int n)
{
    ahead_first = (ahead_first + n) % AHEAD_SIZE;
    ahead_count -= n;
}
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
    const bool resize_due = resize_pending && !display_state.resize_held;
    if (!resize_due && !hangup_pending && !resume_pending) {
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
        // No input processing at all, flow control included: ^S and ^Q
        // are keys of the editor, not a pause of the output.
        raw_settings.c_iflag = 0;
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
    if (ahead_count > 0) return take_oldest_ahead();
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
        if (++hangup_reads > 64) fatal_exit(1);
        return 0x07;
    }
}

namespace {

void keep_ahead(int c)
{
    ahead[(ahead_first + ahead_count) % AHEAD_SIZE] = static_cast<unsigned char>(c);
    ++ahead_count;
}

// Reads one waiting key into the look-ahead without blocking; true when one
// was there and the look-ahead had room for it.
bool read_ahead()
{
    if (ahead_count == AHEAD_SIZE) return false;
    // A zero-time poll answers the common case, no key waiting, in one call
    // and leaves the file-status flags alone.
    pollfd p{STDIN_FILENO, POLLIN, 0};
    int ready = poll(&p, 1, 0);
    if (ready == 0) return false;
    if (!(ready == 1 && (p.revents & POLLIN)) || poll_mode) {
        if (!poll_mode) {
            if (keyboard_flags == -1 || fcntl(STDIN_FILENO, F_SETFL, keyboard_flags | O_NONBLOCK) == -1) return false;
            poll_mode = TRUE;
        }
    }
    int c = read_key_byte(STDIN_FILENO);
    if (c < 0) return false;
    keep_ahead(c);
    return true;
}

}  // namespace

int typeahead() { return ahead_count > 0 || read_ahead() ? TRUE : FALSE; }

int take_waiting_key(int wanted)
{
    while (read_ahead()) {
    }
    for (int i = ahead_count - 1; i >= 0; --i) {
        if (ahead_at(i) != wanted) continue;
        drop_ahead(i + 1);
        return TRUE;
    }
    return FALSE;
}

int pending_key() { return ahead_count > 0 ? ahead_at(0) : -1; }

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
