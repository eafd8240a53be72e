// The binding list: describe-bindings and apropos fill "*Binding list*" with
// every command (or those whose names hold a word) and its keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "core/globals.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

class BindingListTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

// The lines of the current buffer.
std::vector<std::string> lines()
{
    std::vector<std::string> out;
    for (Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next)
        out.emplace_back(l->text, static_cast<size_t>(l->used));
    return out;
}

std::vector<std::string> lines_from(const std::vector<std::string> &all, const std::string &first, int count)
{
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == first) return {all.begin() + i, all.begin() + std::min(all.size(), i + count)};
    return {};
}

TEST_F(BindingListTest, DescribeBindingsListsEveryCommandWithItsKeys)
{
    ASSERT_EQ(describe_bindings(FALSE, 1), TRUE);
    EXPECT_STREQ(current_buffer->name, "*Binding list*");
    EXPECT_EQ(current_window->buffer, current_buffer);
    EXPECT_TRUE(current_buffer->modes & MODE_VIEW);
    EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);
    EXPECT_EQ(current_window->dot_line, current_buffer->header->next);
    EXPECT_EQ(current_window->dot_offset, 0);
    EXPECT_EQ(current_window->mark_line, nullptr);
    EXPECT_NE(window_list->next, nullptr);  // the list has a window of its own
    std::vector<std::string> all = lines();
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back(), "");  // the last key line ends with a line end too
    all.pop_back();
    const std::string pad(28, ' ');
    EXPECT_EQ(all.front(), "abort-command" + std::string(15, ' ') + "^G");
    EXPECT_EQ(lines_from(all, "set-mark" + std::string(20, ' ') + "M- ", 3),
              (std::vector<std::string>{"set-mark" + std::string(20, ' ') + "M- ", pad + "M-.", pad + "FN4"}));
    EXPECT_EQ(lines_from(all, "execute-procedure" + std::string(11, ' ') + "M-^E", 1).size(), 1u);
    EXPECT_EQ(lines_from(all, "run" + std::string(25, ' ') + "M-^E", 1).size(), 1u);
    EXPECT_EQ(lines_from(all, "execute-command-line", 1).size(), 1u);  // no key: the name alone
    // 171 names, plus one line for each further key of a command (run repeats M-^E).
    EXPECT_EQ(all.size(), 200u);
    EXPECT_EQ(lines_from(all, "undo" + std::string(24, ' ') + "^_", 2),
              (std::vector<std::string>{"undo" + std::string(24, ' ') + "^_", pad + "^XU"}));
    EXPECT_EQ(lines_from(all, "redo" + std::string(24, ' ') + "M-_", 1).size(), 1u);
    EXPECT_EQ(all.back(), pad + "FN2");  // yank: ^Y, then FN2
}

TEST_F(BindingListTest, AproposListsTheNamesThatContainTheWord)
{
    fake.queue("window\r");
    ASSERT_EQ(apropos(FALSE, 1), TRUE);
    std::vector<std::string> names;
    for (const std::string &l : lines())
        if (!l.empty() && l[0] != ' ') names.push_back(l.substr(0, l.find(' ')));
    EXPECT_EQ(names, (std::vector<std::string>{"delete-other-windows", "delete-window", "grow-window",
                                               "move-window-down", "move-window-up", "next-window",
                                               "previous-window", "resize-window", "restore-window",
                                               "save-window", "shrink-window", "split-current-window"}));
    EXPECT_EQ(lines_from(lines(), "grow-window" + std::string(17, ' ') + "^X^", 2),
              (std::vector<std::string>{"grow-window" + std::string(17, ' ') + "^X^", std::string(28, ' ') + "^XZ"}));
    // Run again, the list buffer is reused and rebuilt.
    fake.queue("Window\r");  // byte for byte: no name has a capital
    ASSERT_EQ(apropos(FALSE, 1), TRUE);
    EXPECT_EQ(lines(), std::vector<std::string>{});
}

TEST_F(BindingListTest, AproposReturnsTheAnswerOfAnEmptyOrAbortedPrompt)
{
    fake.queue("\r");
    EXPECT_EQ(apropos(FALSE, 1), FALSE);
    fake.queue("\x07");
    EXPECT_EQ(apropos(FALSE, 1), ABORT);
    EXPECT_EQ(window_list->next, nullptr);  // no window was split
}

}  // namespace
