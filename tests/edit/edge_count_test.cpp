// Commands at the ends of the buffer with counts that cannot all be used:
// they stop once nothing more can change, and never report text that was
// not there.
#include <string>

#include "command/commands.hpp"
#include "core/line.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

class EdgeCountTest : public EditTest {};

// A paragraph pass over text without words kills what it can once; a huge
// count must not keep appending line ends to the kill.
TEST_F(EdgeCountTest, KillParagraphWithoutWordsStops)
{
    struct Row {
        const char *text, *after, *killed;
    } rows[] = {
        {"---", "---", ""},
        {"--\n\n  ", "--", "\n\n  "},
        {"\n\n", "", "\n\n\n"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.text);
        for (int n : {1, 2147483647}) {
            load(r.text);
            EXPECT_EQ(run(kill_paragraph, TRUE, n), TRUE);
            EXPECT_EQ(buffer_text(), r.after);
            EXPECT_EQ(kill_text(), r.killed);
        }
    }
}

TEST_F(EdgeCountTest, KillParagraphWithNoCountKeepsTheKill)
{
    load("one\n\n|two");
    EXPECT_EQ(run(kill_to_end_of_line), TRUE);
    EXPECT_EQ(kill_text(), "two");
    for (int n : {0, -1, -2147483647 - 1}) {
        SCOPED_TRACE(n);
        run(forward_character, FALSE, 0);  // not a kill: the next kill would start afresh
        EXPECT_EQ(run(kill_paragraph, TRUE, n), TRUE);
        EXPECT_EQ(kill_text(), "two");
        EXPECT_EQ(last_flags & CMDFLAG_KILL, 0);
    }
}

// The line end of a last line that has text cannot be deleted; deleting or
// killing there changes nothing and kills nothing, whatever the count.
TEST_F(EdgeCountTest, DeletingPastTheLastLineEnd)
{
    load("ab|");
    EXPECT_EQ(run(delete_next_character, TRUE, 2147483647), TRUE);
    EXPECT_EQ(show(), "ab|");
    EXPECT_EQ(kill_text(), "");
    load("ab|");
    EXPECT_EQ(run(kill_to_end_of_line), TRUE);
    EXPECT_EQ(kill_text(), "");
    load("|ab");
    EXPECT_EQ(run(kill_to_end_of_line, TRUE, 1), TRUE);  // the emptied last line goes
    EXPECT_EQ(show(), "$");
    EXPECT_EQ(kill_text(), "ab\n");
    load("a|b\ncd&");  // a kill up to the end of the buffer yanks back as it was
    EXPECT_EQ(run(kill_region), TRUE);
    EXPECT_EQ(run(yank), TRUE);
    EXPECT_EQ(buffer_text(), "ab\ncd");
}

TEST_F(EdgeCountTest, PrimitivesRefuseNegativeCounts)
{
    load("a|bc");
    EXPECT_EQ(delete_chars(-1, TRUE), FALSE);
    EXPECT_EQ(delete_chars(-2147483647 - 1, FALSE), FALSE);
    EXPECT_EQ(insert_chars(-1, 'x'), FALSE);
    EXPECT_EQ(show(), "a|bc");
}

// Inserting no characters at the end of the buffer adds no line.
TEST_F(EdgeCountTest, EmptyInsertAtTheEndOfTheBuffer)
{
    load("ab$");
    EXPECT_EQ(insert_chars(0, ' '), TRUE);
    EXPECT_EQ(run(insert_space, TRUE, 0), TRUE);
    EXPECT_EQ(show(), "ab$");
}

}  // namespace
