// Line numbers from line_position, which remembers its last answer, and the
// growth of long lines.
#include <gtest/gtest.h>

#include <string>

#include "buffers/buffer.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "support/test_editor.hpp"

namespace {

// The number of `line` counted from the start, and the count, the slow way.
void count_slowly(const Buffer *b, const Line *line, long *number, long *count)
{
    // The loop never meets the header, so `at` stays -1 for it and its number becomes the count:
    // with three lines numbered 0 to 2, the header is 3.
    long n = 0, at = -1;
    for (const Line *l = b->header->next; l != b->header; l = l->next) {
        if (l == line) at = n;
        ++n;
    }
    *number = at < 0 ? n : at;
    *count = n;
}

void expect_position(const Buffer *b, const Line *line)
{
    // The results start at -1, which no count can give, so a value that line_position fails to set
    // is noticed.
    long number = -1, count = -1, want_number = 0, want_count = 0;
    line_position(b, line, &number, &count);
    count_slowly(b, line, &want_number, &want_count);
    EXPECT_EQ(number, want_number);
    EXPECT_EQ(count, want_count);
}

std::string numbered_lines(int n)
{
    std::string text;
    // The line end goes before each line but the first, so 3 gives "0\n1\n2" and line n holds the
    // number n - 1.
    for (int i = 0; i < n; ++i) text += (i ? "\n" : "") + std::to_string(i);
    return text;
}

class LinePositionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        // Positions remembered from an earlier test could refer to lines that no longer exist.
        forget_line_positions();
    }
};

TEST_F(LinePositionTest, AnyOrderOfQueriesGivesTheCountedNumber)
{
    set_text(numbered_lines(1000));
    // 1-based line numbers; 1001 is the header. Neighbours, jumps, both ends.
    int order[] = {1, 2, 3, 2, 500, 501, 499, 1000, 999, 1001, 1, 1001, 250, 750, 751, 10, 990};
    for (int n : order) {
        SCOPED_TRACE(n);
        expect_position(current_buffer, nth_line(current_buffer, n));
    }
}

TEST_F(LinePositionTest, EmptyBufferHasNoLinesAndTheHeaderIsNumberZero)
{
    set_text("");
    // The header is its own neighbour in an empty ring, so the slow count gives 0 for both values.
    expect_position(current_buffer, current_buffer->header);
}

TEST_F(LinePositionTest, ChangesToTheRingAreSeenByTheNextQuery)
{
    set_text(numbered_lines(200));
    struct Step {
        const char *what;
        int line, offset;  // where point goes first
        int (*change)();
    } steps[] = {
        {"split above the known line", 50, 1, [] { return split_line(); }},
        {"join above the known line", 40, 0, [] { return join_lines(); }},
        {"delete across a line end", 150, 0, [] { return delete_chars(5, FALSE); }},
        {"split the first line", 1, 0, [] { return split_line(); }},
        {"free a line", 10, 0, []() -> int { free_line(current_window->dot_line); return TRUE; }},
        {"grow the known line", 100, 0, [] { return insert_chars(5000, 'x'); }},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        // Learn a position near the change, make it, then ask about lines on
        // both sides of it.
        expect_position(current_buffer, nth_line(current_buffer, 100));
        set_point(s.line, s.offset);
        ASSERT_EQ(s.change(), TRUE);
        for (int n : {1, 99, 100, 101, 160, 199}) {
            SCOPED_TRACE(n);
            expect_position(current_buffer, nth_line(current_buffer, n));
        }
    }
}

TEST_F(LinePositionTest, TwoBuffersAskedInTurnKeepTheirOwnCounts)
{
    set_text(numbered_lines(30));
    Buffer *first = current_buffer;
    Buffer *other = find_buffer("other", TRUE, 0);
    ASSERT_NE(other, nullptr);
    Line *l = allocate_line(1);
    l->text[0] = 'z';
    // A ring of one line: the header and the line point at each other in both directions, as a
    // walk either way needs.
    l->next = l->prev = other->header;
    other->header->next = other->header->prev = l;
    // The ring was linked by hand, without the calls that change lines, so remembered positions
    // have to be dropped explicitly.
    forget_line_positions();
    // From the second round on, each buffer is asked again after the other one was, when an answer
    // mixed up between them would show.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        expect_position(first, nth_line(first, 20));
        expect_position(other, l);
        expect_position(other, other->header);
    }
}

TEST_F(LinePositionTest, CurrentLineNumberFollowsPoint)
{
    set_text(numbered_lines(100));
    // These numbers start at 1, unlike those of line_position, so the header after 100 lines is
    // 101.
    for (int n : {1, 2, 60, 59, 100, 101}) {
        SCOPED_TRACE(n);
        set_point(n, 0);
        EXPECT_EQ(current_line_number(), n);
    }
}

TEST(LongLineGrowth, TypingAtTheEndOfALongLineRarelyCopiesIt)
{
    fresh_editor();
    set_text(std::string(1 << 20, 'a'));
    set_point(1, 1 << 20);
    int copies = 0;
    for (int i = 0; i < 65536; ++i) {
        // The old pointer is only compared, never read, because an insertion that moves the line
        // may free it.
        Line *before = current_window->dot_line;
        ASSERT_EQ(insert_chars(1, 'b'), TRUE);
        if (current_window->dot_line != before) ++copies;
        ASSERT_GE(line_room(current_window->dot_line), current_window->dot_line->used);
    }
    // Growing by 16 bytes at a time would move the line about 4096 times over 65536 insertions, so
    // the room has to grow with the line's length.
    EXPECT_LE(copies, 2);
    const Line *line = current_window->dot_line;
    EXPECT_EQ(line->used, (1 << 20) + 65536);
    // The two bytes at the seam: the last "a" of the original text and the first "b" typed after
    // it.
    EXPECT_EQ(std::string(line->text + (1 << 20) - 1, 2), "ab");
    EXPECT_EQ(current_window->dot_offset, line->used);
}

TEST(LongLineGrowth, ShortLinesStillGetSixteenByteSteps)
{
    fresh_editor();
    set_text("abc");
    set_point(1, 3);
    ASSERT_EQ(insert_chars(20, 'x'), TRUE);
    // 3 + 20 = 23 bytes, rounded up to the next multiple of 16.
    EXPECT_EQ(line_room(current_window->dot_line), 32);
    EXPECT_EQ(buffer_text(), "abc" + std::string(20, 'x'));
}

}  // namespace
