// Window layout commands: each case checks the rows, top lines and current
// window that a command leaves, and that the windows still tile the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "buffers/buffers_state.hpp"
#include "buffers/window.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "display/terminal.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// One window as the tests see it: its rows, and its top line as a number.
struct Shape {
    // Counted from 0 at the top of the screen, unlike top_line, which counts from 1.
    int top_row;
    // Text rows only. The window's mode line takes one more screen row, so the next window starts
    // at top_row + rows + 1.
    int rows;
    int top_line;  // 1-based line number in the window's buffer
    bool operator==(const Shape &) const = default;
};

// Lets gtest print a readable layout when a comparison of shapes fails.
std::ostream &operator<<(std::ostream &out, const Shape &s)
{
    return out << "{row " << s.top_row << ", " << s.rows << " rows, line " << s.top_line << "}";
}

// Counts from the first line and stops at the header, which closes the circular list. The header
// therefore gets the line count plus one: 101 in a buffer of 100 lines, and 1 in an empty one. A
// line of another buffer gives that same number.
int line_number_of(const Buffer *b, const Line *line)
{
    int n = 1;
    for (const Line *l = b->header->next; l != line && l != b->header; l = l->next) ++n;
    return n;
}

// Takes a snapshot from top to bottom in window_list order, so one comparison checks rows, view
// and window order together.
std::vector<Shape> layout()
{
    std::vector<Shape> shapes;
    for (Window *w = window_list; w != nullptr; w = w->next)
        shapes.push_back({w->top_row, w->rows, line_number_of(w->buffer, w->top_line)});
    return shapes;
}

// Index 0 is the top window. An index past the end gives nullptr.
Window *window_at(int index)
{
    Window *w = window_list;
    while (index-- > 0 && w != nullptr) w = w->next;
    return w;
}

// The inverse of window_at for the current window. It gives -1 when current_window is not in
// window_list, which expect_tiled treats as a failure.
int current_index()
{
    int i = 0;
    for (Window *w = window_list; w != nullptr; w = w->next, ++i)
        if (w == current_window) return i;
    return -1;
}

std::string message_line() { return fake.row(term.last_row); }

// The windows cover rows 0 to last_row - 1 without gaps, each with a text
// row; window counts and the current buffer agree with the windows.
void expect_tiled()
{
    // The row where the next window has to start. With 24 screen rows, windows of 10 and 11 text
    // rows give 0 + 10 + 1 = 11, then 11 + 11 + 1 = 23.
    int row = 0;
    for (Window *w = window_list; w != nullptr; w = w->next) {
        EXPECT_EQ(w->top_row, row);
        EXPECT_GE(w->rows, 1);
        row = w->top_row + w->rows + 1;
    }
    // The last mode line must sit directly above the message line, so the sum ends exactly at
    // last_row.
    EXPECT_EQ(row, term.last_row);
    EXPECT_GE(current_index(), 0);
    EXPECT_EQ(current_buffer, current_window->buffer);
    // Recounts the windows of each buffer from the list, because window_count is kept by hand
    // wherever a window is added, removed or given another buffer.
    for (Buffer *b = buffer_list; b != nullptr; b = b->next) {
        int showing = 0;
        for (Window *w = window_list; w != nullptr; w = w->next) showing += w->buffer == b;
        EXPECT_EQ(b->window_count, showing) << b->name;
    }
}

// The last line gets no newline, so the text makes exactly `count` lines and no empty one after
// them.
std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + (i < count ? "\n" : "");
    return text;
}

