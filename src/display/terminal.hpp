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

constexpr int TERMINAL_MAX_ROWS = 500;      // largest screen the images hold
constexpr int TERMINAL_MAX_COLUMNS = 1000;  // widest screen the images hold
constexpr int TERMINAL_MIN_ROWS = 3;       // smallest screen a layout fits in
constexpr int TERMINAL_MIN_COLUMNS = 10;   // narrowest screen a layout fits in

extern int eol_exists;              // the terminal can erase to end of line
extern int reverse_exists;          // the terminal shows reverse video
extern char screen_resolution[16];  // value of $sres
extern int scroll_allowed;          // FALSE once $scroll was set false: open installs no scroll

int typeahead();    // a key byte is waiting (never blocks)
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
// While set, a recorded size change waits (the screen shows what a child
// wrote and must not be redrawn yet); it is applied once this is clear.
extern bool resize_held;

void size_signal(int signo);    // handler of SIGWINCH
void hangup_signal(int signo);  // handler of SIGHUP and SIGTERM
void resume_signal(int signo);  // handler of SIGCONT
void install_size_signal();     // installs size_signal (start-up does this first)
void install_hangup_signals();  // installs hangup_signal for SIGHUP and SIGTERM
void install_resume_signal();   // SIGTSTP to default, SIGCONT to resume_signal

// Acts on recorded signals: a hang-up calls on_hangup (and ends the program
// if that returns), a resume calls on_resume, a size change applies the new
// size. The key reader calls it before each read and after an interrupted one.
void handle_pending_signals();

// Supplied by the command loop: save changed buffers and exit.
void on_hangup();
// Supplied by the shell commands: reopen the terminal and redraw after SIGCONT.
void on_resume();

// Restores the terminal settings of standard input (no output is sent) and
// exits with `status`. Every fatal path of the driver ends here.
[[noreturn]] void terminal_die(int status);
