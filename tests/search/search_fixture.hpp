// Shared set-up for the search tests: a fresh editor with the search state
// cleared, and point as one index into the buffer's byte stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "search/search.hpp"
#include "search/search_state.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

// A fresh editor holding `text` with the given modes and no remembered search.
inline void fresh_search(const std::string &text, int modes = 0)
{
    fresh_editor();
    discard_compiled_pattern();
    discard_compiled_replacement();
    search_state.pattern_is_magic = search_state.replacement_is_magic = FALSE;
    search_state.search_pattern[0] = search_state.reversed_pattern[0] = search_state.replace_pattern[0] = '\0';
    search_state.match_length = search_state.previous_match_length = 0;
    set_text(text);
    current_buffer->modes = modes;
    fake.input.clear();
}

// Point as an index into the stream: each line's bytes followed by its line end.
inline int point_index()
{
    int index = 0;
    for (Line *l = current_buffer->header->next; l != current_window->dot_line; l = l->next) {
        if (l == current_buffer->header) break;
        index += l->used + 1;
    }
    return index + current_window->dot_offset;
}

// Puts point at a stream index (the end-of-buffer position included).
inline void set_point_index(int index)
{
    Line *l = current_buffer->header->next;
    while (l != current_buffer->header && index > l->used) {
        index -= l->used + 1;
        l = l->next;
    }
    current_window->dot_line = l;
    current_window->dot_offset = l == current_buffer->header ? 0 : index;
}

// Keys waiting for the next reads from the terminal.
inline void type(const std::string &keys) { fake.queue(keys); }

// The message line as the fake terminal shows it.
inline std::string message_line() { return fake.row(fake.rows - 1); }
