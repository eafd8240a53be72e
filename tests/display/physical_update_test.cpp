// What the update sends to the terminal: only changed bytes, erase to end of
// line when it pays, the terminal's scroll for moved bands of rows.
#include <gtest/gtest.h>

#include <cstring>

#include "command/commands.hpp"
#include "core/line.hpp"
#include "display/display_helpers.hpp"
#include "display/display_state.hpp"

namespace {

class PhysicalUpdate : public ::testing::Test {
protected:
    void SetUp() override { start(true); }

    void start(bool can_scroll)
    {
        fresh_editor();
        install_fake_terminal(24, 80, can_scroll);
        set_text(numbered_lines(40));
        current_buffer->flags |= BUFFER_CHANGED;  // the mode line already shows the change marker
        draw_and_forget();
    }

    // The screen a full redraw would show for rows 0 to 21.
    void expect_window_shows_from(int first_line)
    {
        for (int r = 0; r < 22; ++r) {
            int n = first_line + r;
            EXPECT_EQ(fake.row(r), n <= 40 ? "line " + std::to_string(n) : "") << "row " << r;
        }
    }
};

TEST_F(PhysicalUpdate, TypingACharacterSendsOnlyThatCharacter)
{
    set_point(3, 6);
    ASSERT_EQ(insert_chars(1, 'x'), TRUE);
    update(FALSE);
    EXPECT_EQ(fake.output, "x");
    EXPECT_EQ(fake.rows_written(), 1);
    EXPECT_EQ(fake.row_writes[2], 1);
    EXPECT_EQ(fake.ops, "move 2 6\n");  // after the 'x' the cursor is already in place
    EXPECT_EQ(fake.flushes, 1);
    EXPECT_EQ(fake.row(2), "line 3x");
}

TEST_F(PhysicalUpdate, ChangedSpanWithinARow)
{
    struct Case {
        const char *name;
        int offset, change;  // change > 0: insert that many 'X'; < 0: delete -change bytes
        const char *sent;
        int erase_ops;
    } cases[] = {
        // Moving right by a few columns on the cursor's row resends what the
        // terminal shows there, which is shorter than a cursor motion.
        {"insert in the middle", 2, 1, "abXcdefghij", 0},
        {"insert near the end", 8, 2, "XXij", 0},
        {"delete in the middle", 3, -1, "abcefghij ", 0},
        {"delete 3 at the end: spaces", 7, -3, "   ", 0},
        {"delete 4 at the end: erase", 6, -4, "", 1},
        {"delete all: erase", 0, -10, "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_text("abcdefghij\nnext");
        current_buffer->flags |= BUFFER_CHANGED;
        draw_and_forget();
        set_point(1, c.offset);
        if (c.change > 0)
            insert_chars(c.change, 'X');
        else
            delete_chars(-c.change, FALSE);
        update(FALSE);
        EXPECT_EQ(fake.output, c.sent);
        EXPECT_EQ(fake.count("erase_to_eol"), c.erase_ops);
        EXPECT_EQ(fake.rows_written(), c.sent[0] != '\0' ? 1 : 0);
        EXPECT_EQ(fake.grid[0], virtual_text(0));
    }
}

TEST_F(PhysicalUpdate, NoEraseOnTerminalWithoutCe)
{
    display_state.eol_exists = FALSE;
    set_point(12, 3);
    delete_chars(4, FALSE);  // "line 12" becomes "lin"
    fake.clear_log();
    update(FALSE);
    EXPECT_EQ(fake.output, "    ");
    EXPECT_EQ(fake.count("erase_to_eol"), 0);
}

TEST_F(PhysicalUpdate, NothingToChangeSendsOnlyTheCursor)
{
    update(FALSE);
    EXPECT_EQ(fake.bytes_sent, 0);
    EXPECT_EQ(fake.ops, "");

    set_point(5, 2);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.ops, "move 4 2\n");
    EXPECT_EQ(fake.output, "");
    EXPECT_EQ(fake.flushes, 2);
}

TEST_F(PhysicalUpdate, PointMovingBelowTheWindowScrollsOneLine)
{
    set_point(22, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    fake.clear_log();

    set_point(23, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.scrolls, 1);
    EXPECT_EQ(fake.count("scroll 1 0 21"), 1);
    expect_window_shows_from(2);
    // Only the new bottom row and the mode line are written.
    for (int r = 0; r < 21; ++r) EXPECT_EQ(fake.row_writes[r], 0) << "row " << r;
    EXPECT_EQ(fake.row_writes[21], static_cast<int>(strlen("line 23")));
}

TEST_F(PhysicalUpdate, PointMovingAboveTheWindowScrollsDown)
{
    current_window->top_line = nth_line(current_buffer, 10);
    set_point(10, 0);
    current_window->flags |= WINDOW_HARD;
    update(FALSE);
    fake.clear_log();

    set_point(9, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.count("scroll 0 1 21"), 1);
    expect_window_shows_from(9);
    EXPECT_EQ(fake.row_writes[0], static_cast<int>(strlen("line 9")));
    for (int r = 1; r < 22; ++r) EXPECT_EQ(fake.row_writes[r], 0) << "row " << r;
}

TEST_F(PhysicalUpdate, WithoutScrollTheWindowIsRedrawnRecentred)
{
    start(false);
    set_point(22, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    fake.clear_log();
    set_point(23, 0);
    current_window->flags |= WINDOW_MOVE;
    update(FALSE);
    EXPECT_EQ(fake.scrolls, 0);
    expect_window_shows_from(12);
}

TEST_F(PhysicalUpdate, NewlineAtStartOfRowFiveScrollsTheRowsBelow)
{
    set_point(6, 0);
    ASSERT_EQ(split_line(), TRUE);
    update(FALSE);
    EXPECT_EQ(fake.count("scroll 5 6 16"), 1);
    EXPECT_EQ(fake.row(5), "");
    EXPECT_EQ(fake.row(6), "line 6");
    EXPECT_EQ(fake.row(21), "line 21");
    for (int r = 0; r < 22; ++r) EXPECT_EQ(fake.row_writes[r], 0) << "row " << r;
}

TEST_F(PhysicalUpdate, DeletingALineScrollsTheRowsBelowUp)
{
    set_point(5, 0);
    ASSERT_EQ(delete_chars(static_cast<int32_t>(strlen("line 5")) + 1, FALSE), TRUE);
    update(FALSE);
    EXPECT_EQ(fake.scrolls, 1);
    EXPECT_EQ(fake.row(4), "line 6");
    EXPECT_EQ(fake.row(20), "line 22");
    EXPECT_EQ(fake.row(21), "line 23");
    for (int r = 0; r < 22; ++r) EXPECT_EQ(fake.grid[r], virtual_text(r)) << "row " << r;
    EXPECT_LT(fake.rows_written(), 5);
}

// Rows written straight into both images: physical rows "A".."E" then
// distinct rows; the virtual screen shows a new row 0 and then the first
// `moved` physical rows one row lower, then something else.
int scroll_for_band(int moved)
{
    const char *names[] = {"A", "B", "C", "D", "E"};
    for (int r = 0; r < term.last_row; ++r) {
        std::string p = r < 5 ? names[r] : "other " + std::to_string(r);
        std::string v = r == 0 ? "new" : r <= moved ? names[r - 1] : "changed " + std::to_string(r);
        set_row_text(display_state.physical_screen[r], p);
        set_row_text(display_state.virtual_screen[r], v);
    }
    return try_scroll(TRUE);
}

TEST_F(PhysicalUpdate, OnlyBandsOfThreeRowsOrMoreAreScrolled)
{
    EXPECT_EQ(scroll_for_band(2), FALSE);
    EXPECT_EQ(fake.scrolls, 0);
    EXPECT_EQ(scroll_for_band(3), TRUE);
    EXPECT_EQ(fake.count("scroll 0 1 3"), 1);
    EXPECT_EQ(physical_text(3).substr(0, 1), "C");
    EXPECT_EQ(physical_text(0).substr(0, 3), "   ");  // uncovered row is blank
    EXPECT_TRUE(display_state.virtual_screen[0]->flags & ROW_CHANGED);
    EXPECT_EQ(display_state.physical_row, fake.cursor_row);  // the scroll keeps the tracked cursor right
}

TEST_F(PhysicalUpdate, RowChangingVideoModeIsRewrittenWhole)
{
    // The mode line moves up when the window shrinks: its old row becomes text.
    current_window->rows = 10;
    current_window->flags |= WINDOW_HARD;
    add_lower_window(10, current_buffer);
    update(FALSE);
    EXPECT_EQ(fake.reverse_row(10), std::string(80, 'R'));
    EXPECT_EQ(fake.reverse_row(22), std::string(80, 'R'));
    EXPECT_EQ(fake.reverse_row(11), "");
    EXPECT_EQ(fake.row(11), "line 1");
    for (int r = 0; r < 23; ++r) EXPECT_EQ(fake.grid[r], virtual_text(r)) << "row " << r;
}

TEST_F(PhysicalUpdate, GarbageClearsAndRedrawsEverything)
{
    screen_garbage = TRUE;
    update(FALSE);
    EXPECT_EQ(fake.count("erase_page"), 1);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(fake.grid[r], virtual_text(r)) << "row " << r;
    EXPECT_EQ(fake.reverse_row(22), std::string(80, 'R'));
}

// A band scrolled over a mode line leaves the rows it uncovered in plain
// video on the terminal; a mode line drawn there again must come out whole
// in reverse video, its spaces included.
TEST_F(PhysicalUpdate, MoveOverAModeLineKeepsTheVideoModeOfEveryRow)
{
    current_window->rows = 10;
    Window *lower = add_lower_window(10, current_buffer);
    update(FALSE);
    current_window = lower;
    mark_mode_lines();
    draw_and_forget();
    ASSERT_EQ(newline(FALSE, 1), TRUE);  // a new empty line at the top of both windows
    update(FALSE);
    ASSERT_EQ(fake.scrolls, 1);
    for (int r = 0; r < 23; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(fake.grid[r], virtual_text(r));
        bool mode_line = r == 10 || r == 22;
        EXPECT_EQ(fake.reverse_row(r), mode_line ? std::string(80, 'R') : "");
    }
}

// Lines in a pattern that repeats every seven lines, each with its number.
std::string patterned_lines(int n)
{
    static const char *const words[] = {"alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf"};
    std::string text;
    for (int i = 0; i < n; ++i) {
        char number[16];
        snprintf(number, sizeof number, "%06d", i);
        text += number;
        for (int k = 0; k < 6; ++k) text += std::string(" ") + words[(i + k) % 7];
        text += '\n';
    }
    return text;
}

// After a jump the rows shown may be nearly what is wanted a row or more
// away: the band is moved with one scroll and only the differences are sent,
// and the screen ends as a full redraw would leave it, in either direction
// and with or without a second window below.
TEST_F(PhysicalUpdate, RowsNearlyWantedElsewhereAreMovedThenMended)
{
    struct Case {
        const char *name;
        int from_top, to_top;  // lines at the top of the window before and after
        bool two_windows;
        int screen_rows;  // a tall screen tries each shift on a sample first
    } cases[] = {
        {"down", 1, 1990, false, 24},
        {"up", 1990, 1, false, 24},
        {"down, upper of two windows", 1, 1990, true, 24},
        {"down, tall screen", 1, 1990, false, 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        long sent[2];
        for (int can_scroll = 0; can_scroll < 2; ++can_scroll) {
            fresh_editor(c.screen_rows, 80);
            install_fake_terminal(c.screen_rows, 80, can_scroll != 0);
            set_text(patterned_lines(2100));
            ASSERT_EQ(current_window->rows, c.screen_rows - 2);
            if (c.two_windows) {
                current_window->rows = 10;
                Window *lower = add_lower_window(10, current_buffer);
                lower->top_line = nth_line(current_buffer, 500);
                lower->dot_line = lower->top_line;
            }
            current_window->top_line = current_window->dot_line = nth_line(current_buffer, c.from_top);
            draw_and_forget();
            current_window->top_line = current_window->dot_line = nth_line(current_buffer, c.to_top);
            current_window->flags |= WINDOW_HARD;
            update(FALSE);
            sent[can_scroll] = fake.bytes_sent;
            if (can_scroll) {
                EXPECT_EQ(fake.scrolls, 1);
            }
            for (int r = 0; r < term.last_row; ++r) EXPECT_EQ(fake.grid[r], virtual_text(r)) << "row " << r;
            if (c.two_windows) {
                EXPECT_EQ(fake.reverse_row(10), std::string(80, 'R'));
                EXPECT_EQ(fake.reverse_row(22), std::string(80, 'R'));
                EXPECT_EQ(fake.row(11).substr(0, 6), "000499");
            }
        }
        EXPECT_LT(sent[1] * 2, sent[0]);
    }
}

// Rows that share nothing with any shifted row are sent as they are.
TEST_F(PhysicalUpdate, UnrelatedRowsAreNotShifted)
{
    std::string text;
    for (int i = 0; i < 60; ++i) text += std::string(static_cast<size_t>(10 + i % 40), i < 30 ? 'x' : 'y') + "\n";
    set_text(text);
    draw_and_forget();
    current_window->top_line = current_window->dot_line = nth_line(current_buffer, 30);
    current_window->flags |= WINDOW_HARD;
    update(FALSE);
    EXPECT_EQ(fake.scrolls, 0);
    for (int r = 0; r < 23; ++r) EXPECT_EQ(fake.grid[r], virtual_text(r)) << "row " << r;
}

}  // namespace
