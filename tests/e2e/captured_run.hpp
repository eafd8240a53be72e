// Running a program to completion with its output captured: the editor with
// a pseudo-terminal as standard input (where it would find its terminal) and
// pipes for what it prints, and shell commands of the build (cmake, cpack,
// man) with their output.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct CapturedRunOptions {
    std::string binary;                                    // "" is the built editor
    std::vector<std::string> args;                         // command-line arguments
    std::vector<std::pair<std::string, std::string>> env;  // the whole environment besides PATH
    std::string dir;                                       // working directory ("" keeps the test's)
    bool output_to_tty = false;  // standard output goes to the terminal, not to a pipe
};

struct CapturedRun {
    int status = -1;          // exit code, 128 + signal when killed, -1 when it did not end in time
    std::string out;          // standard output (when it was a pipe)
    std::string err;          // standard error
    std::string tty_output;   // what reached the terminal
    bool tty_unchanged = false;  // the terminal's modes are as they were before the run
};

// Runs the program with the pseudo-terminal as its controlling terminal and
// standard input; bounded to a few seconds.
CapturedRun run_captured(const CapturedRunOptions &o);

// Runs a shell command; returns its exit status and puts standard output
// and standard error, interleaved, into *output.
int run_shell(const std::string &command, std::string *output);

// A fresh directory under the temporary directory, removed by the destructor.
struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

std::string read_whole_file(const std::string &path);  // "" when missing
