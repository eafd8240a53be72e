// The line primitives: text changes and how every window's positions follow.
#include <gtest/gtest.h>

#include <cstdlib>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "display/screen.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// A second window on the current buffer, linked after the first.
Window *second_window()
{
    // The copy starts with the same top line, point and mark as the first window, so a test
    // changes just the positions it cares about. The list link is reset so that the new window
    // ends the list, and window_count is raised by hand to match the two windows.
    auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
    *w = *current_window;
    w->next = nullptr;
    current_window->next = w;
    current_buffer->window_count = 2;
    return w;
}

class LineTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
};

TEST_F(LineTest, AllocationRoomRoundsToSixteenThenTwoSizesAnOctave)
{
    struct Case { int n, room; } cases[] = {
        {0, 16},          {1, 16},          {16, 16},         {17, 32},        {100, 112},
        {1023, 1024},     {1024, 1024},     {1025, 1536},     {1536, 1536},    {1537, 2048},
        {(1 << 30) + 1, 3 << 29},           {(3 << 29) + 1, LINE_MAX_BYTES},   {LINE_MAX_BYTES, LINE_MAX_BYTES},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(line_capacity(c.n), c.room);
        if (c.n > 4096) continue;
        Line *l = allocate_line(c.n);
        EXPECT_EQ(line_room(l), c.room);
        EXPECT_EQ(l->used, c.n);
        free(l);
    }
}

// The room is worked out from the length, so a line that shrank in place
// must never be taken to have more room than its allocation: the capacity
// never falls as the length rises and is its own capacity.
TEST_F(LineTest, CapacityIsAtLeastTheLengthRisesWithItAndIsItsOwnCapacity)
{
    for (int32_t n = 0; n < 70000; ++n) {
        int32_t room = line_capacity(n);
        ASSERT_GE(room, n);
        ASSERT_EQ(line_capacity(room), room) << n;
        if (n > 0) {
            ASSERT_GE(room, line_capacity(n - 1)) << n;
        }
    }
}

// A line that shrinks in place keeps its allocation but is taken to have
// only the room of its new length; growing past that moves it (ASan checks
// that nothing is written past an allocation).
TEST_F(LineTest, ALineShrunkInPlaceThenGrownStaysWithinItsRoom)
{
    struct Case {
        int length, keep, grow;
        bool moves;
    } cases[] = {
        {100, 10, 6, false},     // 16 bytes of room at 10
        {100, 10, 7, true},
        {2000, 1100, 436, false},  // 1536 at 1100, though 2048 were given
        {2000, 1100, 437, true},
        {5000, 0, 16, false},
        {5000, 0, 17, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.length);
        SCOPED_TRACE(c.grow);
        set_text(std::string(static_cast<size_t>(c.length), 'a'));
        set_point(1, c.keep);
        ASSERT_EQ(delete_chars(c.length - c.keep, FALSE), TRUE);
        Line *shrunk = current_window->dot_line;
        ASSERT_EQ(insert_chars(c.grow, 'b'), TRUE);
        EXPECT_EQ(current_window->dot_line != shrunk, c.moves);
        EXPECT_GE(line_room(current_window->dot_line), c.keep + c.grow);
        EXPECT_EQ(buffer_text(), std::string(static_cast<size_t>(c.keep), 'a') + std::string(static_cast<size_t>(c.grow), 'b'));
    }
}

// The links keep whole addresses and read back as the pointers put in,
// whatever the address of the record holding them.
TEST_F(LineTest, LinksHoldAnyUserAddressAtAnyAlignment)
{
    alignas(8) char storage[3 * sizeof(Line) + 8];
    for (size_t shift : {size_t{0}, size_t{1}, size_t{3}, size_t{7}}) {
        SCOPED_TRACE(shift);
        auto *a = reinterpret_cast<Line *>(storage + shift);
        auto *b = reinterpret_cast<Line *>(storage + shift + sizeof(Line) + 1);
        a->next = b;
        a->prev = nullptr;
        a->used = -7;
        b->prev = a;
        b->next = reinterpret_cast<Line *>(uintptr_t{0x7ffffffff001});
        b->used = 123456;
        EXPECT_EQ(a->next, b);
        EXPECT_EQ(static_cast<Line *>(a->prev), nullptr);
        EXPECT_EQ(a->next->prev, a);
        EXPECT_EQ(a->next->used, 123456);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(static_cast<Line *>(b->next)), uintptr_t{0x7ffffffff001});
        EXPECT_EQ(a->used, -7);
        a->next->used += 1;  // through the link
        EXPECT_EQ(b->used, 123457);
        a->prev = a->next;  // a link from a link
        EXPECT_EQ(a->prev, b);
    }
}

