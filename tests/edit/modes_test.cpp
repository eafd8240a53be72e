// Mode commands, the fill column, the position report, message-line
// commands and string insertion.
#include "command/commands.hpp"
#include "display/screen.hpp"
#include "macro/command_line.hpp"
#include "support/fake_terminal.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

class ModesTest : public EditTest {};

TEST_F(ModesTest, AddAndDeleteBufferModes)
{
    load("x");
    // Queued keys answer the prompt that the command opens, and \r ends the reply. They have to be
    // queued before the command runs. The replies here also show that case is ignored in mode
    // names.
    fake.queue("wrap\r");
    EXPECT_EQ(run(add_mode), TRUE);
    EXPECT_EQ(current_buffer->modes, MODE_WRAP);
    // The flag asks for the mode line to be redrawn; without it the screen would go on showing the
    // old modes.
    EXPECT_NE(current_window->flags & WINDOW_MODE, 0);
    fake.queue("Cmode\r");
    EXPECT_EQ(run(add_mode), TRUE);
    EXPECT_EQ(current_buffer->modes, MODE_WRAP | MODE_CMODE);
    fake.queue("WRAP\r");
    EXPECT_EQ(run(delete_mode), TRUE);
    EXPECT_EQ(current_buffer->modes, MODE_CMODE);
    // The buffer's modes and the global modes are separate masks, so changing one must leave the
    // other at zero.
    EXPECT_EQ(global_modes, 0);
}

TEST_F(ModesTest, ColoursAreAcceptedAndChangeNothing)
{
    // A colour name is a known word, so the command succeeds where an unknown word would fail, but
    // it sets no bit in either mask.
    fake.queue("blue\r");
    EXPECT_EQ(run(add_mode), TRUE);
    EXPECT_EQ(current_buffer->modes, 0);
    fake.queue("MAGENTA\r");
    EXPECT_EQ(run(add_global_mode), TRUE);
    EXPECT_EQ(global_modes, 0);
}

TEST_F(ModesTest, UnknownModeFails)
{
    // The reply starts with the valid name "wrap", so this fails only if whole names are compared
    // and not just the beginning.
    fake.queue("wrapp\r");
    EXPECT_EQ(run(add_mode), FALSE);
    EXPECT_EQ(message_line(), "No such mode!");
    EXPECT_EQ(current_buffer->modes, 0);
}

TEST_F(ModesTest, GlobalModesLeaveTheBufferAlone)
{
    fake.queue("exact\r");
    EXPECT_EQ(run(add_global_mode), TRUE);
    fake.queue("asave\r");
    EXPECT_EQ(run(add_global_mode), TRUE);
    EXPECT_EQ(global_modes, MODE_EXACT | MODE_ASAVE);
    fake.queue("exact\r");
    EXPECT_EQ(run(delete_global_mode), TRUE);
    EXPECT_EQ(global_modes, MODE_ASAVE);
    EXPECT_EQ(current_buffer->modes, 0);
}

TEST_F(ModesTest, ModePromptsAndAbort)
{
    // Control-G at the prompt gives ABORT, while an empty reply gives FALSE; callers can tell the
    // two apart.
    fake.queue("\x07");
    EXPECT_EQ(run(delete_global_mode), ABORT);
    fake.queue("\r");
    EXPECT_EQ(run(add_mode), FALSE);  // empty reply
    EXPECT_EQ(current_buffer->modes, 0);
}

TEST_F(ModesTest, SetFillColumn)
{
    // Without an argument the count is 1, and that becomes the fill column; it is not treated as
    // an error.
    EXPECT_EQ(run(set_fill_column), TRUE);
    EXPECT_EQ(fill_column, 1);
    EXPECT_EQ(message_line(), "(Fill column is 1)");
    EXPECT_EQ(run(set_fill_column, TRUE, 60), TRUE);
    EXPECT_EQ(fill_column, 60);
    EXPECT_EQ(message_line(), "(Fill column is 60)");
}

