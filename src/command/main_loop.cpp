// The main loop: read a command key, collect a numeric argument, run the key.
#include <chrono>
#include <climits>

#include "command/command_state.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// value * 10 + digit, or value itself when that would not fit in an int.
int append_digit(int value, int c)
{
    int digit = c - '0';
    if (value > (INT_MAX - digit) / 10) return value;
    return value * 10 + digit;
}

// Typeahead is the terminal's; while a macro plays or records, the keys come
// from or go into the store.
bool keys_waiting()
{
    return command_state.keyboard_macro_state == MACRO_STOP && command_state.typeahead_probe();
}

using Clock = std::chrono::steady_clock;
Clock::time_point last_redraw{};  // when the screen was last brought up to date

// The screen is brought up to date before a key is read unless more keys are
// already waiting; a long burst still redraws every REDRAW_INTERVAL so that
// it shows progress. A whole-screen redraw is never put off: it clears the
// message line, which the next command may write to.
void redraw_unless_keys_wait()
{
    Clock::time_point now = Clock::now();
    if (keys_waiting() && !screen_garbage && now - last_redraw < REDRAW_INTERVAL) return;
    update(FALSE);
    last_redraw = now;
}

// META digits: M-1 2 is 12, M-- 5 is -5. A '-' that ends them is the command key.
void read_meta_digits(int *c, int *n)
{
    int value = 0;
    int sign = 1;
    for (;;) {
        if (*c == '-') {
            if (sign == -1 || value != 0) break;
            sign = -1;
        } else {
            value = append_digit(value, *c);
        }
        if (value == 0 && sign == -1)
            message_write("Arg:");
        else
            message_write("Arg: %d", value * sign);
        *c = get_command_key();
        if (!is_digit(*c) && *c != '-') break;
    }
    *n = value * sign;
}

// 4 * n, or 1 when the product does not fit in an int.
int times_four(int n)
{
    long long product = 4LL * n;
    return (product > INT_MAX || product < INT_MIN) ? 1 : static_cast<int>(product);
}

// The universal argument: ^U is 4, each further ^U multiplies by 4, digits
// replace the 4, and a '-' right after ^U makes the argument negative.
void read_universal_argument(int *c, int *n)
{
    int value = 4;
    int state = 0;  // 0: no digit yet, 1: digits typed, -1: a '-' was typed
    message_write("Arg: 4");
    for (;;) {
        *c = get_command_key();
        if (!is_digit(*c) && *c != repeat_key && *c != '-') break;
        if (*c == repeat_key) {
            value = times_four(value);
        } else if (*c == '-') {
            if (state != 0) break;
            value = 0;
            state = -1;
        } else {
            if (state == 0) {
                value = 0;
                state = 1;
            }
            value = append_digit(value, *c);
        }
        message_write("Arg: %d", state != -1 ? value : (value != 0 ? -value : -1));
    }
    if (state == -1) value = value == 0 ? -1 : -value;
    *n = value;
}

}  // namespace

void read_numeric_argument(int *c, int *f, int *n)
{
    *f = FALSE;
    *n = 1;
    int plain = *c & ~KEY_META;
    if ((*c & KEY_META) && (is_digit(plain) || plain == '-')) {
        *f = TRUE;
        *c = plain;
        read_meta_digits(c, n);
    }
    if (*c == repeat_key) {
        *f = TRUE;
        read_universal_argument(c, n);
    }
}

int read_command_key()
{
    redraw_unless_keys_wait();
    return get_command_key();
}

void main_loop_pass()
{
    int saved_flags = last_flags;
    run_hook(HOOK_COMMAND);
    last_flags = saved_flags;

    int c = read_command_key();
    if (message_present) {
        message_erase();
        redraw_unless_keys_wait();
    }
    int f, n;
    read_numeric_argument(&c, &f, &n);
    undo_begin_step();  // the command, with its argument, is one step of the history
    execute_key(c, f, n);
    undo_end_step();
    if (command_state.keyboard_macro_state != MACRO_PLAY) end_playback_step();
}