TEST_F(LineTest, TypingIntoAnEmptyBufferMakesItsFirstLine)
{
    // A fresh buffer consists of the header alone, so the first insertion has to create a line
    // before it can store the byte.
    ASSERT_EQ(insert_chars(1, 'a'), TRUE);
    ASSERT_EQ(insert_chars(1, 'b'), TRUE);
    EXPECT_EQ(buffer_text(), "ab");
    EXPECT_EQ(current_window->dot_offset, 2);
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
    // The mode line has to be redrawn when the buffer becomes changed.
    EXPECT_NE(current_window->flags & WINDOW_MODE, 0);
}

TEST_F(LineTest, InsertKeepsOtherWindowsPointBeforeTheNewText)
{
    set_text("hello");
    current_window->dot_offset = 2;
    Window *other = second_window();
    // This point is exactly at the insertion offset and must stay at 2, while the typing window
    // moves to 5. The mark at 4 lies behind the new text and moves by 3 to 7.
    other->dot_offset = 2;
    other->mark_line = other->dot_line;
    other->mark_offset = 4;
    ASSERT_EQ(insert_chars(3, 'x'), TRUE);
    EXPECT_EQ(buffer_text(), "hexxxllo");
    EXPECT_EQ(current_window->dot_offset, 5);
    EXPECT_EQ(other->dot_offset, 2);
    EXPECT_EQ(other->mark_offset, 7);
    EXPECT_EQ(other->dot_line, current_window->dot_line);  // both follow a regrown line
    EXPECT_NE(other->flags & WINDOW_HARD, 0);               // several windows: full redraw
}

TEST_F(LineTest, GrowingPastCapacityReplacesTheLineEverywhere)
{
    set_text("0123456789abcdef");  // exactly fills 16 bytes
    Window *other = second_window();
    Line *old = current_window->dot_line;
    current_window->dot_offset = 16;
    // The 17th byte does not fit, so a new Line replaces the old one. Window positions are
    // pointers to lines, and the other window's top has to be redirected or it would point at the
    // discarded line.
    ASSERT_EQ(insert_chars(1, '!'), TRUE);
    EXPECT_NE(current_window->dot_line, old);
    EXPECT_EQ(other->top_line, current_window->dot_line);
    EXPECT_EQ(buffer_text(), "0123456789abcdef!");
}

TEST_F(LineTest, SplitAtOffsetZeroMakesAnEmptyLineAbove)
{
    set_text("abc");
    ASSERT_EQ(split_line(), TRUE);
    EXPECT_EQ(buffer_text(), "\nabc");
    EXPECT_EQ(current_window->dot_offset, 0);
    // Point stays in front of "abc", which is now the second line.
    EXPECT_EQ(point_line_number(), 2);
}

TEST_F(LineTest, SplitMovesPositionsBeforeTheBreakToTheFirstPart)
{
    set_text("abcdef");
    Window *other = second_window();
    other->dot_offset = 1;
    other->mark_line = other->dot_line;
    other->mark_offset = 5;
    current_window->dot_offset = 3;
    // Splitting at 3 leaves offset 1 on the first part, while the mark at 5 goes to the second
    // part as 5 - 3 = 2. The top line has to be the first part, or "abc" would slip out of the
    // other window.
    ASSERT_EQ(split_line(), TRUE);
    EXPECT_EQ(buffer_text(), "abc\ndef");
    EXPECT_EQ(other->dot_line, current_buffer->header->next);
    EXPECT_EQ(other->dot_offset, 1);
    EXPECT_EQ(other->mark_line, current_buffer->header->next->next);
    EXPECT_EQ(other->mark_offset, 2);
    EXPECT_EQ(other->top_line, current_buffer->header->next);
}

