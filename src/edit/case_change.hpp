// Changing the case of one code point of the text at point, for the word and
// region case commands.
#pragma once

#include "core/chars.hpp"

// Puts `change` (an answer of char_upper or char_lower for the code point at
// point) into the text; point stays in front of it. A change of the same
// length is written in place; one that changes the byte length goes through
// the line primitives, so every window's point and mark stay right.
int apply_case_change(const CaseChange &change);
