// End-to-end sessions: the built editor runs in a pseudo-terminal of a chosen
// size, everything it writes is rendered by libvterm into a screen grid, and
// a test sends keys and asserts rows, the cursor and reverse video.
//
// Each session gets a fresh private directory that is the editor's HOME and
// working directory; it is removed when the session ends. The child gets a
// small clean environment: TERM=xterm, HOME, PATH, SHELL=/bin/sh, USER and
// LOGNAME from the test's own environment, and ASAN_OPTIONS=detect_leaks=0,
// then the entries of SessionOptions::env (which replace those of the same
// name), minus the names in SessionOptions::unset_env. Flow control (IXON,
// IXOFF, IXANY) is off on the pseudo-terminal unless SessionOptions::
// flow_control turns it on, as most terminals start.
//
// The editor runs in its own process group in the foreground of the
// terminal, under a small session-leader process of the harness, as under a
// job-control shell: so a stop signal (suspend-velmo) really stops it. Its
// pid() is the editor itself; wait_exit() reports the editor's exit status.
// Test a suspension with stopped()/wait_stopped(), not with waitpid (the
// editor is not the test's own child).
//
// The screen is an 8-bit Latin-1 terminal: a byte 0xA0 to 0xFF that the
// editor writes shows as that Latin-1 character, and row() returns text in
// UTF-8 (the byte 0xE9 reads back as "\u00e9").
//
// Every wait is bounded; a wait that times out returns false.
//
// Key notation (keys(), keys_one_by_one()):
//   ^X        the control character (X & 0x1F); ^? is DEL; ^^ is 0x1E
//   M-k       ESC followed by the key k (k is any key of this notation: M-x, M-^F, M-<SP>)
//   <CR> <LF> <ESC> <DEL> <TAB> <SP> <BS>   carriage return, line feed, escape,
//             DEL (0x7F), tab, space, backspace (0x08)
//   <UP> <DOWN> <RIGHT> <LEFT>   the cursor keys as xterm sends them (ESC [ A ...)
//   <LT>      a literal '<' (a '<' that does not start a name above is literal too)
//   anything else, spaces included, is sent as it is: keys("hello world") types
//   eleven characters, keys("^X^S") saves, keys("^U4x") types xxxx.
//
// Keys sent in one burst all run; the editor only skips redraws while more
// keys are waiting. keys_one_by_one() lets the screen settle after each key.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct VTerm;
struct VTermScreen;

struct SessionOptions {
    int rows = 24;
    int cols = 80;
    std::vector<std::string> args;                            // command-line arguments
    std::vector<std::pair<std::string, std::string>> env;     // extra or replaced variables
    std::vector<std::pair<std::string, std::string>> files;   // written into the private dir before start
    std::vector<std::string> unset_env;                       // variables removed from the environment
    std::string binary;                                       // the program to run; "" is the built editor
    bool flow_control = false;                                // IXON, IXOFF and IXANY on at start
    // Runs under a UTF-8 locale (LC_ALL=C.UTF-8) on a terminal that decodes
    // UTF-8; otherwise the terminal takes every byte as a Latin-1 character.
    bool utf8 = false;
};

// In a child process: runs `binary` (the built editor when empty) with the
// arguments and exactly the environment `env`; never returns.
[[noreturn]] void exec_editor_binary(const std::string &binary, const std::vector<std::string> &arguments,
                                     std::vector<std::string> env);

// The bytes that a key notation stands for.
std::string key_bytes(std::string_view notation);

class Session {
public:
    // Starts the editor and waits (bounded) until it has put the terminal
    // into raw mode or has exited.
    explicit Session(SessionOptions o = {});
    ~Session();  // kills the child if still running, removes the private dir
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const std::string &dir() const;  // private dir, also HOME and cwd
    void write_file(const std::string &name, const std::string &content);
    std::string read_file(const std::string &name) const;  // "" when missing
    bool file_exists(const std::string &name) const;

    void send(std::string_view bytes);         // raw bytes to the editor
    void keys(std::string_view key_notation);  // the notation above, in one burst
    // Sends one key of the notation at a time, letting the output settle
    // (quiet for quiet_ms) after each.
    void keys_one_by_one(std::string_view key_notation, int quiet_ms = 40);

    bool wait_for(std::function<bool()> pred, int timeout_ms = 5000);  // pumps output until pred or timeout
    bool wait_for_text(std::string_view text, int timeout_ms = 5000);  // text anywhere on screen
    bool wait_for_row(int r, std::string_view text, int timeout_ms = 5000);  // row r equals text
    void settle(int quiet_ms = 150, int timeout_ms = 5000);             // pump until quiet

    std::string row(int r) const;   // row text, trailing spaces trimmed (UTF-8 for non-ASCII)
    std::string screen() const;     // all rows joined with '\n' (for failure messages)
    int rows() const;
    int cols() const;
    int cursor_row() const;
    int cursor_col() const;
    bool reverse(int r, int c) const;  // the cell is shown in reverse video
    bool row_reverse(int r) const;     // every cell of row r is in reverse video
    bool italic(int r, int c) const;   // the cell is shown in italics (the standout of screen's entry)

    void resize(int rows, int cols);  // TIOCSWINSZ (the kernel signals SIGWINCH)
    void signal(int signo);           // sends signo to the editor
    bool wait_exit(int *status, int timeout_ms = 5000);  // true when the child exited; status = exit
                                                         // code (128 + signal when killed)
    bool exited() const;
    bool stopped() const;  // the editor is stopped (suspended by a stop signal)
    bool wait_stopped(bool want = true, int timeout_ms = 5000);  // until stopped() == want
    pid_t pid() const;  // the editor's process (signals go here)

    // The terminal modes as the editor left them on the pseudo-terminal.
    bool tty_echo() const;       // ECHO is on
    bool tty_canonical() const;  // ICANON is on
    bool tty_flow_control() const;  // any of IXON, IXOFF, IXANY is on
    const std::string &output() const;  // every byte the editor wrote so far

private:
    bool pump(int wait_ms);  // reads what is there (waiting up to wait_ms); true if bytes came
    void reap();             // notes the exit status if the child has ended
    std::string cell_text(int r, int c) const;

    SessionOptions options_;
    std::string dir_;
    int master_ = -1;
    pid_t supervisor_ = -1;  // the session leader that starts the editor and reports its exit
    pid_t pid_ = -1;         // the editor
    bool exited_ = false;
    int status_ = -1;
    std::string output_;
    VTerm *vt_ = nullptr;
    VTermScreen *screen_ = nullptr;
    int rows_ = 0;
    int cols_ = 0;
};
