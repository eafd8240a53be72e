// Subprocess commands: the terminal is handed to a child and taken back.
#pragma once

#include <string>

void resume_handler(int signo);
// The terminal's resume action: resume_handler after SIGCONT.
void on_resume();

// A private temporary file for a child's input or output: created with
// mkstemp (mode 0600) in $TMPDIR, or in /tmp when that name would not fit a
// file-name field or the file cannot be made there; removed when the object
// goes away.
struct TempFile {
    std::string path;  // empty when the file could not be made
    TempFile();
    ~TempFile();
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    bool ok() const { return !path.empty(); }
};

// `text` quoted for the shell, so that it stays one word whatever it holds.
std::string shell_quote(const std::string &text);

// The command line typed by the user as one group for the shell
// ("{ line\n}"), so that a redirection added after it applies to the whole
// line: every command of a pipeline or list, as the shell would run it. The
// line break ends a comment or a trailing '&' of the line before the group
// closes.
std::string shell_group(const std::string &line);

// Gives the terminal back around a child: runs `line` through the shell and
// flushes standard output.
void run_shell_line(const std::string &line);
// run_shell_line for a pipe or filter: a hang-up or termination signal
// during the child's run stops the child and runs the emergency save.
void run_filter_line(const std::string &line);

// Writes "(End)" and waits for a carriage return or a space.
void wait_for_end_key();

// How the editor takes the terminal back after a child.
struct ChildRun {
    bool wait_for_end = false;  // "(End)", then a Return or a space, before the editor's screen
    bool redraw_now = false;    // redraw at once, so that what follows is not wiped by a later full redraw
    unsigned pause_seconds = 0; // wait this long after the child before taking the terminal
    bool interruptible = false; // a hang-up or terminate stops the child at once (pipes and filters)
};

// Gives the terminal up: the output flushed, the settings the editor found
// restored (the cursor goes to the last row).
void leave_terminal();
// Takes the terminal again: raw mode and the size it now has, the windows
// fitted to it, the editor's own screen, and a whole redraw (now, or at the
// next update).
void take_terminal_back(const ChildRun &how);
// Leaves the terminal, runs `line` through the shell, and takes it back.
void run_with_terminal(const std::string &line, const ChildRun &how);

// The terminal may have changed size while a child had it: fits the windows
// to the size that `open` found, as a size change would, and has the next
// update redraw everything.
void fit_windows_to_terminal();
