// Key input: raw bytes to key codes, and the keyboard macro store.
//
// Every key the editor runs, typed or replayed, comes through get_raw_key,
// so a replayed macro decodes exactly as the typing that was recorded.
#pragma once

enum : int { MACRO_STOP = 0, MACRO_PLAY = 1, MACRO_RECORD = 2 };
constexpr int MACRO_CELLS = 256;
constexpr int MACRO_LIMIT = MACRO_CELLS - 1;  // recording stops when this many keys are stored

// The escape character as a key code (control-[), the META prefix that every
// terminal sends before a function key whatever meta_key is bound to.
constexpr int ESCAPE_KEY = 0x100 | '[';

extern short keyboard_macro[MACRO_CELLS];  // raw characters as read from the terminal
extern short *keyboard_macro_next;         // next cell to play or to record into
extern short *keyboard_macro_end;          // one past the last recorded cell
extern int keyboard_macro_state;           // MACRO_STOP, MACRO_PLAY or MACRO_RECORD
extern int keyboard_macro_repeat;          // plays still to run, counting the current one
extern unsigned long keys_read;            // characters read from the terminal so far

// One character, 0 to 255: from the macro being played, else from the
// terminal (recorded when a macro is being recorded).
int get_raw_key();
// get_raw_key, except that under a UTF-8 locale a lead byte and its
// continuation bytes (0x80-0xBF, the range of the 8-bit controls
// included) are one key: the code point's key (key_of_code_point in
// core/chars.hpp). Bytes that do not form a character come back one at a
// time. Keyboard macros hold the bytes, so a replay decodes them the same.
int get_char_key();
// get_char_key with control characters folded into KEY_CONTROL.
int get_key();
// A whole key: prefixes and terminal escape sequences decoded.
int get_command_key();
// Reads a key with `read` (get_raw_key, get_key or get_command_key) for a
// prompt that waits on the message line: should a macro's playback end in
// this read, its result is drawn and the prompt keeps its text and the cursor.
int read_prompt_key(int (*read)());
// Undoes the control folding of a key code (control-A becomes 1).
int key_to_char(int key);
// Folds one character: below 0x20 it becomes KEY_CONTROL with c + 0x40.
int char_to_key(int c);
// Empties the store and stops any recording or playback.
void reset_keyboard_macro();
