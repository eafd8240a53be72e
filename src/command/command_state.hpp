// The state of the command loop: the keyboard macro, the live binding table and
// the typeahead test.
#pragma once

#include "command/bindings.hpp"
#include "command/keys.hpp"
#include "display/terminal.hpp"

// Interruption points passed between two looks at the clock (and then,
// when long enough has passed, at the keyboard).
constexpr unsigned CALLS_PER_CLOCK_LOOK = 64;

// Each field starts at its start-up value.
struct CommandState {
    short keyboard_macro[MACRO_CELLS]{};    // raw characters as read from the terminal
    short *keyboard_macro_next = keyboard_macro;  // next cell to play or to record into
    short *keyboard_macro_end = keyboard_macro;  // one past the last recorded cell
    int keyboard_macro_state = MACRO_STOP;  // MACRO_STOP, MACRO_PLAY or MACRO_RECORD
    int keyboard_macro_repeat = 0;          // plays still to run, counting the current one
    KeyBinding bindings[BINDING_SLOTS]{};   // the live table; the first empty slot ends it
    int (*typeahead_probe)() = typeahead_seen;   // the main loop's typeahead test (tests replace it)
    bool (*abort_key_probe)() = nullptr;    // test seam: was the abort key typed ahead? null: ask the terminal
    long long abort_look_nanoseconds = 20'000'000;  // least time between two looks for it
    unsigned calls_before_clock_look = CALLS_PER_CLOCK_LOOK;  // interruption points left until the next
};
extern CommandState command_state;

// Puts the record above back to its start-up values (the default bindings, an
// empty keyboard macro) and forgets the keys handed back.
void reset_command_state();
