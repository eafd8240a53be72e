// Values of the macro language: every value is a NUL-terminated string.
// Numbers are decimal text, truth is "TRUE" or "FALSE", and a failed
// evaluation gives "ERROR". This header holds the token kinds, the editor
// and user variables, the functions and the conversions between strings,
// numbers and truth values.
#pragma once

#include "core/globals.hpp"

// Kinds of token, decided by the token's first byte.
enum : int {
    TOKEN_EMPTY = 0,          // the empty token
    TOKEN_ARGUMENT = 1,       // "@prompt": a string typed by the user
    TOKEN_BUFFER = 2,         // "#buffer": the next line of a buffer
    TOKEN_USER_VARIABLE = 3,  // "%name"
    TOKEN_ENVIRONMENT = 4,    // "$name": an editor variable or the process environment
    TOKEN_FUNCTION = 5,       // "&name" followed by its arguments
    TOKEN_DIRECTIVE = 6,      // "!word"
    TOKEN_LABEL = 7,          // "*label"
    TOKEN_NUMBER = 8,         // starts with a digit
    TOKEN_STRING = 9,         // starts with a double quote (the closing one is already gone)
    TOKEN_COMMAND = 10,       // anything else: a command name, a word, a negative number
};

constexpr int USER_VARIABLE_COUNT = 255;  // entries of the user-variable store
constexpr int USER_NAME_SIZE = 12;        // a user variable's name, NUL included
constexpr int RESULT_SIZE = 256;          // room of a function's string result
constexpr int PALETTE_SIZE = 49;          // $palette: 48 bytes and a NUL

// One user variable. Used entries form a prefix of the table.
struct UserVariable {
    char name[USER_NAME_SIZE];  // the name without its '%'; empty for a free entry
    char *value;                // heap copy owned by the entry; null until first assigned
};

// Result of looking a variable name up.
struct VariableRef {
    int kind;   // TOKEN_USER_VARIABLE, TOKEN_ENVIRONMENT, or -1 for no such variable
    int index;  // entry of user_variables or row of the editor-variable table
};

// ---- Evaluation -------------------------------------------------------------
int token_kind(const char *token);
// The value of a token. `token` is a TEXT_SIZE buffer that may be overwritten;
// the result may live in a static buffer, so callers copy it at once.
const char *evaluate(char *token);
const char *read_environment_variable(const char *name);
const char *read_user_variable(const char *name);
const char *call_function(char *name);

// ---- Variables ------------------------------------------------------------------
constexpr int EDITOR_VARIABLE_COUNT = 41;  // rows of the editor-variable table

// Looks `name` (with its sigil) up; `name` is a buffer of `size` bytes that an
// "&ind" name replaces by the evaluated next token of the command line.
VariableRef find_variable(char *name, int size);
int assign_variable(VariableRef ref, const char *value);
void clear_user_variables();
// The entry of the user variable `name`, or a free entry that takes the name;
// -1 when the store is full.
int user_variable_entry(const char *name);
// Gives the user variable at `entry` a copy of `value`; FALSE when out of memory.
int set_user_variable(int entry, const char *value);

// ---- Conversions ------------------------------------------------------------------
const char *int_to_value(int i);  // static buffer
const char *bool_to_value(int b);
int value_to_bool(const char *s);
int next_random();

// Copies `text` into `out` (room `size`, NUL included) with every '%'
// doubled, so the message formatter shows it as it is; cuts what does not fit.
void double_percents(const char *text, char *out, int size);
