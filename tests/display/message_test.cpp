/*
 * Drives the message functions and checks two results side by side: what the fake terminal holds
 * on its bottom row, and the cursor position and message_present flag that the display code keeps.
 * Each test starts with the initial screen already drawn and the log emptied, so output and
 * operation counts come from message traffic alone. Cases within a test share one screen, so the
 * order of their writes matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display/display_helpers.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"

namespace {

class Message : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        draw_and_forget();
    }
    // Read from the fake terminal, not from the editor's own record of the screen. Trailing blanks
    // don't show, so a line erased with spaces compares equal to "".
    std::string message_line() const { return fake.row(term.last_row); }
};

TEST_F(Message, Directives)
{
    // With %* the one argument is an array of longs, and the directives after it take its elements
    // in order, %d and %x included. Static storage lets the lambdas below use it without a
    // capture.
    static const long position[] = {3, 10, 4, 20, 35, 200, 17, 0x41};
    static const long words[] = {12, 60, 3, 500};
    // %f takes hundredths as an integer: 725 gives 7.25 and 5 gives 0.05. Negative hex is a sign
    // and a magnitude, so -31 gives -1F.
    struct Case {
        const char *expected;
        std::function<void()> write;
    } cases[] = {
        {"0 substitutions", [] { message_write("%d substitutions", 0); }},
        {"-5 substitutions", [] { message_write("%d substitutions", -5); }},
        {"FF", [] { message_write("%x", 255); }},
        {"10", [] { message_write("%o", 8); }},
        {"-1F", [] { message_write("%x", -31); }},
        {"-2147483648", [] { message_write("%d", -2147483647 - 1); }},
        {"1234567 bytes", [] { message_write("%D bytes", 1234567L); }},
        {"(Saving a.txt)", [] { message_write("(Saving %s)", "a.txt"); }},
        {"7.25 0.05 3.00", [] { message_write("%f %f %f", 725, 5, 300); }},
        {"%Macro not active", [] { message_write("%%Macro not active"); }},
        {"100%", [] { message_write("%d%%", 100); }},
        {"q", [] { message_write("%q"); }},  // an unknown directive prints its character
        {"(Reading ^[[2Jx^G)", [] { message_write("(Reading %s)", "\x1b[2Jx\x07"); }},
        {"Line 3/10 Col 4/20 Char 35/200 (17%) char = 0x41",
         [] { message_write("%*Line %d/%d Col %d/%d Char %D/%D (%d%%) char = 0x%x", position); }},
        {"Words 12 Chars 60 Lines 3 Avg chars/word 5.00",
         [] { message_write("%*Words %D Chars %D Lines %d Avg chars/word %f", words); }},
    };
    // Nothing is erased between cases, so a short text such as "FF" must also clear what the
    // longer one before it left.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        c.write();
        EXPECT_EQ(message_line(), c.expected);
        EXPECT_EQ(display_state.physical_row, term.last_row);
        EXPECT_EQ(display_state.physical_column, static_cast<int>(strlen(c.expected)));
        EXPECT_TRUE(message_present);
    }
}

TEST_F(Message, LongerMessageIsClearedByShorterOne)
{
    for (int eol : {TRUE, FALSE}) {
        SCOPED_TRACE(eol ? "with ce" : "without ce");
        display_state.eol_exists = eol;
        message_write("(A rather long message that fills much of the line)");
        message_write("(Short)");
        EXPECT_EQ(message_line(), "(Short)");
        EXPECT_EQ(fake.count("erase_to_eol") > 0, eol == TRUE);
        // Without this the erase logged in the first pass would still be counted in the second,
        // which expects none.
        fake.clear_log();
    }
}

TEST_F(Message, NeverReachesTheLastColumn)
{
    std::string long_text(200, 'x');
    message_write("%s and %d more %s", long_text.c_str(), 5, "words");
    EXPECT_EQ(message_line(), std::string(79, 'x'));
    EXPECT_EQ(display_state.physical_column, 79);
    EXPECT_EQ(fake.overflows, 0);
    EXPECT_EQ(fake.bottom_right_writes, 0);
    // Counts writes, not contents: text past the cut must never be sent, even if something
    // overwrote it later.
    EXPECT_EQ(fake.row_writes[term.last_row], 79);
    for (int r = 0; r < term.last_row; ++r) EXPECT_EQ(fake.row_writes[r], 0) << "row " << r;
}

TEST_F(Message, DisplayCommandsOff)
{
    message_write("(Old)");
    fake.clear_log();
    display_commands = FALSE;
    // The first message set this, so it is cleared by hand to show that the suppressed write
    // leaves it alone.
    message_present = FALSE;
    message_write("(Mark set)");
    EXPECT_EQ(message_line(), "(Old)");
    EXPECT_EQ(fake.cursor_row, term.last_row);
    EXPECT_EQ(fake.cursor_col, 0);
    EXPECT_FALSE(message_present);
    message_erase();
    EXPECT_EQ(message_line(), "(Old)");

    message_force("(Mark set)");
    EXPECT_EQ(message_line(), "(Mark set)");
    EXPECT_EQ(display_commands, FALSE);
}

TEST_F(Message, ForcedTextReadsNoArguments)
{
    message_force("50%d of %s %%");
    EXPECT_EQ(message_line(), "50d of s %");
}

TEST_F(Message, EraseWithAndWithoutCe)
{
    message_write("(Some message)");
    message_erase();
    EXPECT_EQ(message_line(), "");
    EXPECT_FALSE(message_present);
    EXPECT_EQ(fake.count("erase_to_eol"), 2);  // one after the message, one to erase

    display_state.eol_exists = FALSE;
    message_write("(Some message)");
    // Without ce the write may pad with blanks itself, so its output is dropped before the erase
    // is measured.
    fake.clear_log();
    message_erase();
    EXPECT_EQ(message_line(), "");
    EXPECT_EQ(fake.output, std::string(79, ' '));
    EXPECT_EQ(fake.count("erase_to_eol"), 0);
    // Two real moves bring the cursor back to the start of the line.
    EXPECT_EQ(fake.ops, "move 23 0\nmove 23 1\nmove 23 0\n");
    EXPECT_EQ(fake.cursor_col, 0);
    EXPECT_EQ(display_state.physical_column, 0);
}

TEST_F(Message, HelpersKeepPhysicalColumn)
{
    move_cursor(term.last_row, 0);
    message_put_string("n=");
    message_put_int(-42, 10);
    message_put_long(70000L, 10);
    message_put_fixed(-725);
    EXPECT_EQ(message_line(), "n=-4270000-7.25");
    // 2 for "n=", 3 for "-42", 5 for "70000" and 5 for "-7.25" make 15.
    EXPECT_EQ(display_state.physical_column, 15);
}

}  // namespace
