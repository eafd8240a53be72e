// What the update draws: line rendering, the cursor, the horizontal shift of
// a long current line, reframing, and when nothing is drawn.
#include <gtest/gtest.h>

#include <climits>

#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "display/display_helpers.hpp"
#include "display/display_state.hpp"

namespace {

// Every test starts from a newly built editor. Most tests then set text and point directly, call
// update(), and compare the fake terminal's grid and the display state with worked-out values.
// Tests that change the screen size or the windows for each case call fresh_editor() again inside
// their loop, so one case does not inherit the layout of the one before.
class Update : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

TEST_F(Update, RenderLineShowsControlAndHighBytes)
{
    struct Case {
        std::string text, shown;
    } cases[] = {
        {"a\x01z", "a^Az"},
        {"\x7F", "^?"},
        {"\x1B[", "^[["},
        {"caf\xE9!", "caf\xE9!"},
        {"abcde\tx", "abcde   x"},      // a tab at column 5 fills columns 5 to 7
        {"\tx", "        x"},
        {"1234567\t|", "1234567 |"},    // at least one space
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        set_text(c.text);
        // Draws straight into the virtual screen without an update, so the result is read with
        // virtual_text(), not from the fake terminal.
        render_line(0, 0, current_buffer->header->next);
        std::string row = virtual_text(0);
        EXPECT_EQ(row.substr(0, c.shown.size()), c.shown);
        // The cases share row 0, so the rest of the row must be blanked: "^?" is drawn over
        // "a^Az", and without the blanking "Az" would stay behind it.
        EXPECT_EQ(row.find_first_not_of(' ', c.shown.size()), std::string::npos);
        // Column arithmetic must agree with the drawing: "\tx" is 2 bytes long but ends at column
        // 9.
        EXPECT_EQ(display_column(current_buffer->header->next, static_cast<int>(c.text.size())),
                  static_cast<int>(c.shown.size()));
    }
}

TEST_F(Update, LineWiderThanScreenEndsWithDollar)
{
    // A line of exactly 80 columns still fits, so its last character stays in column 79. At 81 the
    // '$' takes that column's place.
    struct Case {
        int width;
        char last;
    } cases[] = {{79, ' '}, {80, 'x'}, {81, '$'}, {5000, '$'}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.width);
        set_text(std::string(c.width, 'x'));
        render_line(0, 0, current_buffer->header->next);
        EXPECT_EQ(virtual_text(0)[79], c.last);
        EXPECT_EQ(virtual_text(0).substr(0, 79), std::string(79, 'x'));
    }
}

// The digit at column i is i % 10, so a drawn character shows which column of the line it came
// from.
std::string line_of_digits(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('0' + i % 10);
    return s;
}

TEST_F(Update, LongLineWithPointElsewhereAndAtItsEnd)
{
    std::string text = line_of_digits(81);
    set_text("short\n" + text);
    update(FALSE);
    EXPECT_EQ(fake.row(1), text.substr(0, 79) + "$");

    // Offset 81 is the end of the line, one past its last digit. With a left bound of 73 the
    // cursor lands at 81 - 73 = 8, and screen columns 1 to 7 hold line columns 74 to 80. The '$'
    // in column 0 covers line column 73.
    set_point(2, 81);
    // Point was placed directly, not by an editor command, so the flag that reports the move is
    // raised by hand.
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(display_state.left_bound, 73);
    // The grid row keeps its trailing blanks, which the check of the 72 columns after the text
    // needs.
    std::string row = fake.grid[1];
    EXPECT_EQ(row[0], '$');
    for (int k = 1; k < 8; ++k) EXPECT_EQ(row[k], text[73 + k]) << "column " << k;
    EXPECT_EQ(row.substr(8), std::string(72, ' '));
    EXPECT_EQ(fake.cursor_row, 1);
    EXPECT_EQ(fake.cursor_col, 8);

    // Point leaves the line: the row is shown unshifted again.
    set_point(1, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.row(1), text.substr(0, 79) + "$");
    EXPECT_EQ(display_state.left_bound, 0);
    EXPECT_FALSE(display_state.virtual_screen[1]->flags & ROW_EXTENDED);
}

TEST_F(Update, ShiftAmountsForCursorColumns)
{
    // Up to column 78 nothing shifts; column 79 is the first that does. The left bound then moves
    // in steps of 64 (73, 137, 201), and the cursor is at column minus bound: 143 - 73 = 70, while
    // 144 takes the next step and gives 144 - 137 = 7.
    struct Case {
        int column, left_bound, screen_column;
    } cases[] = {{0, 0, 0}, {78, 0, 78}, {79, 73, 6}, {80, 73, 7}, {143, 73, 70}, {144, 137, 7}, {250, 201, 49}};
    set_text(line_of_digits(300));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        set_point(1, c.column);
        current_window->flags |= WINDOW_MOVE;
        update(FALSE);
        EXPECT_EQ(display_state.left_bound, c.left_bound);
        EXPECT_EQ(fake.cursor_col, c.screen_column);
        EXPECT_EQ(fake.grid[0][c.screen_column], static_cast<char>('0' + c.column % 10));
        if (c.left_bound > 0) {
            EXPECT_EQ(fake.grid[0][0], '$');
        }
    }
}

