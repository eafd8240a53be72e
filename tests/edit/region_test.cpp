// The region: finding it, killing, copying and changing its case.
#include "command/commands.hpp"
#include "edit/region.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

// Each test writes buffer, point and mark as one string: load sets them up, run carries out a
// command and show gives the result in the same notation. There | is point and ^ the mark, while $
// and & are point and mark at the end of the buffer. The kill buffer, message line and buffer
// flags are checked beside the text, since a command can leave the right text and still get those
// wrong.
class RegionTest : public EditTest {};

TEST_F(RegionTest, FindsTheRegionInEitherOrder)
{
    struct Row {
        const char *start;
        int line;  // line number of the start
        int offset;
        // A line end counts as one byte: with the mark before e in the sixth row, b, c and d and
        // their line ends make 6.
        int size;
    } rows[] = {
        {"a|bc^d", 1, 1, 2},       {"a^bc|d", 1, 1, 2},           {"ab^|c", 1, 2, 0},
        {"a|bc\nd^e", 1, 1, 4},    {"a^bc\nd|e", 1, 1, 4},        {"x\na|b\nc\nd\n^e", 2, 1, 6},
        {"^x\na\nb\nc\nd|e", 1, 0, 9}, {"a|b\ncd&", 1, 1, 5},     {"a^b\ncd$", 1, 1, 5},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        load(r.start);
        Region region{};
        ASSERT_EQ(get_region(&region), TRUE);
        EXPECT_EQ(region.line, nth_line(current_buffer, r.line));
        EXPECT_EQ(region.offset, r.offset);
        EXPECT_EQ(region.size, r.size);
    }
}

TEST_F(RegionTest, NoMarkIsAFailureThatKeepsTheKill)
{
    load("a|bc");
    // The z makes it visible if a command empties the kill buffer before it finds that there is no
    // mark.
    kill_buffer_append('z');
    CommandFunction commands[] = {kill_region, copy_region, case_region_upper, case_region_lower};
    for (CommandFunction command : commands) {
        EXPECT_EQ(run(command), FALSE);
        EXPECT_EQ(message_line(), "No mark set in this window");
        EXPECT_EQ(show(), "a|bc");
        EXPECT_EQ(kill_text(), "z");
    }
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(RegionTest, KillRegion)
{
    struct Row {
        const char *start;
        const char *expected;
        const char *killed;
    } rows[] = {
        {"a|bc\nd^e", "a^|e", "bc\nd"},
        {"a^bc\nd|e", "a^|e", "bc\nd"},  // point goes to the mark's old place
        {"a|b\ncd&", "a|&", "b\ncd"},  // the last line end stays, so it is not killed
        {"ab^|c", "ab^|c", ""},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        load(r.start);
        EXPECT_EQ(run(kill_region), TRUE);
        EXPECT_EQ(show(), r.expected);
        EXPECT_EQ(kill_text(), r.killed);
    }
}

TEST_F(RegionTest, AnEmptyKillStillAppendsTheNextOne)
{
    load("ab^|cd");
    run(kill_region);
    // The empty kill adds no bytes, so only this flag shows that it counted as a kill.
    EXPECT_NE(last_flags & CMDFLAG_KILL, 0);
    run(kill_to_end_of_line);
    kill_buffer_append('!');
    EXPECT_EQ(kill_text(), "cd!");
}

TEST_F(RegionTest, CopyRegionKeepsTheText)
{
    load("a|bc\nd^e");
    EXPECT_EQ(run(copy_region), TRUE);
    EXPECT_EQ(message_line(), "(region copied)");
    EXPECT_EQ(show(), "a|bc\nd^e");
    EXPECT_EQ(kill_text(), "bc\nd");
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_EQ(run(copy_region), TRUE);  // a second copy in a row appends
    EXPECT_EQ(kill_text(), "bc\ndbc\nd");
    // Moving by 0 keeps the region as it was and only breaks the run of copies.
    run(forward_character, TRUE, 0);
    EXPECT_EQ(run(copy_region), TRUE);  // after another command it replaces
    EXPECT_EQ(kill_text(), "bc\nd");
}

TEST_F(RegionTest, CopyRegionInViewMode)
{
    current_buffer->modes = MODE_VIEW;
    load("|ab\nc&");
    EXPECT_EQ(run(copy_region), TRUE);
    // The copy includes the last line end, which kill_region leaves in the buffer.
    EXPECT_EQ(kill_text(), "ab\nc\n");
}

TEST_F(RegionTest, CaseChanges)
{
    // Only the ASCII letters change here. The braces, brackets and bytes from 0xC0 up stay, unlike
    // in the word case commands, which turn 0x7B into 0x5B.
    const CommandCase cases[] = {
        {"a|bc\nd^e", case_region_upper, FALSE, 1, "a|BC\nD^e", TRUE},
        {"A^BC\nD|E", case_region_lower, FALSE, 1, "A^bc\nd|E", TRUE},
        {"^x{\xe0\xfe}z|", case_region_upper, FALSE, 1, "^X{\xe0\xfe}Z|", TRUE},
        {"^X[\xc0\xde]Z|", case_region_lower, FALSE, 1, "^x[\xc0\xde]z|", TRUE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(RegionTest, CaseChangeMarksTheBufferChangedEvenWithoutLetters)
{
    load("^12|3");
    EXPECT_EQ(run(case_region_upper), TRUE);
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_NE(current_window->flags & WINDOW_HARD, 0);
}

TEST_F(RegionTest, ViewModeRefusesChanges)
{
    // copy_region is absent because it changes no text and works in view mode.
    CommandFunction commands[] = {kill_region, case_region_upper, case_region_lower};
    for (CommandFunction command : commands) {
        current_buffer->modes = MODE_VIEW;
        load("a|bc^d");
        EXPECT_EQ(run(command), FALSE);
        EXPECT_EQ(show(), "a|bc^d");
        EXPECT_EQ(kill_text(), "");
    }
}

}  // namespace
