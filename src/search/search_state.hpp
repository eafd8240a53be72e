// The search state shared by the search commands, the incremental search and
// the macro language.
#pragma once

#include "search/search.hpp"

// Each field starts at its start-up value.
struct SearchState {
    char search_pattern[TEXT_SIZE] = "";    // last search pattern ($search)
    char reversed_pattern[TEXT_SIZE] = "";  // search_pattern with its bytes in reverse order
    char replace_pattern[TEXT_SIZE] = "";   // last replacement ($replace)
    Line *match_line = nullptr;             // where the attempt that found the last match started
    int32_t match_offset = 0;               // offset in match_line of that start
    int match_length = 0;                   // bytes in the last match, a line end counting as one
    int previous_match_length = 0;          // match_length when the last MAGIC scan began
    char *match_text = nullptr;             // heap copy of the last match ($match), or null
    PatternElement compiled_pattern[TEXT_SIZE]{};  // search_pattern compiled
    PatternElement reversed_compiled_pattern[TEXT_SIZE]{};  // the same elements in reverse order
    ReplacementElement compiled_replacement[TEXT_SIZE]{};  // replace_pattern compiled
    int pattern_is_magic = FALSE;           // the last compile of the pattern met a metacharacter
    int replacement_is_magic = FALSE;       // the last compile of the replacement met "&" or "\"
    int isearch_keys[256]{};                // keys read by the running incremental search, 0-terminated
    int isearch_key_count = 0;              // keys recorded in isearch_keys
    int isearch_replay_index = -1;          // next recorded key to replay, or -1 to read the keyboard
};
extern SearchState search_state;

// No pattern, no match, no compiled forms (freed): as at start-up.
void reset_search_state();
