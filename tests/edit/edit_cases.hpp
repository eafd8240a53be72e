// Editing cases written as text with markers: '|' is point and '^' the mark
// of the current window; a '$' (point) or '&' (mark) at the very end stands
// for the end-of-buffer position. Lines are separated by '\n'.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/core_state.hpp"
#include "core/globals.hpp"
#include "core/kill_buffer.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace edit_cases {

struct Position {
    int line = 0;  // 1-based; 0 for the end-of-buffer position
    int offset = 0;
    bool set = false;
};

// Loads a marked text into the current buffer and places point and mark; the
// previous command counts as neither a kill nor a line motion.
inline void load(std::string marked)
{
    last_flags = 0;
    Position point, mark;
    if (!marked.empty() && marked.back() == '&') {
        mark.set = true;
        marked.pop_back();
    }
    if (!marked.empty() && marked.back() == '$') {
        point.set = true;
        marked.pop_back();
    }
    std::string text;
    int line = 1, offset = 0;
    for (char c : marked) {
        if (c == '|' || c == '^') {
            Position &p = c == '|' ? point : mark;
            p = Position{line, offset, true};
            continue;
        }
        text += c;
        if (c == '\n') {
            ++line;
            offset = 0;
        } else {
            ++offset;
        }
    }
    set_text(text);
    Window *w = current_window;
    if (point.set) {
        w->dot_line = point.line == 0 ? current_buffer->header : nth_line(current_buffer, point.line);
        w->dot_offset = point.offset;
    }
    if (mark.set) {
        w->mark_line = mark.line == 0 ? current_buffer->header : nth_line(current_buffer, mark.line);
        w->mark_offset = mark.offset;
    }
}

// The current buffer's text with the markers of the current window.
inline std::string show()
{
    const Window *w = current_window;
    const Line *header = current_buffer->header;
    std::string out;
    auto markers = [&](const Line *l, int32_t offset) {
        if (w->mark_line == l && w->mark_offset == offset) out += '^';
        if (w->dot_line == l && w->dot_offset == offset) out += '|';
    };
    for (const Line *l = header->next; l != header; l = l->next) {
        if (l != header->next) out += '\n';
        for (int32_t i = 0; i < l->used; ++i) {
            markers(l, i);
            out += l->text[i];
        }
        markers(l, l->used);
    }
    if (w->dot_line == header) out += '$';
    if (w->mark_line == header) out += '&';
    return out;
}

// Runs a command as the command loop does for a bound key: fresh command
// flags, which become the previous command's flags afterwards.
inline int run(CommandFunction command, int f = FALSE, int n = 1)
{
    this_flags = 0;
    int status = command(f, n);
    last_flags = this_flags;
    return status;
}

// Everything in the kill buffer.
inline std::string kill_text() { return kill_buffer_text(); }

// The message line as the terminal shows it.
inline std::string message_line() { return fake.row(fake.rows - 1); }

// One row of a table: start text, command with (f, n), expected text and result.
struct CommandCase {
    const char *start;
    CommandFunction command;
    int f;
    int n;
    const char *expected;
    int result;
};

inline void check(const CommandCase &c)
{
    SCOPED_TRACE(std::string("start: \"") + c.start + "\" f=" + std::to_string(c.f) + " n=" + std::to_string(c.n));
    load(c.start);
    EXPECT_EQ(run(c.command, c.f, c.n), c.result);
    EXPECT_EQ(show(), c.expected);
}

// Each test starts with a fresh editor on an 80x24 fake terminal.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

}  // namespace edit_cases
