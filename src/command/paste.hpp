// Bracketed paste: the terminal marks pasted text, which is inserted as it
// came, never run as keys.
#pragma once

#include <string_view>

// Inserts pasted text at point as one piece: each line end (CR, LF or CR LF)
// becomes a line break, every other byte (tabs included) is inserted as it
// is, with no word wrap, indentation or brace placement and no key
// bindings. Refused in VIEW mode. TRUE, or the failing primitive's result.
int insert_pasted_text(std::string_view text);
// Reads the text of a paste that has begun (after ESC [ 2 0 0 ~) and
// inserts it with insert_pasted_text.
int paste_from_terminal();
