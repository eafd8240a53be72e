// Subprocess commands: the terminal is handed to a child and taken back.
#pragma once

#include <string>

void resume_handler(int signo);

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

// Gives the terminal back around a child: runs `line` through the shell and
// flushes standard output.
void run_shell_line(const std::string &line);
// run_shell_line for a pipe or filter: a hang-up or termination signal
// during the child's run stops the child and runs the emergency save.
void run_filter_line(const std::string &line);

// Writes "(End)" and waits for a carriage return or a space.
void wait_for_end_key();

// The terminal may have changed size while a child had it: fits the windows
// to the size that `open` found, as a size change would, and has the next
// update redraw everything.
void fit_windows_to_terminal();
