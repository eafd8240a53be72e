// The state of the macro language: user variables, the editor variables it
// keeps itself, and the line being executed.
#pragma once

#include "core/globals.hpp"
#include "macro/value.hpp"

// Each field starts at its start-up value.
struct MacroState {
    UserVariable user_variables[USER_VARIABLE_COUNT]{};  // the user-variable store
    int macro_debug = FALSE;                // $debug: trace macro lines and assignments
    int command_status = TRUE;              // $status: result of the last command of a command line
    int random_seed = 0;                    // $seed: state of the random-number generator
    int saved_flags = 0;                    // last_flags as it was when $target was last read
    char palette_string[PALETTE_SIZE] = "";  // $palette
    int flicker_flag = FALSE;               // $flicker: stored and read back only
    const char *command_cursor = nullptr;   // where the next token of the executing line begins; null when none
    int skip_level = 0;                     // depth of conditional blocks being skipped; lines do nothing above 0
    int storing_macro = FALSE;              // lines being run are stored into macro_store_buffer instead
    Buffer *macro_store_buffer = nullptr;   // the buffer that receives stored lines
};
extern MacroState macro_state;

// Puts the record above back to its start-up values, user variables freed.
void reset_macro_state();
