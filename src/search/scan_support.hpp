// Case folding and reading by characters, shared by the literal scanner and
// the MAGIC matcher.
#pragma once

#include <cstdint>

#include "search/search.hpp"

// The folding table in force for the current window's buffer: identity with
// EXACT mode, otherwise 0x61-0x7D and 0xE0-0xFC have bit 0x20 inverted. With
// UTF-8 text only the ASCII bytes fold (a lead byte never becomes another);
// other letters fold by code point through fold_unit.
const unsigned char *fold_table();

// An invalid byte b of UTF-8 text reads as this value or b, which no code
// point and no line end equals.
constexpr int32_t INVALID_UNIT = 0x400000;

// Reads one unit of the buffer's stream: a byte, or with UTF-8 text a code
// point (or an invalid byte); a line end reads as '\n'. Advances *position in
// `direction` and stores the bytes passed over in *bytes.
int32_t next_unit(TextPosition *position, int direction, int *bytes);

// The case-folded form of a unit read by next_unit: the unit itself in EXACT
// mode, else the lower case of a letter of any script.
int32_t fold_unit(int32_t unit);

// True where a match may begin or end: always for bytes, and with UTF-8 text
// at the edges of whole characters (grapheme clusters) only.
bool at_character_boundary(const TextPosition &position);

// True when the literal pattern needs folding by code point: UTF-8 text,
// EXACT off and a byte of 0x80 or more in the pattern.
bool needs_unit_folding(const char *pattern);
