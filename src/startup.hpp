// Start-up: the top of the editor. It reads the command line, makes the
// first buffers and window, runs the start-up file, shows the first file and
// then hands over to the main loop.
#pragma once

#include "core/globals.hpp"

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
    Buffer *first_file = nullptr;  // the buffer of the first file named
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