TEST_F(LineTest, DeleteCases)
{
    struct Case {
        const char *text;
        int line, offset, count, result;
        const char *after;
    } cases[] = {
        {"abc\ndef", 1, 3, 1, TRUE, "abcdef"},   // a line end joins lines
        {"abc", 1, 3, 1, TRUE, "abc"},           // end of the last line with text: no change
        {"abc\n", 2, 0, 1, TRUE, "abc"},         // an empty last line is removed
        {"abc", 2, 0, 1, FALSE, "abc"},          // end of buffer
        {"abcdef", 1, 1, 10, TRUE, "a"},         // past the last line end nothing more goes
        {"ab\ncd", 2, 1, 9, TRUE, "ab\nc"},
        {"0123456789", 1, 2, 5, TRUE, "01789"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // The cases need separate editors, since each deletion changes the buffer and its windows.
        fresh_editor();
        set_text(c.text);
        set_point(c.line, c.offset);
        EXPECT_EQ(delete_chars(c.count, FALSE), c.result);
        EXPECT_EQ(buffer_text(), c.after);
    }
}

TEST_F(LineTest, DeleteClampsOtherPointsToTheDeletionStart)
{
    set_text("0123456789");
    Window *other = second_window();
    other->dot_offset = 4;
    current_window->dot_offset = 2;
    // Bytes 2 to 6 go away. The other point at 4 was inside that range, so it falls back to 2,
    // where the remaining text closes up.
    ASSERT_EQ(delete_chars(5, FALSE), TRUE);
    EXPECT_EQ(buffer_text(), "01789");
    EXPECT_EQ(other->dot_offset, 2);
}

TEST_F(LineTest, DeleteWithKillAppendsBytesAndLineEnds)
{
    set_text("ab\ncd");
    set_point(1, 1);
    ASSERT_EQ(delete_chars(3, TRUE), TRUE);
    EXPECT_EQ(buffer_text(), "ad");
    EXPECT_EQ(kill_buffer_text(), "b\nc");
}

TEST_F(LineTest, JoinIntoANewLineWhenTheFirstHasNoRoom)
{
    // The first line fills its 16 bytes, so the joined 19 bytes need a new Line, and both windows
    // must end up on it. The other point was at offset 2 of "xyz" and becomes 16 + 2 = 18.
    set_text("0123456789abcdef\nxyz");
    Window *other = second_window();
    other->dot_line = nth_line(current_buffer, 2);
    other->dot_offset = 2;
    current_window->dot_offset = 16;
    ASSERT_EQ(delete_chars(1, FALSE), TRUE);
    EXPECT_EQ(buffer_text(), "0123456789abcdefxyz");
    EXPECT_EQ(other->dot_line, current_window->dot_line);
    EXPECT_EQ(other->dot_offset, 18);
}

TEST_F(LineTest, OverwriteReplacesATabOnlyAtTheLastOffsetOfItsStop)
{
    // Tab stops are eight columns apart. The tab at offset 3 spans columns 3 to 7, so X goes in
    // front and the tab remains. At offset 7 the tab covers a single column, and X takes its
    // place.
    struct Case { int offset; const char *after; } cases[] = {
        {3, "abcX\tz"},     // in front of the tab
        {7, "abcdefgX"},    // the tab at offset 7 is replaced
    };
    const char *texts[] = {"abc\tz", "abcdefg\t"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].offset);
        fresh_editor();
        set_text(texts[i]);
        current_window->dot_offset = cases[i].offset;
        ASSERT_EQ(overwrite_text("X"), TRUE);
        EXPECT_EQ(buffer_text(), cases[i].after);
    }
}

TEST_F(LineTest, InsertTextSplitsAtNewlines)
{
    ASSERT_EQ(insert_text("one\ntwo"), TRUE);
    EXPECT_EQ(buffer_text(), "one\ntwo");
    // A null text counts as nothing to insert and succeeds.
    EXPECT_EQ(insert_text(nullptr), TRUE);
}

