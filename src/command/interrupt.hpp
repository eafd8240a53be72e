// Interruption points of long work: reading and writing files, searching
// and replacing, refilling, region commands, filters and macros.
#pragma once

#include "command/command_state.hpp"
#include "display/terminal.hpp"

enum class Interruption { none, hang_up, abort_key };

// The look of pending_interruption past its first test, out of line.
Interruption look_for_interruption();

// The cheap look, made in the loops of long work: a hang-up or termination
// signal that has arrived, or (looked for only every few milliseconds, as it
// costs a system call) the abort key typed ahead, which it takes from the
// keyboard with the keys typed before it. Nothing is acted on. During the
// emergency save nothing interrupts. Most calls only read the signal flag
// and count down to the next look at the clock.
inline Interruption pending_interruption()
{
    if (hangup_pending == 0 && --command_state.calls_before_clock_look != 0) return Interruption::none;
    return look_for_interruption();
}

// Acts on what pending_interruption found: a hang-up runs the emergency
// save, which ends the program; the abort key rings the bell and writes
// "(Aborted)".
void act_on_interruption(Interruption what);

// Both in one, for work that can stop wherever it looks: true when the
// caller is to stop with ABORT (it never returns after a hang-up).
inline bool interrupted()
{
    Interruption what = pending_interruption();
    if (what == Interruption::none) return false;
    act_on_interruption(what);
    return true;
}

// How it looks for the abort key, and how often, are in command_state
// (abort_key_probe, abort_look_nanoseconds); tests replace them.
