// The one table of terminal sizes and operations. Everything above the driver
// reaches the terminal through `term`; tests install a recording fake.
#pragma once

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

extern int eol_exists;              // the terminal can erase to end of line
extern int reverse_exists;          // the terminal shows reverse video
extern char screen_resolution[16];  // value of $sres

int typeahead();                              // a key byte is waiting (never blocks)
void get_screen_size(int *width, int *height);
void size_signal(int signo);
void set_palette();
void install_termcap_terminal();  // makes `term` the termcap driver
