// change-screen-size, change-screen-width and new sizes arriving from the
// terminal, also while an update runs.
#include <gtest/gtest.h>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "display/display_helpers.hpp"
#include "display/display_state.hpp"

namespace {

// Each test starts with 60 numbered lines on a screen of 24 rows and 80 columns that has already
// been drawn. Rows are shared out in a fixed way: the last one is for messages, the one above it
// is the bottom window's mode line, so a single window has two rows fewer than the screen.
// term.last_row is an index, one less than the number of rows.
class ScreenSize : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        set_text(numbered_lines(60));
        draw_and_forget();
    }

    // Windows on rows 0 to 10 and 12 to 21, the lower showing buffer "other".
    Window *two_windows()
    {
        Buffer *other = find_buffer("other", TRUE, 0);
        // The upper window keeps 11 rows and its mode line takes row 11, so the lower one starts
        // at 12. Its 10 rows end at 21, with the mode line on row 22 and messages on row 23.
        Window *lower = add_lower_window(11, other);
        EXPECT_EQ(lower->top_row, 12);
        EXPECT_EQ(lower->rows, 10);
        return lower;
    }
};

TEST_F(ScreenSize, OutOfRange)
{
    struct Case {
        int (*command)(int, int);
        int n;
        const char *message;
    } cases[] = {
        {change_screen_size, 2, "%Screen size out of range"},
        {change_screen_size, TERMINAL_MAX_ROWS + 2, "%Screen size out of range"},
        {change_screen_size, -24, "%Screen size out of range"},
        {change_screen_width, 9, "%Screen width out of range"},
        {change_screen_width, TERMINAL_MAX_COLUMNS + 1, "%Screen width out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        // The first argument tells the command that a number was given. A refused size must leave
        // the terminal as it was, which also lets all cases run on the same screen.
        EXPECT_EQ(c.command(TRUE, c.n), FALSE);
        EXPECT_EQ(fake.row(23), c.message);
        EXPECT_EQ(term.last_row, 23);
        EXPECT_EQ(term.columns, 80);
    }
}

TEST_F(ScreenSize, ShrinkingToFourteenRowsDropsTheLowerWindow)
{
    Window *lower = two_windows();
    current_window = lower;
    // current_buffer has to follow current_window by hand here, as the command is expected to move
    // both to the remaining window.
    current_buffer = lower->buffer;
    // The command takes the lower window off the list, so its buffer is remembered here for the
    // count check afterwards.
    Buffer *other = lower->buffer;
    // With 14 rows the bottom mode line belongs on row 12, exactly where the lower window starts.
    // No text row is left for it, so the upper window takes over and grows from 11 to 12 rows.
    EXPECT_EQ(change_screen_size(TRUE, 14), TRUE);
    EXPECT_EQ(term.last_row, 13);
    ASSERT_EQ(window_list->next, nullptr);
    EXPECT_EQ(window_list->top_row, 0);
    EXPECT_EQ(window_list->rows, 12);  // rows 0 to 11, mode line on row 12
    EXPECT_EQ(current_window, window_list);
    EXPECT_EQ(current_buffer, window_list->buffer);
    EXPECT_EQ(other->window_count, 0);
    EXPECT_TRUE(screen_garbage);

    update(FALSE);
    EXPECT_EQ(fake.row(11), "line 12");
    EXPECT_EQ(fake.row(12).substr(0, 25), "-- VelmoEdit 1.4.09: main");
}

TEST_F(ScreenSize, TheTopWindowTakingOverFromADroppedOneShowsAsCurrent)
{
    // Windows on rows 0 to 3, 5 to 9 and 11 to 21; the bottom one is current.
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    Window *top = window_list, *bottom = window_list->next->next;
    ASSERT_EQ(bottom->top_row, 11);
    Buffer *other = find_buffer("other", TRUE, 0);  // the top window alone shows it
    // Each buffer counts the windows showing it, so switching a window's buffer by hand means
    // lowering one count and raising the other.
    --top->buffer->window_count;
    top->buffer = other;
    ++other->window_count;
    top->top_line = top->dot_line = other->header;
    current_window = bottom;
    // Another window has become current, which changes how mode lines look, so they are marked
    // before drawing.
    mark_mode_lines();
    draw_and_forget();
    ASSERT_EQ(fake.row(4).substr(0, 12), "   VelmoEdit");  // drawn as a window other than the current one

    // With 12 rows the bottom mode line falls on row 10. The window starting at row 11 is lost,
    // while the top window keeps rows 0 to 3, so becoming current is the only reason for its mode
    // line to change.
    EXPECT_EQ(change_screen_size(TRUE, 12), TRUE);
    ASSERT_EQ(current_window, top);
    update(FALSE);
    EXPECT_EQ(fake.row(4).substr(0, 26), "-- VelmoEdit 1.4.09: other");
    EXPECT_EQ(fake.row(4).substr(73), " Emp --");
}

TEST_F(ScreenSize, ShrinkingToTwentyRowsKeepsBothWindows)
{
    Window *lower = two_windows();
    EXPECT_EQ(change_screen_size(TRUE, 20), TRUE);
    EXPECT_EQ(term.last_row, 19);
    ASSERT_EQ(window_list->next, lower);
    EXPECT_EQ(window_list->rows, 11);
    EXPECT_EQ(lower->top_row, 12);
    // 20 rows less the 12 above the window, its mode line and the message row leave 6.
    EXPECT_EQ(lower->rows, 6);  // rows 12 to 17, mode line on row 18
    EXPECT_TRUE(lower->flags & WINDOW_HARD);
    EXPECT_TRUE(lower->flags & WINDOW_MODE);
}

TEST_F(ScreenSize, GrowingGivesTheNewRowsToTheBottomWindow)
{
    Window *lower = two_windows();
    EXPECT_EQ(change_screen_size(TRUE, 40), TRUE);
    EXPECT_EQ(term.last_row, 39);
    EXPECT_EQ(window_list->rows, 11);
    EXPECT_EQ(lower->rows, 40 - 12 - 2);

    // The 1 is ignored when no argument is given; as a size it would be smaller than the 2 refused
    // in OutOfRange.
    EXPECT_EQ(change_screen_size(FALSE, 1), TRUE);  // no argument: the largest screen
    EXPECT_EQ(term.last_row, term.max_rows);
    update(FALSE);  // every row of the largest screen fits the images
}

TEST_F(ScreenSize, SameSizeChangesNothing)
{
    // Cleared first so that the check below can tell whether the command asked for a redraw.
    screen_garbage = FALSE;
    EXPECT_EQ(change_screen_size(TRUE, 24), TRUE);
    EXPECT_FALSE(screen_garbage);
    EXPECT_EQ(current_window->rows, 22);
}

TEST_F(ScreenSize, WidthSetsMarginAndScrollStep)
{
    struct Case {
        int n, margin, scroll_size;
    } cases[] = {{80, 8, 64}, {100, 10, 80}, {10, 1, 8}, {127, 12, 103}, {300, 30, 240}, {1000, 100, 800}};
    Window *lower = two_windows();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        // Cleared on each pass, or flags left by the previous width would satisfy the exact
        // comparison below.
        window_list->flags = lower->flags = 0;
        EXPECT_EQ(change_screen_width(TRUE, c.n), TRUE);
        EXPECT_EQ(term.columns, c.n);
        EXPECT_EQ(term.margin, c.margin);
        EXPECT_EQ(term.scroll_size, c.scroll_size);
        for (Window *w : {window_list, lower}) EXPECT_EQ(w->flags, WINDOW_HARD | WINDOW_MODE | WINDOW_MOVE);
        EXPECT_TRUE(screen_garbage);
    }
    EXPECT_EQ(change_screen_width(FALSE, 1), TRUE);
    EXPECT_EQ(term.columns, term.max_columns);
}

