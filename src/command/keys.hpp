// Key input: raw bytes to key codes, and the keyboard macro store.
#pragma once

enum : int { MACRO_STOP = 0, MACRO_PLAY = 1, MACRO_RECORD = 2 };
constexpr int MACRO_CELLS = 256;

extern short keyboard_macro[MACRO_CELLS];
extern short *keyboard_macro_next;
extern short *keyboard_macro_end;
extern int keyboard_macro_state;
extern int keyboard_macro_repeat;

int get_raw_key();
int get_key();
int get_command_key();
int key_to_char(int key);
int char_to_key(int c);
void reset_keyboard_macro();
