// A fresh editor with the macro language reset, and helpers that evaluate
// an expression or run text as a macro buffer.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "buffers/buffer.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"
#include "display/terminal.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

class MacroTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        reset_macro_state();
        search_state.search_pattern[0] = search_state.reversed_pattern[0] = search_state.replace_pattern[0] = '\0';
    }
    void TearDown() override { reset_macro_state(); }

    // The value of `expression` written as it would stand on a command line.
    static std::string value_of(const std::string &expression)
    {
        macro_state.command_cursor = expression.c_str();
        char value[TEXT_SIZE];
        int status = read_argument(value);
        macro_state.command_cursor = nullptr;
        EXPECT_EQ(status, TRUE);
        return value;
    }

    // Runs one command line; returns its result.
    static int run_line(const std::string &line) { return execute_line(line.c_str()); }

    static std::string message_line() { return fake.row(term.last_row); }

    // A buffer named `name` (created when missing, no window) holding `text`,
    // lines separated by '\n'; its remembered point is its first line.
    static Buffer *make_buffer(const char *name, const std::string &text, int flags = 0);
};

inline Buffer *MacroTest::make_buffer(const char *name, const std::string &text, int flags)
{
    Buffer *b = find_buffer(name, TRUE, flags);
    EXPECT_NE(b, nullptr);
    size_t start = 0;
    while (!text.empty() && start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Line *l = allocate_line(static_cast<int32_t>(end - start));
        memcpy(l->text, text.data() + start, end - start);
        l->next = b->header;
        l->prev = b->header->prev;
        b->header->prev->next = l;
        b->header->prev = l;
        start = end + 1;
    }
    b->dot_line = b->header->next;
    b->dot_offset = 0;
    return b;
}
