// Line breaks, indentation, tabs and their conversion, trimming,
// transposition and quoting.
#include <cstdlib>

#include "command/commands.hpp"
#include "edit/motion.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

// Checks the commands that break and indent lines, convert tabs and spaces, trim, swap and quote
// characters. Table rows go through check(), which loads the marked text, runs the command and
// compares both status and buffer. The results also depend on globals such as the buffer modes,
// tab_mask, fill_column and soft_tab_size, which a test sets before running the command. Quoted
// characters are queued on the fake terminal first, because the command reads its key from there.
class InsertTest : public EditTest {};

TEST_F(InsertTest, Newline)
{
    // A count makes that many breaks and a negative one is refused without a change. At the
    // end-of-buffer position the break adds an empty line and point stays at the end of the
    // buffer.
    const CommandCase cases[] = {
        {"ab|cd", newline, FALSE, 1, "ab\n|cd", TRUE},
        {"ab|cd", newline, TRUE, 2, "ab\n\n|cd", TRUE},
        {"ab|cd", newline, TRUE, -1, "ab|cd", FALSE},
        {"ab$", newline, FALSE, 1, "ab\n$", TRUE},
        {"", newline, FALSE, 1, "$", TRUE},  // one empty line before the end of the buffer
    };
    for (const CommandCase &c : cases) check(c);
    load("");
    run(newline);
    EXPECT_EQ(current_buffer->header->next->next, current_buffer->header);
}

TEST_F(InsertTest, NewlinePastTheFillColumnWrapsFirst)
{
    current_buffer->modes = MODE_WRAP;
    fill_column = 10;
    // This line is 14 columns wide, past column 10, so "cccc" is moved to its own line before the
    // newline itself is made. The second text is only 9 columns wide and gets a plain newline.
    load("aaaa bbbb cccc|");
    EXPECT_EQ(run(newline), TRUE);
    EXPECT_EQ(show(), "aaaa bbbb\ncccc\n|");
    load("aaaa bbbb|");  // not past the fill column
    EXPECT_EQ(run(newline), TRUE);
    EXPECT_EQ(show(), "aaaa bbbb\n|");
}

