// Typing: a printable key that is bound to nothing inserts its character.
// The command loop hands such keys over through typed_character_action,
// which typing.cpp registers.
#pragma once

// Counts a character typed into an ASAVE buffer towards the automatic save
// and saves the buffer when the count runs out. The file commands register
// it (files/autosave.cpp); until then typing saves nothing.
extern void (*autosave_action)();

// n copies of the character of a key for a code point (UTF-8 locale), as
// typing and quote-character insert it.
int insert_key_character(int n, int key);