// Replaces the start-up window by windows of the given text rows, all on
// the current buffer, top line `top_lines[i]` (line 1 when not given).
void make_layout(const std::vector<int> &rows, int current, const std::vector<int> &top_lines = {})
{
    // The start-up window has to show the current buffer, as all the windows built here are put on
    // it. The rows plus one mode line per window should add up to term.last_row, for example 6 + 7
    // + 7 + 3 = 23; this is not checked here, but expect_tiled fails otherwise.
    Buffer *b = current_buffer;
    while (window_list->next != nullptr) free_window(window_list->next);
    Window *first = window_list;
    Window *previous = nullptr;
    int row = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        // The first window is reused and the others are new. calloc zeroes what is not set below,
        // so a new window starts with no flags, no mark and point at offset 0.
        Window *w = i == 0 ? first : static_cast<Window *>(calloc(1, sizeof(Window)));
        // Only added windows are counted here, since the reused one is already in the count.
        if (i > 0) ++b->window_count;
        w->buffer = b;
        w->top_line = nth_line(b, i < top_lines.size() ? top_lines[i] : 1);
        w->dot_line = w->top_line;
        w->top_row = row;
        w->rows = rows[i];
        w->next = nullptr;
        if (previous != nullptr) previous->next = w;
        previous = w;
        // Skips the text rows and the mode line, by the same rule that expect_tiled checks.
        row += rows[i] + 1;
    }
    // current_buffer needs no change, because each window shows the buffer that was current
    // already.
    current_window = window_at(current);
}

class WindowTest : public ::testing::Test {
protected:
    // Many tests also call this inside their case loops, so that each case starts from one 22-row
    // window whatever the case before it left.
    void SetUp() override
    {
        fresh_editor(24, 80);
        // Drops a window remembered by an earlier test or case, which restore_window could
        // otherwise look for.
        buffers_state.saved_window = nullptr;
        // With 100 lines the text is much longer than the screen, so views can start far down and
        // there is room to move both ways.
        set_text(numbered_lines(100));
    }
};

