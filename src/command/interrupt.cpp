// Interruption points of long work. The signal flag is read on every call;
// the terminal, which costs a system call, only when the counter and then
// the clock say enough time has passed.
#include "command/interrupt.hpp"

#include <ctime>

#include "command/command_state.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/terminal.hpp"

namespace {

bool take_typed_abort() { return take_waiting_key(key_to_char(abort_key)) == TRUE; }

long long now_nanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The countdown has run out: true when it is time to look at the keyboard
// again.
bool key_look_due()
{
    static long long last_look = 0;
    command_state.calls_before_clock_look = CALLS_PER_CLOCK_LOOK;
    long long now = now_nanoseconds();
    if (now - last_look < command_state.abort_look_nanoseconds) return false;
    last_look = now;
    return true;
}

}  // namespace


Interruption look_for_interruption()
{
    if (emergency_mode) return Interruption::none;
    if (hangup_pending) return Interruption::hang_up;
    // Here with no signal only when the countdown has run out.
    bool (*probe)() = command_state.abort_key_probe != nullptr ? command_state.abort_key_probe : take_typed_abort;
    if (key_look_due() && probe()) return Interruption::abort_key;
    return Interruption::none;
}

void act_on_interruption(Interruption what)
{
    if (what == Interruption::hang_up) handle_pending_signals();  // the emergency save
    if (what != Interruption::abort_key) return;
    term.beep();
    message_write("(Aborted)");
}
