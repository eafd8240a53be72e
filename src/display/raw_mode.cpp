// The terminal device under standard input: raw mode, blocking or not, and
// the window size.
#include "display/raw_mode.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "display/terminal.hpp"

namespace {

termios saved_settings;   // the settings found when the terminal was opened
termios raw_settings;     // the settings while the editor runs
int keyboard_flags = -1;  // file-status flags of standard input as found; -1 before
bool raw = false;         // raw_settings are in force
bool poll_mode = false;   // standard input is non-blocking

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
    poll_mode = keyboard_flags != -1 && (keyboard_flags & O_NONBLOCK);
    install_resume_signal();
}

void leave_raw_mode()
{
    if (raw) apply_settings(saved_settings);
    raw = false;
    if (keyboard_flags != -1) fcntl(STDIN_FILENO, F_SETFL, keyboard_flags);
    poll_mode = false;
}

bool tty_is_raw() { return raw; }

bool keyboard_nonblocking() { return poll_mode; }

bool set_keyboard_nonblocking(bool on)
{
    if (poll_mode == on) return true;
    if (keyboard_flags == -1) return false;
    const int flags = on ? keyboard_flags | O_NONBLOCK : keyboard_flags & ~O_NONBLOCK;
    if (fcntl(STDIN_FILENO, F_SETFL, flags) == -1) return false;
    poll_mode = on;
    return true;
}

void restore_keyboard_blocking()
{
    if (keyboard_flags != -1) fcntl(STDIN_FILENO, F_SETFL, keyboard_flags & ~O_NONBLOCK);
    poll_mode = false;
}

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