// However narrow the screen, and whatever margin and step the shift uses,
// point's character is shown, right of the '$' and left of the last column.
TEST_F(Update, ShiftKeepsPointOnNarrowScreens)
{
    struct Case {
        const char *name;
        int columns;
        bool derived;  // margin and step set by change-screen-width
    } cases[] = {{"10 columns", 10, true}, {"20 columns", 20, true}, {"25 columns", 25, true},
                 {"40 columns, start-up margin and step", 40, false}, {"80 columns", 80, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_editor(24, c.columns);
        if (c.derived) {
            ASSERT_EQ(change_screen_width(TRUE, c.columns), TRUE);
        }
        set_text(line_of_digits(400));
        update(FALSE);
        // Starts at the last column that could be shown unshifted and runs through several shifts.
        // The largest column tried is 80 + 299 = 379, inside the 400 digits, so there is a digit
        // under point each time.
        for (int column = c.columns - 2; column < c.columns + 300; ++column) {
            SCOPED_TRACE(column);
            set_point(1, column);
            current_window->flags |= WINDOW_MOVE;
            update(FALSE);
            ASSERT_LE(fake.cursor_col, c.columns - 2);
            if (display_state.left_bound > 0) {
                ASSERT_GE(fake.cursor_col, 1);
            }
            ASSERT_EQ(fake.grid[0][fake.cursor_col], static_cast<char>('0' + column % 10));
        }
    }
}

TEST_F(Update, TabsInShiftedLineStopAtTheLinesOwnColumns)
{
    // A tab at line column 75 runs to column 80; 'b' lands there.
    set_text(std::string(75, 'a') + "\tb" + std::string(20, 'c'));
    // Offset 77 is the first 'c': 75 letters, the tab, then 'b'. The tab fills columns 75 to 79,
    // 'b' is at 80 and point at 81. Were tab stops counted from the screen edge, the tab at screen
    // column 2 would run to 8 and 'b' would be one column too far right.
    set_point(1, 77);
    update(FALSE);
    ASSERT_EQ(display_state.left_bound, 73);
    EXPECT_EQ(fake.grid[0].substr(0, 10), "$a     bcc");
    EXPECT_EQ(fake.cursor_col, 81 - 73);
}

TEST_F(Update, BlankBelowBufferEndAfterShiftedLineRestored)
{
    set_text("x\n" + std::string(100, 'y'));
    set_point(2, 100);
    update(FALSE);
    set_point(1, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.row(1), std::string(79, 'y') + "$");
    // Rows 2 to 21 are the window's text rows past the end of the buffer.
    for (int r = 2; r < 22; ++r) EXPECT_EQ(fake.row(r), "") << "row " << r;
}

TEST_F(Update, ReframeWhenPointLeavesTheWindow)
{
    struct Case {
        const char *name;
        bool can_scroll;
        int jump, from_line, to_line, expected_top;
    } cases[] = {
        {"one below, scrolling", true, 1, 22, 23, 2},
        {"one above, scrolling", true, 1, 11, 10, 10},
        {"one below, no scroll op: recentred", false, 1, 22, 23, 12},
        {"jump 0 recentres", true, 0, 22, 23, 12},
        {"jump 5 below", true, 5, 22, 23, 6},
        {"far away: recentred", true, 1, 5, 80, 69},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh_editor();
        install_fake_terminal(24, 80, c.can_scroll);
        display_state.scroll_jump = c.jump;
        set_text(numbered_lines(100));
        if (c.from_line < 12) current_window->top_line = nth_line(current_buffer, 11);
        set_point(c.from_line, 0);
        current_window->flags |= WINDOW_MOVE;
        // Settles the window around the starting line; the second update is the one under test.
        update(FALSE);
        set_point(c.to_line, 0);
        current_window->flags |= WINDOW_MOVE;
        update(FALSE);
        EXPECT_EQ(current_window->top_line, nth_line(current_buffer, c.expected_top));
        EXPECT_EQ(fake.row(0), "line " + std::to_string(c.expected_top));
        EXPECT_EQ(fake.row(display_state.cursor_row), "line " + std::to_string(c.to_line));
    }
}

TEST_F(Update, ExtremeJumpsKeepPointOnScreen)
{
    // INT_MIN has no positive counterpart in an int, INT_MIN + 1 is the lowest value that can be
    // negated, and adding to INT_MAX overflows. Arithmetic on the jump has to cope with all three.
    for (int jump : {INT_MIN, INT_MIN + 1, -1000, INT_MAX}) {
        SCOPED_TRACE(jump);
        fresh_editor();
        display_state.scroll_jump = jump;
        set_text(numbered_lines(100));
        set_point(22, 0);
        update(FALSE);
        for (int line : {23, 22, 1}) {  // one below, back up, then past the top
            set_point(line, 0);
            current_window->flags |= WINDOW_MOVE;
            update(FALSE);
            EXPECT_EQ(fake.row(display_state.cursor_row), "line " + std::to_string(line));
        }
        display_state.scroll_jump = 1;
    }
}

TEST_F(Update, ForcedReframeRows)
{
    // Positive rows count from the top starting at 1, negative ones from the bottom starting at
    // -1, and 0 centres. So 5 gives row 4 and -3 gives row 19; 100 is beyond the window and is
    // held to the last row, 21.
    struct Case {
        int force_row, point_screen_row;
    } cases[] = {{1, 0}, {-1, 21}, {0, 11}, {5, 4}, {-3, 19}, {100, 21}};
    set_text(numbered_lines(100));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.force_row);
        set_point(50, 0);
        current_window->force_row = c.force_row;
        current_window->flags |= WINDOW_FORCE;
        update(FALSE);
        EXPECT_EQ(display_state.cursor_row, c.point_screen_row);
        EXPECT_EQ(fake.row(c.point_screen_row), "line 50");
        // A forced reframe is used up by one update, so later updates do not repeat it.
        EXPECT_EQ(current_window->flags, 0);
        EXPECT_EQ(current_window->force_row, 0);
    }
}

