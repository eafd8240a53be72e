// The command loop: the main loop and running keys.
#pragma once

#include <chrono>
#include <csignal>

#include "core/line.hpp"     // in_view_mode, refuse_in_view_mode
#include "command/keys.hpp"  // typeahead_probe, the main loop's typeahead test

// emergency_mode, the terminal's "nobody is there" mode, is declared with
// the terminal; while it is set no key is read and questions answer no.
#include "display/terminal.hpp"

// Runs key c: its bound command, or, for a printable key bound to nothing,
// typed_character_action.
int execute_key(int c, int f, int n);
// What a printable key bound to nothing does with its numeric argument n:
// the editing commands register typing (edit/typing.cpp). Until then such a
// key is refused as unbound.
extern int (*typed_character_action)(int c, int n);
int refuse_restricted();

// Hook keys, executed by the program itself through the binding table.
constexpr int HOOK_COMMAND = 0xA43;  // M-FNC, top of every main-loop pass
constexpr int HOOK_WRAP = 0xA57;     // M-FNW, word wrap
constexpr int HOOK_READ = 0xA52;     // M-FNR, before a file is read
constexpr int HOOK_BUFFER = 0xA58;   // M-FNX, the current window or buffer changed
int run_hook(int key);               // execute_key(key, FALSE, 1)

// ---- The main loop ---------------------------------------------------------

// One pass of the main loop: read a command key, collect its numeric
// argument, run it. Every key read is run.
void main_loop_pass();
// The longest a burst of typed-ahead keys may keep the screen from being
// brought up to date.
constexpr std::chrono::milliseconds REDRAW_INTERVAL{100};
// Reads the command key of a pass. The screen is brought up to date first,
// unless more keys are already waiting (and the last update is recent).
int read_command_key();
// Collects a numeric argument (META digits or the universal argument) that
// starts with *c; leaves the command key in *c.
void read_numeric_argument(int *c, int *f, int *n);