TEST_F(ScreenSize, NewSizeIsAppliedAndRedrawn)
{
    fake.clear_log();
    // Rows come first, then columns. No update is called here, so the erased page and the
    // 60-column mode line show that the new size is drawn by this call itself.
    EXPECT_EQ(new_screen_size(20, 60), TRUE);
    EXPECT_EQ(term.last_row, 19);
    EXPECT_EQ(term.columns, 60);
    EXPECT_EQ(current_window->rows, 18);
    EXPECT_EQ(fake.count("erase_page"), 1);
    EXPECT_EQ(fake.row(18).size(), 60u);  // the mode line now fills 60 columns

    // Large screens are used whole; sizes past the images are capped.
    new_screen_size(300, 300);
    EXPECT_EQ(term.last_row, 299);
    EXPECT_EQ(term.columns, 300);
    new_screen_size(2000, 5000);
    EXPECT_EQ(term.last_row, TERMINAL_MAX_ROWS - 1);
    EXPECT_EQ(term.columns, TERMINAL_MAX_COLUMNS);
}

// A flush that reports a new terminal size in the middle of the update.
void resize_during_flush()
{
    static bool done = false;
    if (!done) {
        // Set before the call, because applying the size redraws the screen and so can flush
        // through this function again.
        done = true;
        new_screen_size(18, 70);
    }
}

TEST_F(ScreenSize, SizeArrivingDuringUpdateWaitsForItsEnd)
{
    auto original_flush = term.flush;
    term.flush = resize_during_flush;
    // Gives the update a window to redraw before the new size arrives.
    current_window->flags |= WINDOW_HARD;
    update(FALSE);
    term.flush = original_flush;
    EXPECT_FALSE(display_state.displaying);
    // Zero means that no size is waiting. The 18 by 70 reported during the flush has been applied
    // by now, leaving 18 - 2 = 16 text rows.
    EXPECT_EQ(display_state.pending_rows, 0);
    EXPECT_EQ(display_state.pending_columns, 0);
    EXPECT_EQ(term.last_row, 17);
    EXPECT_EQ(term.columns, 70);
    EXPECT_EQ(current_window->rows, 16);
    EXPECT_EQ(fake.count("erase_page"), 1);  // the whole screen was redrawn after
    EXPECT_EQ(fake.row(16).size(), 70u);
}

TEST_F(ScreenSize, SizeLeftPendingBeforeAnUpdate)
{
    // Pretends that an update is running, so the new size is only recorded and the terminal keeps
    // its 24 rows.
    display_state.displaying = TRUE;
    new_screen_size(22, 90);
    EXPECT_EQ(term.last_row, 23);
    EXPECT_EQ(display_state.pending_rows, 22);
    EXPECT_EQ(display_state.pending_columns, 90);
    display_state.displaying = FALSE;
    // The next update finds the recorded size, applies it and clears the record.
    update(FALSE);
    EXPECT_EQ(term.last_row, 21);
    EXPECT_EQ(term.columns, 90);
    EXPECT_EQ(display_state.pending_rows, 0);
}

}  // namespace