TEST_F(ModesTest, BufferPosition)
{
    // Each line counts its line end as a character, the last one too, and the end-of-buffer
    // position counts as one more line: "ab\ncd" has 6 characters and 3 lines. Point before "c"
    // has 3 characters behind it, so 3/6 is 50%. At a line end the character is 0xA. The second
    // column number is the line's width: a tab, "a" and the two-column 0x01 make 11. An empty
    // buffer reports 0% although its total is zero.
    struct Row {
        const char *start;
        const char *message;
    } rows[] = {
        {"", "Line 1/1 Col 0/0 Char 0/0 (0%) char = 0x0"},
        {"ab\n|cd", "Line 2/3 Col 0/2 Char 3/6 (50%) char = 0x63"},
        {"ab|\ncd", "Line 1/3 Col 2/2 Char 2/6 (33%) char = 0xA"},
        {"\ta|\x01", "Line 1/2 Col 9/11 Char 2/4 (50%) char = 0x1"},
        {"ab\ncd$", "Line 3/3 Col 0/0 Char 6/6 (100%) char = 0x0"},
        {"|\xe9", "Line 1/2 Col 0/1 Char 0/2 (0%) char = 0xE9"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        load(r.start);
        EXPECT_EQ(run(buffer_position), TRUE);
        EXPECT_EQ(message_line(), r.message);
    }
}

TEST_F(ModesTest, ClearMessageLineEvenWithoutEcho)
{
    // Puts a message on the line first, so that the empty text checked below can only come from
    // the command.
    set_mark(FALSE, 1);
    ASSERT_EQ(message_line(), "(Mark set)");
    // The command has to blank the line even while this flag is FALSE, and must leave the flag as
    // it found it.
    display_commands = FALSE;
    EXPECT_EQ(run(clear_message_line), TRUE);
    EXPECT_EQ(message_line(), "");
    EXPECT_EQ(display_commands, FALSE);
}

TEST_F(ModesTest, WriteMessageShowsPercentSignsAsTyped)
{
    display_commands = FALSE;
    // The reply holds "% d" and "%d", which would ask for arguments if the text were used as a
    // printf format instead of as plain data.
    fake.queue("50% done %d\r");
    EXPECT_EQ(run(write_message), TRUE);
    EXPECT_EQ(message_line(), "50% done %d");
}

TEST_F(ModesTest, InsertString)
{
    load("x|y");
    fake.queue("ab\rc\x1b");  // a carriage return is a line break in this reply
    // Escape ends this reply, since Return is part of the text. With a count of 2 the text "ab\nc"
    // goes in twice, and the second copy starts right behind the "c" of the first.
    EXPECT_EQ(run(insert_string, TRUE, 2), TRUE);
    EXPECT_EQ(show(), "xab\ncab\nc|y");
    fake.queue("z\x1b");
    // A negative count inserts as often as its absolute value.
    EXPECT_EQ(run(insert_string, TRUE, -2), TRUE);
    EXPECT_EQ(show(), "xab\ncab\nczz|y");
    fake.queue("q\x1b");
    // A zero count still reads its reply and succeeds but inserts nothing. If the reply were left
    // in the queue, the next prompt would read "q" before Control-G.
    EXPECT_EQ(run(insert_string, TRUE, 0), TRUE);
    EXPECT_EQ(show(), "xab\ncab\nczz|y");
    fake.queue("\x07");
    EXPECT_EQ(run(insert_string), ABORT);
}

TEST_F(ModesTest, OverwriteString)
{
    load("|xyz");
    fake.queue("AB\x1b");
    EXPECT_EQ(run(overwrite_string), TRUE);
    EXPECT_EQ(show(), "AB|z");
}

TEST_F(ModesTest, InsertStringInViewModeFails)
{
    // View mode belongs to the buffer, so the refusal has to come from the command; loading the
    // text still works with the mode on.
    current_buffer->modes = MODE_VIEW;
    load("|xyz");
    fake.queue("AB\x1b");
    EXPECT_EQ(run(insert_string), FALSE);
    EXPECT_EQ(show(), "|xyz");
}

}  // namespace

namespace {

// A line break put in by insert-string on the window's top line keeps the
// top line where the text starts, as typing the same keys does: in a new
// empty buffer the first line stays on the first row.
class InsertStringTopLine : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

TEST_F(InsertStringTopLine, NewEmptyBufferKeepsItsFirstLineOnTop)
{
    struct Case {
        const char *what;
        const char *keys;  // queued for the prompt; empty: the command line below
        const char *line;  // the command line
    } cases[] = {
        {"reply with Return", "ab\rcd\x1b", nullptr},
        {"command line", "", "insert-string a~nb"},
    };
    // One case uses the prompt, the other a command line in which ~n stands for the line break.
    // The loop starts a fresh editor for each, so the second does not begin with the first one's
    // text.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_editor();
        // Draws the empty buffer first, so that the update after the insertion starts from a
        // screen that already has the first line on top.
        update(TRUE);
        if (c.line != nullptr) {
            ASSERT_EQ(execute_line(c.line), TRUE);
        } else {
            fake.queue(c.keys);
            ASSERT_EQ(insert_string(FALSE, 1), TRUE);
        }
        update(FALSE);
        EXPECT_EQ(current_window->top_line, current_buffer->header->next);
        EXPECT_EQ(fake.row(0), c.line != nullptr ? "a" : "ab");
        EXPECT_EQ(fake.row(1), c.line != nullptr ? "b" : "cd");
        // "Bot" in this row would mean that the window shows the end of the buffer and has lines
        // hidden above it.
        EXPECT_EQ(fake.row(22).find("Bot"), std::string::npos) << fake.row(22);
    }
}

// In a longer buffer, a line break put in on the window's top line keeps the
// start of that line on the top row.
TEST_F(InsertStringTopLine, LineBreakOnTheTopLineOfALongerBuffer)
{
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "line " + std::to_string(i) + "\n";
    set_text(text);
    current_window->top_line = nth_line(current_buffer, 20);
    set_point(20, 4);
    update(TRUE);
    ASSERT_EQ(fake.row(0), "line 20");
    ASSERT_EQ(execute_line("insert-string X~nY"), TRUE);
    update(FALSE);
    EXPECT_EQ(fake.row(0), "lineX");
    EXPECT_EQ(fake.row(1), "Y 20");
    EXPECT_EQ(fake.row(2), "line 21");
}

}  // namespace
