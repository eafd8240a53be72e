// Standard input as the keyboard: raw mode, key bytes and the typeahead test.
#pragma once

void enter_raw_mode();  // saves the settings, applies raw ones, installs SIGCONT/SIGTSTP
void leave_raw_mode();  // puts the saved settings and file-status flags back
bool tty_is_raw();      // raw mode is in force
int tty_get_char();     // the `get_char` operation of the termcap terminal

// One read of standard input: the byte (0 to 255), or KEY_READ_AGAIN when a
// signal interrupted it or nothing is waiting, or KEY_READ_END at end of
// file or on a read error.
constexpr int KEY_READ_AGAIN = -1;
constexpr int KEY_READ_END = -2;
int read_key_byte(int fd);

// The hang-up action: hangup_action, then the end of the program if it returns.
// It runs once; hangup_started tells whether it has begun.
void begin_hangup();
bool hangup_started();
