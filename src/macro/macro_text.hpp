// A private copy of the lines of a macro buffer, taken before it runs, so
// that the macro may change or delete its own buffer while it runs.
#pragma once

#include "core/globals.hpp"

struct MacroText {
    int count = 0;             // lines copied
    char **lines = nullptr;    // each line's text, NUL-terminated, leading blanks kept
    int *partner = nullptr;    // loop partner of each line: while/break -> endwhile, endwhile -> while; -1
    char *block = nullptr;     // storage of all the texts

    MacroText() = default;
    MacroText(const MacroText &) = delete;
    MacroText &operator=(const MacroText &) = delete;
    ~MacroText();
};

// Copies the lines of `buffer`; FALSE when memory runs out.
int copy_macro_text(const Buffer *buffer, MacroText *text);
// The loop scan: pairs every "!while" and "!break" with its "!endwhile".
// Writes the message and returns FALSE for an unbalanced loop.
int scan_loops(MacroText *text, const char *buffer_name);
// `s` after its leading spaces and tabs.
const char *skip_blanks(const char *s);
