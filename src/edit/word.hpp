// Words: runs of word characters. Shared by the word commands, paragraph
// motion and count-words.
#pragma once

#include "core/globals.hpp"

// True when the character at point belongs to a word (never at a line end).
bool point_in_word();

// One forward-character or backward-character step; false at an end of the
// buffer.
bool step_forward();
bool step_back();
