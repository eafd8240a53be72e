// Reading keys: the termcap terminal's get_char, which waits for a key byte
// and acts on recorded signals at this safe point, the keys read ahead and
// the typeahead test.
#include "display/tty.hpp"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <poll.h>
#include <unistd.h>

#include "core/globals.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"
#include "display/raw_mode.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

// Keys read ahead (by typeahead and the abort check) and not yet handed
// out: a ring, oldest at ahead_first. When it is full, further keys stay
// with the terminal until these are taken, so no typed key is ever lost.
constexpr int AHEAD_SIZE = 4096;
unsigned char ahead[AHEAD_SIZE];
int ahead_first = 0;
int ahead_count = 0;
// The last read from the terminal asked for two bytes and got one, so no
// other key was waiting then: the next typeahead_seen need not ask again.
bool read_found_no_more = false;

int ahead_at(int i) { return ahead[(ahead_first + i) % AHEAD_SIZE]; }

void keep_ahead(int c)
{
    ahead[(ahead_first + ahead_count) % AHEAD_SIZE] = static_cast<unsigned char>(c);
    ++ahead_count;
    read_found_no_more = false;
}

// True when a recorded signal waits to be acted on.
bool signal_events_due()
{
    return (resize_pending && !display_state.resize_held) || hangup_pending || resume_pending;
}

// A blocking read of standard input that every signal ends: one that comes
// during the read interrupts it (the handlers are installed without
// SA_RESTART), and one that comes after the look at the records but before
// the read has begun finds the read armed and makes it return at once (see
// key_read_armed). So a key costs one system call to wait for and read.
ssize_t read_unless_signalled(unsigned char *buffer, size_t size)
{
    key_read_armed = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    ssize_t n = -1;
    errno = EINTR;
    if (!signal_events_due()) n = read(STDIN_FILENO, buffer, size);
    key_read_armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (key_read_broken) {
        int saved = errno;
        key_read_broken = 0;
        restore_keyboard_blocking();
        errno = saved;
    }
    return n;
}

// A key byte, and a second one when it is already there, kept ahead: a read
// of two that brings one also says that no other key waits, which spares
// the typeahead test after most keys its own system call.
int read_key_bytes()
{
    unsigned char c[2];
    ssize_t n = read_unless_signalled(c, ahead_count < AHEAD_SIZE ? 2 : 1);
    read_found_no_more = n == 1;
    if (n == 2) keep_ahead(c[1]);
    if (n >= 1) return c[0];
    if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) return KEY_READ_AGAIN;
    return KEY_READ_END;
}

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

}  // namespace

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
    if (!set_keyboard_nonblocking(false)) return 0;
    for (;;) {
        int c = read_key_bytes();
        handle_pending_signals();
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
    if (!(ready == 1 && (p.revents & POLLIN)) || keyboard_nonblocking()) {
        if (!set_keyboard_nonblocking(true)) return false;
    }
    int c = read_key_byte(STDIN_FILENO);
    if (c < 0) return false;
    keep_ahead(c);
    return true;
}

}  // namespace

int typeahead()
{
    read_found_no_more = false;
    return ahead_count > 0 || read_ahead() ? TRUE : FALSE;
}

int typeahead_seen()
{
    if (ahead_count > 0) return TRUE;
    if (read_found_no_more) {
        read_found_no_more = false;
        return FALSE;
    }
    return read_ahead() ? TRUE : FALSE;
}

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


// ---- Acting on recorded signals ---------------------------------------------

void (*hangup_action)() = [] {};
void (*resume_action)() = [] { update(TRUE); };

namespace {

bool hanging_up = false;  // the hang-up action has begun

void apply_new_size()
{
    int width = 0, height = 0;
    get_screen_size(&width, &height);
    if (width == 0 || height == 0) return;
    if (height - 1 != term.last_row || width != term.columns) new_screen_size(height, width);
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

}  // namespace

bool hangup_started() { return hanging_up; }

void begin_hangup()
{
    if (hanging_up) return;
    hanging_up = true;
    hangup_action();
    fatal_exit(1);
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
