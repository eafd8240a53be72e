// The command loop: start-up, the main loop, running keys, leaving the editor.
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

// ---- Start-up and the main loop --------------------------------------------

// Start-up, then the main loop; leaves only through quit.
[[noreturn]] void editor_main(int argc, char **argv);

// Command-line state of start-up.
struct StartupOptions {
    int view = 0;                  // files that follow open in VIEW mode
    int crypt = 0;                 // files that follow open in CRYPT mode with `key`
    char key[128] = "";            // the key given with -k, as typed (at most 127 bytes)
    int go_to = 0;                 // +N or -gN was given
    int go_to_line = 0;            // the line number of +N or -gN
    int search = 0;                // -s was given (the pattern is in search_pattern)
    int error_file = 0;            // -a was given: run "error.cmd"
    int startup_file_run = 0;      // a start-up file (@file or "error.cmd") has run
    struct Buffer *first_file = nullptr;  // the buffer of the first file named
    int refused_files = 0;         // file arguments that could not get a buffer
};

// Creates the buffers "main" and "*List*" and the one window that shows
// "main"; FALSE when they cannot be allocated.
int create_first_window();

// Walks the arguments (argv[1] on), setting options and creating an unread
// buffer for every file name.
void process_arguments(int argc, char **argv, StartupOptions *options);
// Runs a start-up file found along the search path (home first); a file that
// is not found counts as run (TRUE). A file that others could have written is
// passed over (see find_startup_file) and a notice is shown after start-up.
int run_startup_file(const char *name);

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
