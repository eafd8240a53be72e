// The terminal device under standard input: raw mode, blocking or not, and
// the window size.
#pragma once

void enter_raw_mode();  // saves the settings, applies raw ones, installs SIGCONT/SIGTSTP
void leave_raw_mode();  // puts the saved settings and file-status flags back
bool tty_is_raw();      // raw mode is in force

// Standard input is switched to non-blocking reads while keys are read ahead
// and back before a blocking wait. TRUE when it is in the wanted mode.
bool keyboard_nonblocking();
bool set_keyboard_nonblocking(bool on);
// A signal handler made standard input non-blocking behind the tracked mode
// to end a key read: makes it blocking again.
void restore_keyboard_blocking();