TEST_F(Update, NothingDrawnWhileMacroPlaysUnlessForced)
{
    set_text("hello");
    command_state.keyboard_macro_state = MACRO_PLAY;
    update(FALSE);
    EXPECT_EQ(fake.ops, "");
    EXPECT_EQ(fake.row(0), "");
    // The flags stay set, so the skipped redraw is still pending and not lost.
    EXPECT_NE(current_window->flags, 0);

    EXPECT_EQ(update_screen(FALSE, 1), TRUE);
    EXPECT_EQ(fake.row(0), "hello");
    command_state.keyboard_macro_state = MACRO_STOP;
}

TEST_F(Update, ModeFlagSpreadsToEveryWindowOfTheBuffer)
{
    // Both windows show the same buffer, but only the current one gets WINDOW_MODE below; the star
    // must reach the lower mode line too.
    Window *lower = add_lower_window(10, current_buffer);
    update(FALSE);
    current_buffer->flags |= BUFFER_CHANGED;
    current_window->flags |= WINDOW_MODE;
    update(FALSE);
    EXPECT_EQ(fake.row(10).substr(0, 2), "-*");
    EXPECT_EQ(fake.row(lower->top_row + lower->rows).substr(0, 2), " *");
}

// A window redrawn in full has moved or its buffer has gained or lost lines:
// its mode line shows the new position, whatever else was redrawn with it.
TEST_F(Update, PositionTextFollowsEveryFullRedrawOfAWindow)
{
    struct Case {
        const char *what;
        void (*act)(Window *upper);
        const char *upper_position;
    } cases[] = {
        {"move-window-down 50 in the upper window", [](Window *) { move_window_down(TRUE, 50); }, " 25%"},
        {"100 new lines typed in the lower window, at the end",
         [](Window *upper) {
             upper->top_line = upper->dot_line = nth_line(current_buffer, 51);
             upper->flags |= WINDOW_HARD | WINDOW_MODE;
             // Brings " 25%" onto the screen before the typing, so the later " 16%" can only come
             // from a redrawn mode line.
             update(FALSE);
             ASSERT_EQ(fake.row(10).substr(73, 4), " 25%");
             current_window = upper->next;
             current_window->dot_line = nth_line(current_buffer, 200);  // below the upper window's lines
             ASSERT_EQ(newline(TRUE, 100), TRUE);
         },
         " 16%"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fresh_editor();
        set_text(numbered_lines(200));
        current_buffer->flags |= BUFFER_CHANGED;
        Window *upper = current_window;
        add_lower_window(10, current_buffer);
        update(FALSE);
        ASSERT_EQ(fake.row(10).substr(73, 4), " Top");
        c.act(upper);
        update(FALSE);
        EXPECT_EQ(fake.row(10).substr(73, 4), c.upper_position);
    }
}

TEST_F(Update, FirstUpdateClearsTheScreen)
{
    set_text("one\ntwo");
    // Clearing the page also wipes the message line, so the update must drop this flag as well.
    message_present = TRUE;
    update(FALSE);
    EXPECT_EQ(fake.count("erase_page"), 1);
    EXPECT_FALSE(screen_garbage);
    EXPECT_FALSE(message_present);
    EXPECT_EQ(fake.row(0), "one");
    EXPECT_EQ(fake.row(1), "two");
    EXPECT_EQ(fake.flushes, 1);
    EXPECT_FALSE(display_state.displaying);
}

}  // namespace