TEST_F(InsertTest, CmodeNewlineKeepsIndentation)
{
    struct Row {
        const char *start;
        int soft_tabs;
        const char *expected;
    } rows[] = {
        {"    {|", 0, "    {\n    \t|"},
        {"    {|", 4, "    {\n        |"},
        {"\tx = 1;|", 0, "\tx = 1;\n\t|"},
        {"{|", 0, "{\n\t|"},
        {"  a|b", 0, "  a\n  |b"},
        // A break within the indentation keeps all of it on the new line.
        {"    |", 0, "    \n    |"},
        {"\t|", 0, "\t\n\t|"},
        {"    |x", 0, "    \n    |x"},
        {"  |  x", 0, "  \n  |  x"},
        {"|  x", 0, "\n|  x"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        current_buffer->modes = MODE_CMODE;
        soft_tab_size = r.soft_tabs;
        load(r.start);
        EXPECT_EQ(run(newline), TRUE);
        EXPECT_EQ(show(), r.expected);
    }
    soft_tab_size = 0;
}

TEST_F(InsertTest, CmodeNewlineWithCountIsPlain)
{
    current_buffer->modes = MODE_CMODE;
    load("  {|");
    // An explicit count turns the indentation off, even after a '{'.
    EXPECT_EQ(run(newline, TRUE, 2), TRUE);
    EXPECT_EQ(show(), "  {\n\n|");
}

TEST_F(InsertTest, NewlineAndIndent)
{
    // The indentation is built again from its width: 10 columns of spaces become one tab and 2
    // spaces. With a count every new line is indented, so the line between the two breaks keeps
    // its two spaces.
    const CommandCase cases[] = {
        {"          abc|", newline_and_indent, FALSE, 1, "          abc\n\t  |", TRUE},
        {"\tab|cd", newline_and_indent, FALSE, 1, "\tab\n\t|cd", TRUE},
        {"  |", newline_and_indent, TRUE, 2, "  \n  \n  |", TRUE},
        {"x|", newline_and_indent, TRUE, -1, "x|", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

// With tab stops every 4 columns the new indentation is made of 4-column tabs.
TEST_F(InsertTest, NewlineAndIndentWithOtherTabSize)
{
    tab_mask = 3;
    // Six columns become one 4-column tab and 2 spaces, and a tab plus a space is 5 columns and
    // comes out the same.
    const CommandCase cases[] = {
        {"\t\tx|", newline_and_indent, FALSE, 1, "\t\tx\n\t\t|", TRUE},
        {"      x|", newline_and_indent, FALSE, 1, "      x\n\t  |", TRUE},
        {"\t x|", newline_and_indent, FALSE, 1, "\t x\n\t |", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
    // The mask is one less than the tab width, so 7 brings back stops every 8 columns.
    tab_mask = 7;
}

TEST_F(InsertTest, OpenLine)
{
    // The breaks go in after point, which stays at the end of the old text. A count of 0 succeeds
    // and changes nothing.
    const CommandCase cases[] = {
        {"ab|cd", open_line, FALSE, 1, "ab|\ncd", TRUE},
        {"ab|cd", open_line, TRUE, 2, "ab|\n\ncd", TRUE},
        {"ab|cd", open_line, TRUE, 0, "ab|cd", TRUE},
        {"ab|cd", open_line, TRUE, -1, "ab|cd", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(InsertTest, HandleTabWithSoftTabs)
{
    load("a|");
    // With an argument the command only sets the soft tab size and inserts nothing. At size 4 the
    // next tab after "a" adds 3 spaces to reach column 4, and the one after that adds 4. Size 0
    // brings real tabs back, and a negative size is refused and leaves the setting as it was.
    EXPECT_EQ(run(handle_tab, TRUE, 4), TRUE);
    EXPECT_EQ(show(), "a|");
    EXPECT_EQ(run(handle_tab), TRUE);
    EXPECT_EQ(show(), "a   |");
    EXPECT_EQ(run(handle_tab), TRUE);
    EXPECT_EQ(show(), "a       |");
    EXPECT_EQ(run(handle_tab, TRUE, 0), TRUE);
    EXPECT_EQ(run(handle_tab), TRUE);
    EXPECT_EQ(show(), "a       \t|");
    EXPECT_EQ(run(handle_tab, TRUE, -1), FALSE);
    EXPECT_EQ(soft_tab_size, 0);
}

TEST_F(InsertTest, Detab)
{
    // The count is a number of lines: a positive one works downwards and leaves point after the
    // last line done, a negative one works upwards. Running out of lines is no failure, as 5 on
    // two lines shows. In the control byte rows \x01 already fills 2 columns, so its tab becomes 6
    // spaces, while four such bytes fill 8 and the tab becomes 8 more.
    const CommandCase cases[] = {
        {"a\tb|", detab_line, FALSE, 1, "a       b$", TRUE},  // point goes on to the next line
        {"\t\tx|", detab_line, FALSE, 1, "                x$", TRUE},
        {"ab\tc\td", detab_line, FALSE, 1, "ab      c       d$", TRUE},
        {"|\tx\n\ty\nz", detab_line, TRUE, 2, "        x\n        y\n|z", TRUE},
        {"\tx\n|\ty", detab_line, TRUE, -2, "|        x\n        y", TRUE},
        {"|\tx\n\ty", detab_line, TRUE, 5, "        x\n        y$", TRUE},
        {"|\tx", detab_line, TRUE, 0, "|\tx", TRUE},
        // The spaces fill the tab's columns: a control byte is two columns wide.
        {"\x01\tb", detab_line, FALSE, 1, "\x01      b$", TRUE},
        {"\x01\x02\x03\x04\tb", detab_line, FALSE, 1, "\x01\x02\x03\x04        b$", TRUE},
        {"\x7f\x01\t\tb", detab_line, FALSE, 1, "\x7f\x01            b$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(InsertTest, Entab)
{
    // Two or more spaces that reach a tab stop become a tab, and spaces in front of an existing
    // tab are absorbed by it. In the \x01 row the 7 spaces cover columns 2 to 8: six of them reach
    // the stop at 8 and become the tab, and the seventh stays, so the x keeps column 9.
    const CommandCase cases[] = {
        {"        x", entab_line, FALSE, 1, "\tx$", TRUE},
        {"a       b", entab_line, FALSE, 1, "a\tb$", TRUE},
        {"ab      ", entab_line, FALSE, 1, "ab      $", TRUE},  // trailing spaces stay
        {"       \tx", entab_line, FALSE, 1, "\tx$", TRUE},
        {"abcdefg h", entab_line, FALSE, 1, "abcdefg h$", TRUE},  // one space before a stop stays
        {"a  \tb", entab_line, FALSE, 1, "a\tb$", TRUE},
        {"                x", entab_line, FALSE, 1, "\t\tx$", TRUE},
        {"   x    y", entab_line, FALSE, 1, "   x\ty$", TRUE},
        // A control byte is two columns wide, so the tab must not move the x.
        {"\x01       x", entab_line, FALSE, 1, "\x01\t x$", TRUE},
        {"|        a\n        b", entab_line, TRUE, 2, "\ta\n\tb$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(InsertTest, LineLoopClearsTheGoalAndMarksTheChange)
{
    load("|a");
    last_flags = CMDFLAG_GOAL;
    this_flags = 0;
    EXPECT_EQ(entab_line(FALSE, 1), TRUE);
    EXPECT_EQ(this_flags & CMDFLAG_GOAL, 0);
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);  // even though nothing changed
}

TEST_F(InsertTest, Trim)
{
    // Only blanks after point are removed: in "ab  |  " the two before it stay. Point then moves
    // to the next line, or to the end of that line if it is shorter.
    const CommandCase cases[] = {
        {"ab|    ", trim_line, FALSE, 1, "ab$", TRUE},
        {"ab  |  \nx", trim_line, FALSE, 1, "ab  \nx|", TRUE},
        {"|ab \t ", trim_line, FALSE, 1, "ab$", TRUE},
        {"|a  \nb \t\nc", trim_line, TRUE, 3, "a\nb\nc$", TRUE},
        {"a \n|b ", trim_line, TRUE, -2, "|a\nb", TRUE},
        {"", trim_line, FALSE, 1, "$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

// A second window on the current buffer, below the first.
Window *second_window()
{
    // calloc leaves the remaining fields zero, so the window has no mark until a test sets one.
    // The current window's next pointer is overwritten, so this expects no window after it.
    auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
    w->buffer = current_buffer;
    w->top_line = current_buffer->header->next;
    w->rows = 5;
    current_window->next = w;
    ++current_buffer->window_count;
    return w;
}

TEST_F(InsertTest, TrimKeepsOtherWindowsWithinTheLine)
{
    load("ab|    \nc");
    Window *other = second_window();
    other->dot_line = other->mark_line = current_window->dot_line;
    // The line shrinks from 6 characters to 2, so offsets 6, 4 and 5 would all lie past its end.
    // Every position on the line has to be pulled back to 2, in both windows.
    other->dot_offset = 6;
    other->mark_offset = 4;
    current_window->mark_line = current_window->dot_line;
    current_window->mark_offset = 5;
    EXPECT_EQ(run(trim_line), TRUE);
    EXPECT_EQ(show(), "ab^\nc|");
    EXPECT_EQ(other->dot_offset, 2);
    EXPECT_EQ(other->mark_offset, 2);
}

TEST_F(InsertTest, Transpose)
{
    // The characters on either side of point are swapped and point keeps its offset. At the end of
    // a line the last two are swapped instead. At the start of a line, or with a single character,
    // there is no pair and the command fails.
    const CommandCase cases[] = {
        {"|ab", transpose_characters, FALSE, 1, "|ab", FALSE},
        {"ab|", transpose_characters, FALSE, 1, "ba|", TRUE},
        {"a|bc", transpose_characters, FALSE, 1, "b|ac", TRUE},
        {"a|", transpose_characters, FALSE, 1, "a|", FALSE},
        {"", transpose_characters, FALSE, 1, "$", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(InsertTest, QuoteCharacter)
{
    load("a|b");
    fake.queue("\r");
    EXPECT_EQ(run(quote_character, TRUE, 2), TRUE);
    EXPECT_EQ(show(), "a\r\r|b");
    fake.queue("\n");
    EXPECT_EQ(run(quote_character), TRUE);
    EXPECT_EQ(show(), "a\r\r\n|b");
    fake.queue("x");
    EXPECT_EQ(run(quote_character, TRUE, 0), TRUE);  // the key is read and dropped
    EXPECT_EQ(fake.input.size(), 0u);
    EXPECT_EQ(show(), "a\r\r\n|b");
}

TEST_F(InsertTest, ViewModeRefusesAndChangesNothing)
{
    CommandFunction commands[] = {newline,   newline_and_indent, open_line, detab_line,
                                  entab_line, trim_line,         transpose_characters};
    for (CommandFunction command : commands) {
        current_buffer->modes = MODE_VIEW;
        // The flag is checked as well as the text because entab_line marks the buffer changed even
        // when it converts nothing.
        load("\ta  b|  ");
        EXPECT_EQ(run(command), FALSE);
        EXPECT_EQ(show(), "\ta  b|  ");
        EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
    }
}

}  // namespace