TEST_F(WindowTest, SplitKeepsThePointHalfInPlace)
{
    struct Case {
        const char *name;
        int point_row;  // lines from the top line to point
        int f, n;
        std::vector<Shape> expected;
        int current;
    };
    const Case cases[] = {
        {"point high stays on top", 3, FALSE, 1, {{0, 10, 1}, {11, 11, 1}}, 0},
        {"point on row 10 shifts both a line", 10, FALSE, 1, {{0, 10, 2}, {11, 11, 2}}, 0},
        {"point on row 15 goes below", 15, FALSE, 1, {{0, 10, 12}, {11, 11, 12}}, 1},
        {"argument 1 keeps the top half", 15, TRUE, 1, {{0, 10, 1}, {11, 11, 1}}, 0},
        {"argument 2 takes the bottom half", 3, TRUE, 2, {{0, 10, 12}, {11, 11, 12}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_point(1 + c.point_row, 2);
        Window *original = current_window;
        ASSERT_EQ(split_current_window(c.f, c.n), TRUE);
        EXPECT_EQ(layout(), c.expected);
        EXPECT_EQ(current_index(), c.current);
        // The same Window object stays current even when it ends up as the lower half. In those
        // cases the new window is the one linked in above it.
        EXPECT_EQ(current_window, original);
        for (Window *w = window_list; w != nullptr; w = w->next) {
            EXPECT_EQ(w->dot_line, nth_line(current_buffer, 1 + c.point_row));
            EXPECT_EQ(w->dot_offset, 2);
            EXPECT_TRUE(w->flags & WINDOW_HARD);
            EXPECT_TRUE(w->flags & WINDOW_MODE);
        }
        EXPECT_EQ(current_buffer->window_count, 2);
        expect_tiled();
    }
}

// A split needs three rows: one of text for each half and one for the new mode line. A screen of 4
// rows leaves only 2, after the mode line and the message line.
TEST_F(WindowTest, SplitRefusesATwoRowWindow)
{
    fresh_editor(4, 80);
    ASSERT_EQ(current_window->rows, 2);
    EXPECT_EQ(split_current_window(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "Cannot split a 2 line window");
    EXPECT_EQ(layout(), (std::vector<Shape>{{0, 2, 1}}));
    expect_tiled();
}

TEST_F(WindowTest, SplitUntilTooSmallKeepsTheTiling)
{
    while (split_current_window(FALSE, 1) == TRUE) expect_tiled();
    // The loop ends at the first refusal. This checks that it came from the window being too small
    // and not from some earlier failure.
    EXPECT_LE(current_window->rows, 2);
    expect_tiled();
}

// The text stays in place on the screen while the border moves. When the top window grows by 1,
// the lower one starts a row further down and its top line goes from 30 to 31; when the lower
// window grows upward by 1, its top line goes from 30 to 29. The neighbour must keep at least one
// row, so growing by 3 against 3 rows is refused and changes nothing.
TEST_F(WindowTest, GrowAndShrinkTradeRowsWithTheNeighbour)
{
    struct Case {
        const char *name;
        std::vector<int> rows;
        int current;
        std::vector<int> top_lines;
        int (*command)(int, int);
        int n;
        int result;
        std::vector<Shape> expected;
        // An empty string means that the message line is not checked.
        const char *message;
    };
    const Case cases[] = {
        {"grow 1 takes the top row below", {18, 3}, 0, {1, 30}, grow_window, 1, TRUE, {{0, 19, 1}, {20, 2, 31}}, ""},
        {"grow 3 against 3 rows", {18, 3}, 0, {1, 30}, grow_window, 3, FALSE, {{0, 18, 1}, {19, 3, 30}},
         "Impossible change"},
        {"grow 2 leaves one row", {18, 3}, 0, {1, 30}, grow_window, 2, TRUE, {{0, 20, 1}, {21, 1, 32}}, ""},
        {"bottom window grows upward", {3, 18}, 1, {1, 30}, grow_window, 1, TRUE, {{0, 2, 1}, {3, 19, 29}}, ""},
        {"grow -1 shrinks", {10, 11}, 0, {1, 30}, grow_window, -1, TRUE, {{0, 9, 1}, {10, 12, 29}}, ""},
        {"shrink 1 gives the row below", {10, 11}, 0, {1, 30}, shrink_window, 1, TRUE, {{0, 9, 1}, {10, 12, 29}},
         ""},
        {"bottom window shrinks from the top", {10, 11}, 1, {1, 30}, shrink_window, 2, TRUE,
         {{0, 12, 1}, {13, 9, 32}}, ""},
        {"shrink by all rows", {10, 11}, 0, {1, 30}, shrink_window, 10, FALSE, {{0, 10, 1}, {11, 11, 30}},
         "Impossible change"},
        {"shrink -1 grows", {10, 11}, 0, {1, 30}, shrink_window, -1, TRUE, {{0, 11, 1}, {12, 10, 31}}, ""},
        {"view never backs past line 1", {3, 18}, 1, {1, 2}, grow_window, 2, TRUE, {{0, 1, 1}, {2, 20, 1}}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make_layout(c.rows, c.current, c.top_lines);
        // The argument flag is TRUE throughout, so a negative n reaches the command and reverses
        // its direction.
        EXPECT_EQ(c.command(TRUE, c.n), c.result);
        EXPECT_EQ(layout(), c.expected);
        EXPECT_EQ(current_index(), c.current);
        if (*c.message != '\0') {
            EXPECT_EQ(message_line(), c.message);
        }
        expect_tiled();
    }
}

// With no neighbour there is nobody to take rows from or give them to, so both directions fail.
TEST_F(WindowTest, GrowWithOneWindowFails)
{
    EXPECT_EQ(grow_window(TRUE, 1), FALSE);
    EXPECT_EQ(message_line(), "Only one window");
    EXPECT_EQ(shrink_window(TRUE, 1), FALSE);
    expect_tiled();
}

TEST_F(WindowTest, ResizeWindowSetsTheRowCount)
{
    make_layout({10, 11}, 0);
    // Without an argument the command succeeds but ignores n, so the window keeps its 10 rows.
    EXPECT_EQ(resize_window(FALSE, 5), TRUE);
    EXPECT_EQ(current_window->rows, 10);
    EXPECT_EQ(resize_window(TRUE, 15), TRUE);
    // Going from 10 to 15 rows takes 5 from the window below: 11 - 5 = 6 rows are left, and its
    // top line moves from 1 to 6.
    EXPECT_EQ(layout(), (std::vector<Shape>{{0, 15, 1}, {16, 6, 6}}));
    // Growing from 15 to 22 would take 7 rows, but the neighbour has only 6.
    EXPECT_EQ(resize_window(TRUE, 22), FALSE);
    // The smallest int, written as a subtraction because 2147483648 does not fit an int.
    // Subtracting the current 15 rows from it would overflow, so this checks that such a count is
    // refused.
    EXPECT_EQ(resize_window(TRUE, -2147483647 - 1), FALSE);
    EXPECT_EQ(current_window->rows, 15);
    expect_tiled();
}

// Without an argument the commands step to a neighbour and wrap round. With one, n is a window
// number: next-window counts from the top for positive n and from the bottom for negative n, and
// previous-window does the reverse. Of three windows, next -3 and previous 3 are both the top one.
// Zero and numbers beyond the window count are refused.
TEST_F(WindowTest, NextAndPreviousWindowCountFromEitherEnd)
{
    struct Case {
        int (*command)(int, int);
        const char *name;
        int start, f, n;
        int result;
        int expected;  // window index afterwards
    };
    const Case cases[] = {
        {next_window, "next, no argument", 0, FALSE, 1, TRUE, 1},
        {next_window, "next wraps to the top", 2, FALSE, 1, TRUE, 0},
        {next_window, "next 1 is the top", 2, TRUE, 1, TRUE, 0},
        {next_window, "next 2", 0, TRUE, 2, TRUE, 1},
        {next_window, "next -1 is the bottom", 0, TRUE, -1, TRUE, 2},
        {next_window, "next -3 is the top", 2, TRUE, -3, TRUE, 0},
        {next_window, "next 0", 1, TRUE, 0, FALSE, 1},
        {next_window, "next N + 1", 1, TRUE, 4, FALSE, 1},
        {next_window, "next -(N + 1)", 1, TRUE, -4, FALSE, 1},
        {previous_window, "previous, no argument", 1, FALSE, 1, TRUE, 0},
        {previous_window, "previous wraps to the bottom", 0, FALSE, 1, TRUE, 2},
        {previous_window, "previous 1 is the bottom", 0, TRUE, 1, TRUE, 2},
        {previous_window, "previous 3 is the top", 1, TRUE, 3, TRUE, 0},
        {previous_window, "previous -2 is second from the top", 0, TRUE, -2, TRUE, 1},
        {previous_window, "previous 0", 1, TRUE, 0, FALSE, 1},
        {previous_window, "previous N + 1", 1, TRUE, 4, FALSE, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make_layout({6, 7, 7}, c.start);
        // Cleared so that a WINDOW_MODE flag seen afterwards was set by the command itself.
        for (Window *w = window_list; w != nullptr; w = w->next) w->flags = 0;
        EXPECT_EQ(c.command(c.f, c.n), c.result);
        EXPECT_EQ(current_index(), c.expected);
        if (c.result == FALSE) {
            EXPECT_EQ(message_line(), "Window number out of range");
        } else {
            for (Window *w = window_list; w != nullptr; w = w->next) EXPECT_TRUE(w->flags & WINDOW_MODE);
        }
        expect_tiled();
    }
}

TEST_F(WindowTest, SwitchingWindowsFollowsTheBuffer)
{
    make_layout({10, 11}, 0);
    Buffer *other = find_buffer("other", TRUE, 0);
    Window *bottom = window_at(1);
    // Moves the bottom window to another buffer by hand, so both window counts have to be
    // corrected here as well.
    --current_buffer->window_count;
    bottom->buffer = other;
    // The new buffer has no lines, so its header is the only place for the view and for point.
    bottom->top_line = bottom->dot_line = other->header;
    other->window_count = 1;
    ASSERT_EQ(next_window(FALSE, 1), TRUE);
    EXPECT_EQ(current_buffer, other);
    ASSERT_EQ(previous_window(FALSE, 1), TRUE);
    // Wrapped in std::string to compare the characters; two plain char pointers would be compared
    // by address.
    EXPECT_EQ(current_buffer->name, std::string("main"));
    expect_tiled();
}

TEST_F(WindowTest, RestoreWindowReturnsToTheSavedOne)
{
    make_layout({6, 7, 7}, 2);
    EXPECT_EQ(save_window(FALSE, 1), TRUE);
    ASSERT_EQ(next_window(TRUE, 1), TRUE);
    EXPECT_EQ(restore_window(FALSE, 1), TRUE);
    EXPECT_EQ(current_index(), 2);

    // Window 2 is both the current and the saved one, so deleting it must also make the saved
    // window invalid.
    ASSERT_EQ(delete_window(FALSE, 1), TRUE);
    EXPECT_EQ(restore_window(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "(No such window exists)");
    EXPECT_EQ(current_index(), 1);
    // A new window is not mistaken for the deleted one.
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    // The new window may be given the memory of the deleted one, so a stale address kept as the
    // saved window could match it.
    EXPECT_EQ(restore_window(FALSE, 1), FALSE);
    expect_tiled();
}

// The neighbour gains the deleted rows and the freed mode line: 10 + 11 + 1 = 22, and 6 + 7 + 1 =
// 14. It keeps its own top line, so when the top window goes, the one below takes its place with
// its text moved up the screen.
TEST_F(WindowTest, DeleteWindowGivesItsRowsToANeighbour)
{
    struct Case {
        const char *name;
        std::vector<int> rows;
        int current;
        std::vector<int> top_lines;
        std::vector<Shape> expected;
        int expected_current;
    };
    const Case cases[] = {
        {"top window: the one below moves up", {10, 11}, 0, {1, 40}, {{0, 22, 40}}, 0},
        {"bottom window: the one above grows", {10, 11}, 1, {5, 40}, {{0, 22, 5}}, 0},
        {"middle window: the one above grows", {6, 7, 7}, 1, {5, 40, 60}, {{0, 14, 5}, {15, 7, 60}}, 0},
        {"top of three", {6, 7, 7}, 0, {5, 40, 60}, {{0, 14, 40}, {15, 7, 60}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make_layout(c.rows, c.current, c.top_lines);
        ASSERT_EQ(delete_window(FALSE, 1), TRUE);
        EXPECT_EQ(layout(), c.expected);
        EXPECT_EQ(current_index(), c.expected_current);
        EXPECT_TRUE(current_window->flags & WINDOW_HARD);
        expect_tiled();
    }
}

TEST_F(WindowTest, DeleteTheOnlyWindowFails)
{
    EXPECT_EQ(delete_window(FALSE, 1), FALSE);
    EXPECT_EQ(message_line(), "Can not delete this window");
    expect_tiled();
}

// Point and mark live in the window while a buffer is shown. When its last window goes they have
// to be copied to the buffer, or the place would be lost until the next display.
TEST_F(WindowTest, LeavingTheLastWindowOfABufferSavesItsPoint)
{
    make_layout({10, 11}, 1);
    Buffer *other = find_buffer("other", TRUE, 0);
    Window *bottom = window_at(1);
    --bottom->buffer->window_count;
    // The bottom window is the current one, so current_buffer has to change with it; set_text and
    // set_point below then work on "other".
    current_buffer = bottom->buffer = other;
    other->window_count = 1;
    set_text("first\nsecond\nthird");
    set_point(2, 3);
    bottom->mark_line = nth_line(other, 3);
    bottom->mark_offset = 1;

    ASSERT_EQ(delete_window(FALSE, 1), TRUE);
    EXPECT_EQ(other->window_count, 0);
    EXPECT_EQ(other->dot_line, nth_line(other, 2));
    EXPECT_EQ(other->dot_offset, 3);
    EXPECT_EQ(other->mark_line, nth_line(other, 3));
    EXPECT_EQ(other->mark_offset, 1);
    EXPECT_EQ(current_buffer->name, std::string("main"));
    expect_tiled();
}

TEST_F(WindowTest, DeleteOtherWindowsKeepsTheTextInPlace)
{
    struct Case {
        const char *name;
        std::vector<int> rows;
        int current;
        std::vector<int> top_lines;
        int expected_top_line;
    };
    const Case cases[] = {
        {"bottom window steps its view back", {10, 11}, 1, {1, 40}, 29},
        {"never before line 1", {10, 11}, 1, {1, 5}, 1},
        {"top window keeps its view", {6, 7, 7}, 0, {30, 40, 60}, 30},
        {"middle window", {6, 7, 7}, 1, {1, 40, 60}, 33},
        {"only window", {22}, 0, {30}, 30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make_layout(c.rows, c.current, c.top_lines);
        Window *keep = current_window;
        EXPECT_EQ(delete_other_windows(FALSE, 1), TRUE);
        EXPECT_EQ(current_window, keep);
        EXPECT_EQ(layout(), (std::vector<Shape>{{0, 22, c.expected_top_line}}));
        EXPECT_EQ(current_buffer->window_count, 1);
        expect_tiled();
    }
}

TEST_F(WindowTest, MoveWindowKeepsPointOnScreen)
{
    struct Case {
        const char *name;
        int (*command)(int, int);
        int n;
        int top_line, point_line;
        int expected_top, expected_point, expected_offset;
    };
    const Case cases[] = {
        {"down 1 from the top row: point to the middle", move_window_down, 1, 1, 1, 2, 13, 0},
        {"down 1 with point still shown", move_window_down, 1, 1, 5, 2, 5, 4},
        {"up 1 with point on the bottom row", move_window_up, 1, 10, 31, 9, 20, 0},
        {"up from line 1 stays", move_window_up, 3, 1, 5, 1, 5, 4},
        {"down -2 is up 2", move_window_down, -2, 10, 12, 8, 12, 4},
        {"down past the end stops at the header", move_window_down, 500, 90, 95, 101, 101, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        current_window->top_line = nth_line(current_buffer, c.top_line);
        // Offset 4 is not 0, so the expected offset shows whether point was left alone or moved to
        // a line start.
        set_point(c.point_line, 4);
        EXPECT_EQ(c.command(TRUE, c.n), TRUE);
        EXPECT_EQ(layout()[0].top_line, c.expected_top);
        EXPECT_EQ(point_line_number(), c.expected_point);
        EXPECT_EQ(current_window->dot_offset, c.expected_offset);
        expect_tiled();
    }
}

// A page is the full height of the other window: 11 rows take its top line from 1 to 12, and
// paging up brings it back. The current window and its view stay as they were.
TEST_F(WindowTest, ScrollNextPagesTheOtherWindow)
{
    make_layout({10, 11}, 0);
    Window *top = window_at(0);
    Window *bottom = window_at(1);
    EXPECT_EQ(scroll_next_down(TRUE, 1), TRUE);
    EXPECT_EQ(current_window, top);
    EXPECT_EQ(line_number_of(current_buffer, bottom->top_line), 12);
    EXPECT_EQ(line_number_of(current_buffer, top->top_line), 1);
    EXPECT_EQ(scroll_next_up(TRUE, 1), TRUE);
    EXPECT_EQ(line_number_of(current_buffer, bottom->top_line), 1);
    EXPECT_EQ(current_window, top);
    expect_tiled();
}

int hook_runs = 0;
// Has the signature of a command so that bind_key accepts it; the arguments are not used.
int count_hook_run(int, int)
{
    ++hook_runs;
    return TRUE;
}

// Which window commands run the buffer-change hook, and that every one of
// them that switches windows marks all mode lines for redrawing.
TEST_F(WindowTest, SwitchingCommandsRunTheHookAndMarkModeLines)
{
    struct Case {
        const char *name;
        CommandFunction command;
        int f, n;
        // The scroll-next commands count 2, as they go to the other window and come back.
        int hooks;
        // When false the flags are not checked at all; it does not claim that the mode lines stay
        // unmarked.
        bool marks_all;
    } cases[] = {
        {"next-window", next_window, FALSE, 1, 1, true},
        {"next-window 2", next_window, TRUE, 2, 1, true},
        {"previous-window", previous_window, FALSE, 1, 1, true},
        {"delete-window", delete_window, FALSE, 1, 1, true},
        {"scroll-next-down", scroll_next_down, FALSE, 1, 2, true},
        {"scroll-next-up", scroll_next_up, FALSE, 1, 2, true},
        {"restore-window", restore_window, FALSE, 1, 0, true},
        {"split-current-window", split_current_window, FALSE, 1, 0, false},
        {"grow-window", grow_window, FALSE, 1, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // There is no SetUp in this loop. make_layout frees the windows left over from the case
        // before, so the saved window must be set after it.
        make_layout({6, 7, 7}, 1);
        buffers_state.saved_window = window_at(2);
        ASSERT_EQ(bind_key(HOOK_BUFFER, count_hook_run), TRUE);
        for (Window *w = window_list; w != nullptr; w = w->next) w->flags = 0;
        // Reset just before the command, so that runs during the preparation do not count.
        hook_runs = 0;
        EXPECT_EQ(c.command(c.f, c.n), TRUE);
        EXPECT_EQ(hook_runs, c.hooks);
        if (c.marks_all) {
            for (Window *w = window_list; w != nullptr; w = w->next) EXPECT_NE(w->flags & WINDOW_MODE, 0);
        }
        EXPECT_EQ(current_buffer, current_window->buffer);
    }
    // Takes the counting hook off again, so that it does not stay bound after this test.
    reset_bindings();
}

TEST_F(WindowTest, WindowRowOfPointCountsFromTheTopLine)
{
    current_window->top_line = nth_line(current_buffer, 3);
    set_point(7, 0);
    EXPECT_EQ(window_row_of_point(), 5);
    set_point(3, 0);
    EXPECT_EQ(window_row_of_point(), 1);
}

// The layout has windows on rows 0 and 12. A window stays only if a text row and its mode line fit
// above the message line. With 14 rows the message line is row 13, so the one on row 12 goes and
// the upper gets 12 rows. With 15 rows it just fits, with one text row. Spare rows go to the
// bottom window: 29 - 12 - 1 = 16.
TEST_F(WindowTest, FittingToAScreenSize)
{
    struct Case {
        const char *name;
        int rows;  // screen rows, message line included
        int current;
        std::vector<Shape> expected;
        int expected_current;
    };
    const Case cases[] = {
        {"14 rows drop the window on row 12", 14, 1, {{0, 12, 1}}, 0},
        {"20 rows keep both", 20, 1, {{0, 11, 1}, {12, 6, 1}}, 1},
        {"15 rows keep a one-row window", 15, 0, {{0, 11, 1}, {12, 1, 1}}, 0},
        {"30 rows give the new rows to the bottom", 30, 0, {{0, 11, 1}, {12, 16, 1}}, 0},
        {"3 rows", 3, 1, {{0, 1, 1}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        make_layout({11, 10}, c.current);
        // Changes only the recorded screen size, so the windows no longer tile the screen until
        // the call below.
        term.last_row = c.rows - 1;
        fit_windows_to_screen();
        EXPECT_EQ(layout(), c.expected);
        // If the current window was dropped, a remaining one must have become current, as with 14
        // rows, where index 1 becomes 0.
        EXPECT_EQ(current_index(), c.expected_current);
        Window *bottom = last_window();
        // The bottom window has a new height in each case, so both its text and its moved mode
        // line need drawing again.
        EXPECT_TRUE(bottom->flags & WINDOW_HARD);
        EXPECT_TRUE(bottom->flags & WINDOW_MODE);
        expect_tiled();
    }
}

}  // namespace
