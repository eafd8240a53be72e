// Words: runs of word characters. Shared by the word commands, paragraph
// motion and count-words.
#pragma once

#include "core/globals.hpp"

// Letters A-Z and the three bytes after Z, a-z and the three after z, the
// digits, and every byte from 0xC0 up.
constexpr bool is_word_char(int c)
{
    return (c >= 0x41 && c <= 0x5D) || (c >= 0x61 && c <= 0x7D) || (c >= 0x30 && c <= 0x39) ||
           (c >= 0xC0 && c <= 0xFF);
}

// Case pairs of the word commands: 0x61-0x7D and 0xE0-0xFC are lower case,
// 0x41-0x5D and 0xC0-0xDC their upper-case partners, 0x20 apart.
constexpr int upper_case_of(int c)
{
    return (c >= 0x61 && c <= 0x7D) || (c >= 0xE0 && c <= 0xFC) ? c - 0x20 : c;
}
constexpr int lower_case_of(int c)
{
    return (c >= 0x41 && c <= 0x5D) || (c >= 0xC0 && c <= 0xDC) ? c + 0x20 : c;
}

// True when the byte at point is a word character (never at a line end).
bool point_in_word();

// One forward-character or backward-character step; false at an end of the
// buffer.
bool step_forward();
bool step_back();
