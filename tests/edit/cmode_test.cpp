// Fence matching and the CMODE helpers for typed braces and "#".
#include "command/commands.hpp"
#include "display/screen.hpp"
#include "edit/cmode.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

// Loads short texts into a test buffer, runs one fence or CMODE routine on them and compares the
// resulting text, point and status with what is expected. A | in a text marks point, so one string
// checks both the edit and the cursor, and $ is what an untouched empty buffer shows. Beeps and
// cursor moves leave no trace in the text, so those tests read the counter and log of the fake
// terminal instead.
class CmodeTest : public EditTest {};

TEST_F(CmodeTest, GotoMatchingFence)
{
    // Point sits on the fence to the right of the bar: x|() starts on the opener and ends as x(|),
    // on the closer. A failed search returns FALSE and leaves point where it was, and a fence of
    // another kind is no match, as in (|].
    const CommandCase cases[] = {
        {"x|()", goto_matching_fence, FALSE, 1, "x(|)", TRUE},
        {"x(|)", goto_matching_fence, FALSE, 1, "x|()", TRUE},
        {"|(x)", goto_matching_fence, FALSE, 1, "(x|)", TRUE},
        {"(x|)", goto_matching_fence, FALSE, 1, "|(x)", TRUE},  // the opener is the buffer's first byte
        {"|(a(b)c)", goto_matching_fence, FALSE, 1, "(a(b)c|)", TRUE},
        {"(a(b)c|)", goto_matching_fence, FALSE, 1, "|(a(b)c)", TRUE},
        {"a|[b]", goto_matching_fence, FALSE, 1, "a[b|]", TRUE},
        {"{\n  x;\n|}", goto_matching_fence, FALSE, 1, "|{\n  x;\n}", TRUE},
        {"|{\n  x;\n}", goto_matching_fence, FALSE, 1, "{\n  x;\n|}", TRUE},
        {"|(ab", goto_matching_fence, FALSE, 1, "|(ab", FALSE},
        {"ab|)", goto_matching_fence, FALSE, 1, "ab|)", FALSE},
        {"|)", goto_matching_fence, FALSE, 1, "|)", FALSE},
        {"(|]", goto_matching_fence, FALSE, 1, "(|]", FALSE},
        {"|ab", goto_matching_fence, FALSE, 1, "|ab", FALSE},
        {"", goto_matching_fence, FALSE, 1, "$", FALSE},
    };
    for (const CommandCase &c : cases) check(c);
}

TEST_F(CmodeTest, UnmatchedFenceBeeps)
{
    load("|(ab");
    int beeps = fake.beeps;
    EXPECT_EQ(run(goto_matching_fence), FALSE);
    EXPECT_EQ(fake.beeps, beeps + 1);
    // The count is still measured from the first baseline, so +2 means one beep for each failed
    // search.
    load("|ab");
    EXPECT_EQ(run(goto_matching_fence), FALSE);
    EXPECT_EQ(fake.beeps, beeps + 2);
}

TEST_F(CmodeTest, ClosingBraceLinesUpUnderItsOpenersLine)
{
    // Blanks before point are replaced by the indentation of the opener's line: three tabs under a
    // line indented by one tab become one tab. A nested pair is skipped on the way back, and a
    // count of 2 indents once, then inserts two braces.
    struct Row {
        const char *start;
        int n;
        const char *expected;
    } rows[] = {
        {"\tif (x) {\n|", 1, "\tif (x) {\n\t}|"},
        {"\tif (x) {\n\t\t\t|", 1, "\tif (x) {\n\t}|"},
        {"  {\n\t|", 1, "  {\n  }|"},
        {"{\n  {\n  }\n    |", 1, "{\n  {\n  }\n}|"},
        {"        {\n  |", 1, "        {\n        }|"},  // tabs only for more than 7 columns
        {"  x = 1;\n{\n    |", 1, "  x = 1;\n{\n}|"},  // the opener's own line, not the line above
        {"{\n|", 2, "{\n}}|"},
        {"  |", 1, "  }|"},       // no opener: just inserted
        {"{\n  x|", 1, "{\n  x}|"},  // text before point: just inserted
        {"{\n|x", 1, "{\n}|x"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        load(r.start);
        EXPECT_EQ(insert_closing_brace(r.n, '}'), TRUE);
        EXPECT_EQ(show(), r.expected);
    }
}

TEST_F(CmodeTest, OtherClosingFences)
{
    load("  (a,\n|");
    EXPECT_EQ(insert_closing_brace(1, ')'), TRUE);
    EXPECT_EQ(show(), "  (a,\n  )|");
    load("");
    // A character that is not a closing fence is refused and nothing is inserted.
    EXPECT_EQ(insert_closing_brace(1, 'x'), FALSE);
    EXPECT_EQ(show(), "$");
}

TEST_F(CmodeTest, PoundGoesToColumnZeroAfterBlanks)
{
    // Blanks are removed only when nothing else stands before point, so "a |" keeps its space;
    // text after point stays.
    struct Row {
        const char *start;
        const char *expected;
    } rows[] = {
        {"    |", "#|"}, {"\t |x", "#|x"}, {"a |", "a #|"}, {"|x", "#|x"}, {"", "#|"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.start);
        load(r.start);
        EXPECT_EQ(insert_pound(), TRUE);
        EXPECT_EQ(show(), r.expected);
    }
}

TEST_F(CmodeTest, FlashLeavesPointAfterTheFence)
{
    // An unmatched fence still gives TRUE, since the flash is only a visual aid to typing.
    const char *starts[] = {"(ab)|", "ab)|", ")|", "{\n  x\n}|", "[(])|"};
    for (const char *start : starts) {
        SCOPED_TRACE(start);
        load(start);
        EXPECT_EQ(flash_matching_fence(start[0] == '{' ? '}' : ')'), TRUE);
        EXPECT_EQ(show(), start);
    }
}

}  // namespace

namespace {

TEST_F(CmodeTest, FlashShowsTheOpenerWhileItPauses)
{
    load("x = (ab)|");
    update(TRUE);
    // Drawing the screen can log moves too, so the log is emptied first.
    fake.clear_log();
    EXPECT_EQ(flash_matching_fence(')'), TRUE);
    EXPECT_NE(fake.ops.find("move 0 4"), std::string::npos) << fake.ops;
    EXPECT_EQ(show(), "x = (ab)|");

    // The brace also stands at row 0, column 4, but does not match the parenthesis, so the cursor
    // must not go there.
    load("x = {ab)|");
    update(TRUE);
    fake.clear_log();
    EXPECT_EQ(flash_matching_fence(')'), TRUE);
    EXPECT_EQ(fake.ops.find("move 0 4"), std::string::npos) << fake.ops;
}

}  // namespace
