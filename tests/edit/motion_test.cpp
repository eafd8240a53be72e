// Character, line, paragraph, page and buffer motion, the mark, and the
// column helpers.
#include "command/commands.hpp"
#include "display/terminal.hpp"
#include "edit/edit_state.hpp"
#include "edit/motion.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

class MotionTest : public EditTest {};

TEST_F(MotionTest, CharacterMotion)
{
    // The end of the last line and the end-of-buffer position are two places: from "abc|" one step
    // reaches "abc$", and only the step after that fails. A line end counts as one step, and a
    // negative count moves the other way, so -3 from "c|d" passes "c", the line end and "b".
    const CommandCase cases[] = {
        {"ab|c", forward_character, FALSE, 1, "abc|", TRUE},
        {"ab|\ncd", forward_character, FALSE, 1, "ab\n|cd", TRUE},
        {"abc|", forward_character, FALSE, 1, "abc$", TRUE},
        {"abc$", forward_character, FALSE, 1, "abc$", FALSE},
        {"a|b", forward_character, TRUE, 3, "ab$", FALSE},  // steps made stay made
        {"", forward_character, FALSE, 1, "$", FALSE},
        {"", backward_character, FALSE, 1, "$", FALSE},
        {"|ab", backward_character, FALSE, 1, "|ab", FALSE},
        {"ab\nc|d", backward_character, TRUE, 2, "ab|\ncd", TRUE},
        {"ab\nc|d", forward_character, TRUE, -3, "a|b\ncd", TRUE},
        {"a|b\ncd", backward_character, TRUE, -3, "ab\nc|d", TRUE},
        {"ab$", backward_character, FALSE, 1, "ab|", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(MotionTest, LineMotionAndGoalColumn)
{
    // Line motion stops at the last place not past the goal column: from column 3 it stays in
    // front of a tab that would reach 8, from column 8 it lands behind it. Leaving the last line
    // for the end-of-buffer position succeeds, a further step fails. On the first line
    // previous_line fails and leaves point alone. A count that is too large stops at the end it
    // was heading for and still returns TRUE.
    const CommandCase cases[] = {
        {"abc|\n\tx", next_line, FALSE, 1, "abc\n|\tx", TRUE},        // the tab would pass column 3
        {"abcdefgh|\n\tx", next_line, FALSE, 1, "abcdefgh\n\t|x", TRUE},
        {"a|\n\x01" "b", next_line, FALSE, 1, "a\n|\x01" "b", TRUE},  // ^A is two columns wide
        {"ab|\n\x01" "b", next_line, FALSE, 1, "ab\n\x01|b", TRUE},
        {"abcdef|\nab", next_line, FALSE, 1, "abcdef\nab|", TRUE},
        {"a|b", next_line, FALSE, 1, "ab$", TRUE},
        {"ab$", next_line, FALSE, 1, "ab$", FALSE},
        {"", next_line, FALSE, 1, "$", FALSE},
        {"", previous_line, FALSE, 1, "$", FALSE},
        {"a|b\ncd", previous_line, FALSE, 1, "a|b\ncd", FALSE},
        {"ab\nc|d", previous_line, FALSE, 1, "a|b\ncd", TRUE},
        {"ab\ncd$", previous_line, FALSE, 1, "ab\n|cd", TRUE},
        {"a|b\nc\nde\nfg", next_line, TRUE, 9, "ab\nc\nde\nfg$", TRUE},
        {"ab\nc\nde\nf|g", previous_line, TRUE, 9, "a|b\nc\nde\nfg", TRUE},
        {"ab\nc\nd|e", next_line, TRUE, -2, "a|b\nc\nde", TRUE},
        {"a|b\nc\nde", previous_line, TRUE, -2, "ab\nc\nd|e", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(MotionTest, GoalColumnSurvivesShortLinesWithinARun)
{
    // The goal is column 10. The empty line offers column 0 and the line with the tab ends at
    // column 9, yet the fourth line gets point at 10 again, because the goal is kept through the
    // run and not taken anew from point.
    load("0123456789|ab\n\n\tx\n0123456789abcdef");
    run(next_line);
    EXPECT_EQ(show(), "0123456789ab\n|\n\tx\n0123456789abcdef");
    run(next_line);
    EXPECT_EQ(show(), "0123456789ab\n\n\tx|\n0123456789abcdef");
    run(next_line);
    EXPECT_EQ(show(), "0123456789ab\n\n\tx\n0123456789|abcdef");
    run(previous_line, TRUE, 3);
    EXPECT_EQ(show(), "0123456789|ab\n\n\tx\n0123456789abcdef");
}

TEST_F(MotionTest, AnotherCommandStartsAFreshGoalColumn)
{
    load("abcdef|\nab\nabcdefgh");
    run(next_line);
    // Point is at column 2 after the first motion and at 1 after this one. Because this is not a
    // line motion, the next one takes 1 as its goal and not the old 6.
    run(backward_character);
    run(next_line);
    EXPECT_EQ(show(), "abcdef\nab\na|bcdefgh");
}

TEST_F(MotionTest, ZeroCountSnapsToTheGoalColumn)
{
    load("abcdef|");
    // Plants a goal and the flag that a line motion leaves behind, as if one had just run. Without
    // the flag next_line would take its goal from point at column 6, and point would not move.
    goal_column = 2;
    last_flags = CMDFLAG_GOAL;
    EXPECT_EQ(next_line(TRUE, 0), TRUE);
    EXPECT_EQ(show(), "ab|cdef");
}

TEST_F(MotionTest, EndsOfLineAndBuffer)
{
    // end_of_file goes to the end-of-buffer position, one step beyond the end of the last line.
    const CommandCase cases[] = {
        {"ab|cd\nef", beginning_of_line, FALSE, 1, "|abcd\nef", TRUE},
        {"ab|cd\nef", end_of_line, FALSE, 1, "abcd|\nef", TRUE},
        {"ab\nc|d", beginning_of_file, FALSE, 1, "|ab\ncd", TRUE},
        {"a|b\ncd", end_of_file, FALSE, 1, "ab\ncd$", TRUE},
        {"", beginning_of_file, FALSE, 1, "$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(MotionTest, Paragraphs)
{
    // Forward motion stops at the end of a paragraph's last line, backward motion at the first
    // nonblank of its first line. A blank line or an indented line separates paragraphs, so
    // "three" ends one and "  indented" begins the next. Counts that are too large stop at the
    // edge of the text and still succeed, as does motion in an empty buffer.
    const CommandCase cases[] = {
        {"|one two\nthree\n  indented\nfour\n\nfive", next_paragraph, FALSE, 1,
         "one two\nthree|\n  indented\nfour\n\nfive", TRUE},
        {"|one two\nthree\n  indented\nfour\n\nfive", next_paragraph, TRUE, 2,
         "one two\nthree\n  indented\nfour|\n\nfive", TRUE},
        {"|one two\nthree\n  indented\nfour\n\nfive", next_paragraph, TRUE, 9,
         "one two\nthree\n  indented\nfour\n\nfive|", TRUE},
        {"one two\nthree\n  indented\nfour\n\n|five", previous_paragraph, FALSE, 1,
         "one two\nthree\n  |indented\nfour\n\nfive", TRUE},
        {"one two\nthree\n  indented\nfour\n\n|five", previous_paragraph, TRUE, 9,
         "|one two\nthree\n  indented\nfour\n\nfive", TRUE},
        {"one two\nthree\n  indented\nfour\n\n|five", next_paragraph, TRUE, -1,
         "one two\nthree\n  |indented\nfour\n\nfive", TRUE},
        {"", next_paragraph, FALSE, 1, "$", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(MotionTest, JustifyModeOnlyStopsAtEmptyLines)
{
    // In this mode an indented line no longer starts a paragraph, so the motion passes "three" and
    // stops behind "four".
    edit_state.justify_mode = 1;
    load("|one two\nthree\n  indented\nfour\n\nfive");
    EXPECT_EQ(run(next_paragraph), TRUE);
    // edit_state is shared by the tests, so the mode is put back as soon as the motion is done.
    edit_state.justify_mode = 0;
    EXPECT_EQ(show(), "one two\nthree\n  indented\nfour|\n\nfive");
}

// A buffer of the lines "1" to "40".
void load_numbered_lines()
{
    std::string text;
    // The last line gets no line end of its own, which makes 40 lines and puts the end-of-buffer
    // position at number 41.
    for (int i = 1; i <= 40; ++i) text += std::to_string(i) + (i < 40 ? "\n" : "");
    set_text(text);
}

TEST_F(MotionTest, PageDistances)
{
    struct Row {
        bool scrolling;
        int overlap;
        int rows;
        int f, n;
        int expected_top;  // line number; 41 is the end-of-buffer position
    } rows[] = {
        {true, 0, 22, FALSE, 1, 15}, {true, 3, 22, FALSE, 1, 20}, {false, 0, 22, FALSE, 1, 21},
        {true, 0, 22, TRUE, 1, 23},  {true, 0, 22, TRUE, 2, 41},  {true, 0, 22, TRUE, 0, 1},
        {false, 0, 1, FALSE, 1, 2},  {false, 0, 2, FALSE, 1, 2},  {true, 0, 1, FALSE, 1, 2},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE("scrolling=" + std::to_string(r.scrolling) + " overlap=" + std::to_string(r.overlap) +
                     " rows=" + std::to_string(r.rows) + " n=" + std::to_string(r.n));
        fresh_editor();
        // A null scroll function stands for a terminal that cannot scroll, which is what selects
        // the longer page.
        if (!r.scrolling) term.scroll = nullptr;
        edit_state.page_overlap = r.overlap;
        current_window->rows = r.rows;
        load_numbered_lines();
        // Preparing the window may leave flags set. Clearing them lets the exact comparison below
        // see just the bits that next_page sets.
        current_window->flags = 0;
        EXPECT_EQ(run(next_page, r.f, r.n), TRUE);
        // The overlap is shared state and goes back to zero before the checks.
        edit_state.page_overlap = 0;
        EXPECT_EQ(current_window->top_line, nth_line(current_buffer, r.expected_top));
        EXPECT_EQ(current_window->dot_line, current_window->top_line);
        EXPECT_EQ(current_window->dot_offset, 0);
        EXPECT_EQ(current_window->flags, WINDOW_HARD | WINDOW_KILLS);
    }
}

TEST_F(MotionTest, PreviousPage)
{
    load_numbered_lines();
    current_window->top_line = nth_line(current_buffer, 30);
    EXPECT_EQ(run(previous_page), TRUE);
    // Paging back covers the same 14 lines as paging forward: 30 - 14 = 16.
    EXPECT_EQ(current_window->top_line, nth_line(current_buffer, 16));
    EXPECT_EQ(current_window->dot_line, current_window->top_line);
    // Paging back marks the window with WINDOW_INSERTS where paging forward uses WINDOW_KILLS.
    EXPECT_EQ(current_window->flags & (WINDOW_HARD | WINDOW_INSERTS), WINDOW_HARD | WINDOW_INSERTS);
    EXPECT_EQ(run(previous_page, TRUE, 5), TRUE);
    EXPECT_EQ(current_window->top_line, nth_line(current_buffer, 1));
    current_window->top_line = nth_line(current_buffer, 30);
    EXPECT_EQ(run(previous_page, TRUE, -1), TRUE);  // a negative count pages forward
    EXPECT_EQ(current_window->top_line, current_buffer->header);
}

TEST_F(MotionTest, GotoLineWithArgument)
{
    const CommandCase cases[] = {
        {"ab\nc|d\nef", goto_line, TRUE, 3, "ab\ncd\n|ef", TRUE},
        {"ab\nc|d\nef", goto_line, TRUE, 1, "|ab\ncd\nef", TRUE},
        {"ab\nc|d\nef", goto_line, TRUE, 0, "ab\nc|d\nef", FALSE},
        {"ab\nc|d\nef", goto_line, TRUE, -5, "ab\nc|d\nef", FALSE},
        {"ab\nc|d\nef", goto_line, TRUE, 99, "ab\ncd\nef$", TRUE},
        {"", goto_line, TRUE, 1, "$", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(MotionTest, GotoLineIsALineMotion)
{
    load("abc|\nabc\nabc");
    run(next_line);  // goal column 3
    // Coming right after next_line, goto_line carries the goal column 3 along and lands behind
    // "abc".
    EXPECT_EQ(run(goto_line, TRUE, 3), TRUE);
    EXPECT_EQ(show(), "abc\nabc\nabc|");
    EXPECT_NE(last_flags & CMDFLAG_GOAL, 0);
    // A zero count moves nothing but ends the run of line motions. The next goto_line then lands
    // at the start of its line, although point stood at column 3.
    run(forward_character, TRUE, 0);
    EXPECT_EQ(run(goto_line, TRUE, 2), TRUE);
    EXPECT_EQ(show(), "abc\n|abc\nabc");
}

TEST_F(MotionTest, GotoLineAsksWithoutArgument)
{
    load("a|b\ncd\nef");
    fake.queue("3\r");
    EXPECT_EQ(run(goto_line), TRUE);
    EXPECT_EQ(show(), "ab\ncd\n|ef");
}

TEST_F(MotionTest, GotoLineAbortedPrompt)
{
    load("a|b\ncd");
    // Control-G abandons the prompt, and point has to stay where it was.
    fake.queue("\x07");
    EXPECT_EQ(run(goto_line), ABORT);
    EXPECT_EQ(show(), "a|b\ncd");
}

TEST_F(MotionTest, MarkAndExchange)
{
    load("ab|c\nde");
    // Without a mark there is nothing to exchange with: the command fails and says so.
    EXPECT_EQ(run(exchange_point_and_mark), FALSE);
    EXPECT_EQ(message_line(), "No mark in this window");
    EXPECT_EQ(run(set_mark), TRUE);
    EXPECT_EQ(message_line(), "(Mark set)");
    run(next_line);
    EXPECT_EQ(show(), "ab^c\nde|");
    EXPECT_EQ(run(exchange_point_and_mark), TRUE);
    EXPECT_EQ(show(), "ab|c\nde^");
    // Tells the display that point has moved; the text itself has not changed.
    EXPECT_NE(current_window->flags & WINDOW_MOVE, 0);
}

TEST_F(MotionTest, ColumnHelpers)
{
    // The literal is split because "\x01c" would be read as a single hex escape. Two blanks and
    // the tab reach column 8, and the line is 8 bytes long.
    load("  \tab\x01" "c|d");
    EXPECT_EQ(current_column(FALSE), 13);  // 8 after the tab, a b, ^A two, c
    // With TRUE the count stops at the first nonblank, which gives the width of the indentation.
    // It also stops at point: with offset 1 the answer is 1.
    EXPECT_EQ(current_column(TRUE), 8);
    current_window->dot_offset = 1;
    EXPECT_EQ(current_column(TRUE), 1);
    // set_column goes on until the column is reached or passed, so 5 ends behind the tab at 8. If
    // the line is too short it returns FALSE with point at the line end. goal_offset stops before
    // a character that would pass the column.
    EXPECT_EQ(set_column(5), TRUE);
    EXPECT_EQ(current_window->dot_offset, 3);  // stops after the tab, at column 8
    EXPECT_EQ(set_column(40), FALSE);
    EXPECT_EQ(current_window->dot_offset, 8);
    goal_column = 11;
    EXPECT_EQ(goal_offset(current_window->dot_line), 5);  // before the ^A that would end at 12
}

TEST_F(MotionTest, LineNumbers)
{
    load("a\nb\n|c");
    EXPECT_EQ(current_line_number(), 3);
    load("a\nb\nc$");
    EXPECT_EQ(current_line_number(), 4);
    load("");
    EXPECT_EQ(current_line_number(), 1);
}

}  // namespace
