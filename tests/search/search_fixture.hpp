// Shared set-up for the search tests: a fresh editor with the search state
// cleared, and point as one index into the buffer's byte stream.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "command/commands.hpp"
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

// Hunts for `pattern` from stream index `start` in the text loaded by
// fresh_search, and checks the match found at `found_at` (-1: none, and point
// stays) with its length in bytes, point after it (before it when reverse)
// and the saved match text.
inline void expect_hunt(const std::string &text, const char *pattern, int start, bool reverse, int found_at,
                        int length)
{
    set_search_pattern(pattern);
    set_point_index(start);
    int result = reverse ? hunt_backward(FALSE, 1) : hunt_forward(FALSE, 1);
    if (found_at < 0) {
        EXPECT_EQ(result, FALSE);
        EXPECT_EQ(point_index(), start);
        return;
    }
    ASSERT_EQ(result, TRUE);
    EXPECT_EQ(search_state.match_length, length);
    EXPECT_EQ(point_index(), reverse ? found_at : found_at + length);
    ASSERT_NE(search_state.match_text, nullptr);
    EXPECT_EQ(std::string(search_state.match_text), text.substr(static_cast<size_t>(found_at), length));
}
