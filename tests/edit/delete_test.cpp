// Deleting characters and blank lines, killing to the end of the line, kill
// accumulation, and replacing the current line.
#include <string>

#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

// Each test loads a marked text with load(), runs a command through run(), and compares point,
// text and often the kill buffer with the expected strings. The flags one run() leaves in
// last_flags tell the next command whether it follows a kill, so consecutive run() calls form one
// sequence. load() clears last_flags, which keeps table rows independent of each other.
class DeleteTest : public EditTest {};

TEST_F(DeleteTest, DeleteCharacters)
{
    // A negative count deletes in the other direction: delete_next_character with -1 on "ab|c"
    // takes the b. A backward count larger than the text before point still moves point to the
    // start, but returns FALSE with the text whole.
    const CommandCase cases[] = {
        {"a|bc", delete_next_character, FALSE, 1, "a|c", TRUE},
        {"a|b\ncd", delete_next_character, TRUE, 2, "a|cd", TRUE},
        {"ab$", delete_next_character, FALSE, 1, "ab$", FALSE},
        {"ab|c", delete_next_character, TRUE, -1, "a|c", TRUE},
        {"ab|c", delete_previous_character, FALSE, 1, "a|c", TRUE},
        {"ab\n|cd", delete_previous_character, FALSE, 1, "ab|cd", TRUE},
        {"ab|c", delete_previous_character, TRUE, 5, "|abc", FALSE},  // nothing deleted
        {"a|bc", delete_previous_character, TRUE, -2, "a|", TRUE},
        {"|ab", delete_previous_character, FALSE, 1, "|ab", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(DeleteTest, DeletionKillsOnlyWithAnArgument)
{
    load("a|bc\nd");
    EXPECT_EQ(run(delete_next_character), TRUE);
    EXPECT_EQ(kill_text(), "");
    // Without an argument the command must not mark itself as a kill, or the next kill would
    // append to older text.
    EXPECT_EQ(last_flags & CMDFLAG_KILL, 0);
    EXPECT_EQ(run(delete_next_character, TRUE, 2), TRUE);
    EXPECT_EQ(kill_text(), "c\n");
    // The kill keeps the order of deletion, not of the text: the a stood before the c but is
    // appended after the line end.
    EXPECT_EQ(run(delete_previous_character, TRUE, 1), TRUE);  // appends to the same kill
    EXPECT_EQ(kill_text(), "c\na");
    EXPECT_EQ(show(), "|d");
}

TEST_F(DeleteTest, DeleteBlankLines)
{
    // From a blank line the whole run around it goes; from a line with text, the blank lines after
    // it go. Both leave point at the start of the next text line.
    const CommandCase cases[] = {
        {"a\n\n|\n\nb", delete_blank_lines, FALSE, 1, "a\n|b", TRUE},
        {"a|\n\n\nb", delete_blank_lines, FALSE, 1, "a\n|b", TRUE},
        {"|\n\n\nb", delete_blank_lines, FALSE, 1, "\n|b", TRUE},  // one stays at the top
        {"a\n\n\n$", delete_blank_lines, FALSE, 1, "a$", TRUE},
        {"a|\nb", delete_blank_lines, FALSE, 1, "a|\nb", TRUE},
        {"", delete_blank_lines, FALSE, 1, "$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(DeleteTest, KillToEndOfLine)
{
    // Without an argument the kill stops before the line end, and takes the line end only when
    // point is already there. With one, n counts line ends, so n=1 on "a|b" kills "b\n", and 0
    // kills back to the start of the line.
    struct Row {
        const char *start;
        int f, n;
        const char *expected;
        const char *killed;
        int result;
    } rows[] = {
        {"a|bc\nd", FALSE, 1, "a|\nd", "bc", TRUE},
        {"abc|\nd", FALSE, 1, "abc|d", "\n", TRUE},
        {"ab|c", TRUE, 0, "|c", "ab", TRUE},
        {"a|b\ncd\nef", TRUE, 1, "a|cd\nef", "b\n", TRUE},
        {"a|b\ncd\nef", TRUE, 2, "a|ef", "b\ncd\n", TRUE},
        {"ab\n|cd\nef", TRUE, 2, "ab$", "cd\nef\n", TRUE},  // the rest and the whole last line
        {"ab\n|cd", TRUE, 2, "ab\n|cd", "", FALSE},           // the buffer ends first
        {"ab$", TRUE, 1, "ab$", "", FALSE},
        {"ab|c", TRUE, -1, "ab|c", "", FALSE},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.start) + " n=" + std::to_string(r.n));
        load(r.start);
        kill_buffer_clear();
        kill_buffer_append('z');  // left from an earlier kill: emptied before any check
        EXPECT_EQ(run(kill_to_end_of_line, r.f, r.n), r.result);
        EXPECT_EQ(show(), r.expected);
        EXPECT_EQ(kill_text(), r.killed);
    }
    // This reads the message left by the last row, the one with the negative count, so that row
    // has to stay last.
    EXPECT_EQ(message_line(), "neg kill");
}

TEST_F(DeleteTest, ConsecutiveKillsAccumulate)
{
    load("|ab\ncd\nef");
    // The four runs take "ab", its line end, "cd" and its line end in turn.
    for (int i = 0; i < 4; ++i) run(kill_to_end_of_line);
    EXPECT_EQ(kill_text(), "ab\ncd\n");
    EXPECT_EQ(show(), "|ef");
}

TEST_F(DeleteTest, MotionBetweenKillsStartsAFreshKill)
{
    load("|ab\ncd\nef");
    run(kill_to_end_of_line);
    run(next_line);
    run(kill_to_end_of_line);
    EXPECT_EQ(kill_text(), "cd");
    EXPECT_EQ(show(), "\n|\nef");
}

TEST_F(DeleteTest, LongKillFillsGrowingChunks)
{
    load("|" + std::string(1000, 'x'));
    EXPECT_EQ(run(kill_to_end_of_line), TRUE);
    ASSERT_NE(core_state.kill_head, nullptr);
    ASSERT_NE(core_state.kill_head->next, nullptr);
    ASSERT_NE(core_state.kill_head->next->next, nullptr);
    EXPECT_EQ(core_state.kill_head->next->next->next, nullptr);
    EXPECT_EQ(core_state.kill_tail, core_state.kill_head->next->next);
    // The second chunk is twice the first, so the third holds what is left after three times
    // KILL_FIRST_CHUNK; the text must be longer than that for a third chunk to exist.
    EXPECT_EQ(core_state.kill_tail->used, 1000 - KILL_FIRST_CHUNK - 2 * KILL_FIRST_CHUNK);
    EXPECT_EQ(kill_text(), std::string(1000, 'x'));
    EXPECT_EQ(show(), "|");
}

TEST_F(DeleteTest, ReplaceCurrentLine)
{
    struct Row {
        const char *start;
        const char *replacement;
        const char *expected;
        const char *killed;
    } rows[] = {
        {"ab\nc|d\nef", "XY", "ab\n|XY\nef", "cd\n"},
        {"ab\nc|d", "XY", "ab\n|XY", "cd\n"},  // the last line: no empty line is added
        {"ab\nc|d", "", "ab\n|", "cd\n"},
        {"|ab", "x\ny", "x\n|y", "ab\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.start) + " <- " + r.replacement);
        load(r.start);
        // Called directly, as it takes text rather than (f, n). The killed line gets a line end
        // even when it was the last, and point lands at the start of the last inserted line.
        EXPECT_EQ(replace_current_line(r.replacement), TRUE);
        EXPECT_EQ(show(), r.expected);
        EXPECT_EQ(kill_text(), r.killed);
    }
    load("a\nb");
    EXPECT_EQ(replace_current_line("x"), TRUE);
    EXPECT_EQ(buffer_text(), "x\nb");
}

TEST_F(DeleteTest, ViewModeRefuses)
{
    CommandFunction commands[] = {delete_next_character, delete_previous_character, delete_blank_lines,
                                  kill_to_end_of_line};
    for (CommandFunction command : commands) {
        current_buffer->modes = MODE_VIEW;
        load("a\n\n|b\n");
        kill_buffer_clear();
        // Unlike a count refused by kill_to_end_of_line, a refusal in VIEW mode must come before
        // the kill buffer is emptied, so the z survives.
        kill_buffer_append('z');
        EXPECT_EQ(run(command), FALSE);
        EXPECT_EQ(show(), "a\n\n|b\n");
        EXPECT_EQ(kill_text(), "z");
    }
}

}  // namespace
