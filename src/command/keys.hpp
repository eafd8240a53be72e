// Key input: raw bytes to key codes, and the keyboard macro store.
//
// Every key the editor runs, typed or replayed, comes through get_raw_key,
// so a replayed macro decodes exactly as the typing that was recorded.
#pragma once

#include <string>
#include <string_view>

enum : int { MACRO_STOP = 0, MACRO_PLAY = 1, MACRO_RECORD = 2 };
constexpr int MACRO_CELLS = 256;
constexpr int MACRO_LIMIT = MACRO_CELLS - 1;  // recording stops when this many keys are stored

// The escape character as a key code (control-[), the META prefix that every
// terminal sends before a function key whatever meta_key is bound to.
constexpr int ESCAPE_KEY = 0x100 | '[';
// What get_command_key gives for a terminal sequence it does not know (it
// is read whole, so no part of it is taken as typed text).
constexpr int UNKNOWN_KEY = 0x800 | '?';
// The start of a bracketed paste (ESC [ 2 0 0 ~); the text follows, up to
// ESC [ 2 0 1 ~ (read_pasted_text). No key name reaches this code.
constexpr int PASTE_KEY = 0x1000;
// Sequences that stand for the META and control-X prefixes (internal).
constexpr int SEQUENCE_META = -2;
constexpr int SEQUENCE_CTLX = -3;

// The one source of keys. One character, 0 to 255: a character handed
// back with unread_keys, else from the macro being played, else from the
// terminal (recorded when a macro is being recorded).
int get_raw_key();
// Hands characters back: the next reads give them, in this order, before
// anything else.
void unread_keys(std::string_view chars);
void forget_unread_keys();  // drops characters handed back
// A character can be read without waiting (handed back, in the macro being
// played, or typed ahead).
bool raw_key_waiting();
// Called after an ESC was read: true when the rest of a paste start
// ("[200~") is waiting and was read; otherwise what was looked at is
// handed back. Never waits.
bool paste_follows();
// The text of a bracketed paste, read up to its end mark ESC [ 2 0 1 ~ (or
// an abort key, should the end mark never come).
std::string read_pasted_text();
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
// A replay of the keyboard macro is one step of the history: it begins when
// the playback starts and ends when the playback stops, however it stops.
void begin_playback_step();
void end_playback_step();
// Ends a playback step and drops the keys handed back (the rest of the key
// source is in command_state).
void reset_key_source();
