// The search state shared by the search commands, the incremental search and
// the macro language, and the helpers that scan a buffer as one stream of
// bytes (each line's text followed by a line end, byte 10).
#pragma once

#include <cstdint>
#include <string_view>

#include "core/globals.hpp"

// Scan direction and point placement. A successful scan leaves point where
// the match was last read when direction ^ placement is 1, else at the
// position where the attempt started.
enum : int { FORWARD = 0, REVERSE = 1 };
enum : int { AT_START = 0, AT_END = 1 };

// A position in the byte stream of the current buffer.
struct TextPosition {
    Line *line;      // the line
    int32_t offset;  // 0 to line->used; used is the position of its line end
};

// ---- Compiled MAGIC forms ---------------------------------------------------
enum : uint16_t {
    MC_END = 0,           // ends an element array
    MC_LITERAL = 1,       // one byte, folded unless EXACT
    MC_ANY = 2,           // any byte but a line end
    MC_CLASS = 3,         // one byte whose bit is set in the bitmap
    MC_NOT_CLASS = 4,     // one byte whose bit is clear in the bitmap
    MC_LINE_START = 5,    // the empty string at a line start
    MC_LINE_END = 6,      // the empty string at a line end
    MC_MATCHED = 7,       // replacement only: the matched text
    MC_CLOSURE = 0x0100,  // flag: zero or more repetitions
};
constexpr int CLASS_BITMAP_BYTES = 32;

struct PatternElement {
    uint16_t type;            // MC_* kind in the low byte, maybe with MC_CLOSURE
    int32_t literal;          // MC_LITERAL: the byte (with UTF-8 text, the code point) to match
    unsigned char *bitmap;    // MC_CLASS, MC_NOT_CLASS: 256-bit class bitmap (owned by the forward array)
    int32_t *ranges;          // classes of UTF-8 text: pairs of code points from 0x100 up, low and high (owned)
    int range_count;          // pairs in ranges
};

struct ReplacementElement {
    uint16_t type;  // MC_LITERAL, MC_MATCHED or MC_END
    char *text;     // MC_LITERAL: heap text to insert, owned by the piece
};

// ---- Incremental search and the key it hands back ---------------------------

// Hands a character to the command loop: the next key read returns it.
void push_back_key(int ch);
// An escape that begins a terminal key sequence (a cursor key pressed to end
// the search) is handed back too, so that the command loop reads the whole
// sequence and runs the key instead of typing the rest of it as text.
void hand_back_key_sequence(int ch);
// Echoes one character of an incremental search string on the message line
// at the column; returns the column after it.
int echochar(int ch, int column);
// The same for the whole character at `offset` of `text` (a UTF-8 sequence
// under a UTF-8 locale is one character).
int echo_text_char(std::string_view text, int32_t offset, int column);

// ---- Stream helpers -----------------------------------------------------------
int next_char(TextPosition *position, int direction);
int at_buffer_edge(const TextPosition &position, int direction);
int chars_equal(int a, int b);
int scan_plain(const char *pattern, int direction, int placement);
void save_match();
int read_pattern(const char *word, char *pattern, int is_search);
int expand_for_display(const char *text, char *destination, int room);
void reverse_copy(char *destination, const char *source);
int delete_and_insert(int length, const char *text, int magic_allowed);
int replace_matches(int query, int f, int n);

// Sets search_pattern (as $search does): reversed_pattern and match_length
// follow, the compiled pattern is discarded.
void set_search_pattern(const char *text);

// ---- MAGIC compiler and matcher -------------------------------------------------
int compile_pattern();
int compile_class(const char **cursor, PatternElement *element);
int compile_replacement();
void discard_compiled_pattern();
void discard_compiled_replacement();
int scan_magic(const PatternElement *elements, int direction, int placement);
int match_at(const PatternElement *elements, int direction, TextPosition *position);
int element_matches(int ch, const PatternElement &element);
// With UTF-8 text and EXACT off, a literal pattern with letters beyond ASCII
// is matched by code point through these elements (and their reverse),
// compiled from search_pattern; FALSE when the pattern is too long.
int compile_literal_units(PatternElement *forward, PatternElement *reverse);
// Compiles search_pattern (or replace_pattern) when its compiled form is
// missing or was built from another text. TRUE when the form is current.
int ensure_pattern_compiled();
int ensure_replacement_compiled();
