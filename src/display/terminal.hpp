// The one table of terminal sizes and operations. Everything above the driver
// reaches the terminal through `term`; tests install a recording fake.
#pragma once

#include <csignal>

struct Terminal {
    int max_rows;     // rows the screen images can hold
    int last_row;     // index of the bottom row (the message line)
    int max_columns;  // width a screen-image row can hold
    int columns;      // columns in use
    int margin;       // left margin of a horizontally shifted line
    int scroll_size;  // step of horizontal shifting
    int pause;        // screen updates that make the fence-display pause ($tpause)
    void (*open)();
    void (*close)();
    void (*keyboard_open)();
    void (*keyboard_close)();
    int (*get_char)();
    void (*put_char)(int byte);
    void (*flush)();
    void (*move)(int row, int column);
    void (*erase_to_eol)();
    void (*erase_page)();
    void (*beep)();
    void (*reverse_video)(int on);
    int (*set_resolution)(const char *name);
    void (*scroll)(int from, int to, int count);  // null when the terminal cannot scroll
};

extern Terminal term;

// "Nobody is there": the terminal hung up, or the editor was told to end,
// and the emergency save runs. The driver then sends nothing at all, the
// key reader answers every read with the abort key, and questions answer
// no. Set once, by the emergency save; never cleared.
extern volatile sig_atomic_t emergency_mode;

constexpr int TERMINAL_MAX_ROWS = 500;      // largest screen the images hold
constexpr int TERMINAL_MAX_COLUMNS = 1000;  // widest screen the images hold
constexpr int TERMINAL_MIN_ROWS = 3;       // smallest screen a layout fits in
constexpr int TERMINAL_MIN_COLUMNS = 10;   // narrowest screen a layout fits in

// The termcap terminal's `get_char`: the next key byte from standard input,
// acting on recorded signals before it waits and after each wake-up.
int tty_get_char();
int typeahead();    // a key byte is waiting (never blocks)
// The same, but once after a read that found no second byte it answers no
// without asking the terminal: a key typed since then is only seen later.
int typeahead_seen();
int pending_key();  // the byte typeahead() found waiting, or -1
// Reads the keys waiting (without blocking) and looks for `c` among them;
// TRUE when it is there, and then it and the keys before it are used up.
int take_waiting_key(int c);
void get_screen_size(int *width, int *height);
void set_palette();
void install_termcap_terminal();  // makes `term` the termcap driver

// ---- Termcap driver internals that tests reach --------------------------
// Reads the description of terminal `name` into the capability strings and
// picks the scroll method; returns null or the start-up failure text.
const char *load_terminal_description(const char *name);
void scroll_by_region(int from, int to, int count);
void scroll_by_lines(int from, int to, int count);

// ---- Signals ------------------------------------------------------------
// Handlers only record that a signal came; the key reader acts on it.
extern volatile sig_atomic_t resize_pending;  // SIGWINCH arrived
extern volatile sig_atomic_t hangup_pending;  // SIGHUP or SIGTERM arrived
extern volatile sig_atomic_t resume_pending;  // SIGCONT arrived

void size_signal(int signo);    // handler of SIGWINCH
void hangup_signal(int signo);  // handler of SIGHUP and SIGTERM
void resume_signal(int signo);  // handler of SIGCONT
void install_size_signal();     // installs size_signal (start-up does this first)
void install_hangup_signals();  // installs hangup_signal for SIGHUP and SIGTERM
void install_resume_signal();   // SIGTSTP to default, SIGCONT to resume_signal
// Set by the key reader while it is about to block reading standard input;
// a handler that finds it set clears it, makes standard input non-blocking
// so that the read ends at once, and sets key_read_broken. The reader then
// makes the keyboard blocking again (restore_keyboard_blocking).
extern volatile sig_atomic_t key_read_armed;
extern volatile sig_atomic_t key_read_broken;

// Acts on recorded signals: a hang-up runs hangup_action (and ends the
// program if that returns), a resume runs resume_action, a size change
// applies the new size. The key reader calls it before each read and after
// an interrupted one.
void handle_pending_signals();

// Hooks that the layers above register at start-up. The hang-up action
// saves changed buffers and exits (the command loop's); the resume action
// takes the terminal again and redraws after SIGCONT (the shell commands').
// Until they are registered a hang-up only ends the program and a resume
// only redraws.
extern void (*hangup_action)();
extern void (*resume_action)();

// The one way out on a fatal error, and on every exit where the terminal
// may be gone: puts the terminal back as the editor found it (the whole
// screen as scroll region, the cursor on the last row, bracketed paste off,
// "te", the saved settings) as far as it still can, then exits with
// `status`. With no terminal in raw mode it only exits.
[[noreturn]] void fatal_exit(int status);