// Text typed at the end of the buffer shows in every window that shows the
// end, the empty buffer included: a window whose top was the end of the
// buffer starts at the new last line instead of leaving it out of sight.
TEST_F(LineTest, InsertAtTheEndShowsInEveryWindowThatShowsTheEnd)
{
    for (const char *text : {"", "one\ntwo"}) {
        SCOPED_TRACE(text);
        fresh_editor();
        set_text(text);
        // Point and top are both set to the header, the position behind the last line, before the
        // split, and the lower window's top is set there too.
        current_window->dot_line = current_window->top_line = current_buffer->header;
        ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
        Window *lower = window_list->next;
        lower->top_line = current_buffer->header;
        // Typing has to happen in the upper window, so that the lower one is brought up to date
        // from outside.
        ASSERT_EQ(current_window, window_list);
        ASSERT_EQ(insert_text("abc"), TRUE);
        update(TRUE);
        // The inserted line must be the first row of the lower window, for the empty buffer as
        // well as the one with text.
        EXPECT_EQ(fake.row(lower->top_row), "abc");
    }
}

// A run of bytes goes in with one insertion, and every window's positions
// move as they would for the bytes one at a time.
TEST_F(LineTest, InsertedRunsMoveOtherWindowsLikeSingleBytes)
{
    set_text("0123456789");
    current_window->dot_offset = 4;
    Window *other = second_window();
    other->dot_offset = 4;  // at the insertion point: stays in front
    other->mark_line = other->dot_line;
    other->mark_offset = 6;  // after it: moves with the text
    ASSERT_EQ(insert_text("abc\nde"), TRUE);
    EXPECT_EQ(buffer_text(), "0123abc\nde456789");
    EXPECT_EQ(point_line_number(), 2);
    EXPECT_EQ(current_window->dot_offset, 2);
    EXPECT_EQ(other->dot_line, nth_line(current_buffer, 1));
    EXPECT_EQ(other->dot_offset, 4);
    EXPECT_EQ(other->mark_line, nth_line(current_buffer, 2));
    EXPECT_EQ(other->mark_offset, 4);
    std::string big(100000, 'q');
    // Point is at offset 2 of the 8 bytes "de456789", so the line grows to 100008 bytes and point
    // ends at 100002.
    ASSERT_EQ(insert_bytes(big.data(), static_cast<int32_t>(big.size())), TRUE);
    EXPECT_EQ(current_window->dot_line->used, 100008);
    EXPECT_EQ(current_window->dot_offset, 100002);
}

TEST_F(LineTest, CurrentLineTextStopsAt127Bytes)
{
    set_text(std::string(200, 'q'));
    EXPECT_EQ(std::string(current_line_text()), std::string(127, 'q'));
}

TEST_F(LineTest, ViewModeRefusesEveryChange)
{
    set_text("abc");
    // The text is set before the mode, because view mode would refuse it.
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(insert_chars(1, 'x'), FALSE);
    EXPECT_EQ(split_line(), FALSE);
    EXPECT_EQ(delete_chars(1, FALSE), FALSE);
    EXPECT_EQ(join_lines(), FALSE);
    EXPECT_EQ(insert_text("zz"), FALSE);
    EXPECT_EQ(buffer_text(), "abc");
    // A refused change must not mark the buffer as changed either.
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(LineTest, LongLinesAreKeptWhole)
{
    ASSERT_EQ(insert_chars(100000, 'z'), TRUE);
    EXPECT_EQ(current_window->dot_line->used, 100000);
    current_window->dot_offset = 50000;
    // Point goes to the second part, so the 50000 bytes checked below are the ones after the
    // break.
    ASSERT_EQ(split_line(), TRUE);
    EXPECT_EQ(current_window->dot_line->used, 50000);
}

TEST_F(LineTest, FreeLineMovesWindowsAndSavedPositionsToTheNextLine)
{
    set_text("a\nb");
    Buffer *hidden = find_buffer("hidden", TRUE, 0);
    (void)hidden;
    Line *first = nth_line(current_buffer, 1);
    // Point and mark are both on the line about to be freed. Left alone they would be dangling
    // pointers, so free_line has to move them to the following line, which is now the first.
    current_window->mark_line = first;
    free_line(first);
    EXPECT_EQ(buffer_text(), "b");
    EXPECT_EQ(current_window->dot_line, current_buffer->header->next);
    EXPECT_EQ(current_window->mark_line, current_buffer->header->next);
}

}  // namespace
