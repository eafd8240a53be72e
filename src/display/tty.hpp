// Standard input as the keyboard: key bytes, the keys read ahead, and the
// hang-up when the terminal is gone. Raw mode is in raw_mode.hpp.
#pragma once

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
