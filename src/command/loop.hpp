// The command loop: the main loop, running keys, leaving the editor.
#pragma once

#include <chrono>
#include <csignal>

#include "core/line.hpp"     // in_view_mode, refuse_in_view_mode
#include "command/keys.hpp"  // typeahead_probe, the main loop's typeahead test

// emergency_mode, the terminal's "nobody is there" mode, is declared with
// the terminal; while it is set no key is read and questions answer no.
#include "display/terminal.hpp"

int execute_key(int c, int f, int n);
int refuse_restricted();

// Writes the text of every changed buffer to a rescue file (its own file is
// left as it is) and exits; the path taken after a hang-up,
// a termination signal or the end of the keyboard input. Never returns.
void emergency_exit(int signo);
// Leaves the editor: asks first when changed buffers exist and f is FALSE;
// returns only when the user says no (FALSE or ABORT).
int quit(int f, int n);
// Installs the SIGHUP and SIGTERM handler: it records the signal for the key
// reader (which calls on_hangup), and exits at once on a second signal.
// on_hangup runs the emergency save; it is the terminal's hang-up action.
void on_hangup();
void install_emergency_signals();
void emergency_signal(int signo);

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
