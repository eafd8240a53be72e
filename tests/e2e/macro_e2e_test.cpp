// The macro language in the running editor: the start-up file and macros
// bound to keys.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

// The macro body builds its text from $fillcol, so a single ^XQ that shows "fill=40" proves both
// the assignment and the key binding.
constexpr const char *STARTUP =
    "; start-up file of the macro tests\n"
    "set $fillcol 40\n"
    "1 store-macro\n"
    "    insert-string &cat \"fill=\" $fillcol\n"
    "!endm\n"
    "bind-to-key execute-macro-1 ^XQ\n";

TEST(MacroE2E, StartupFileSetsAVariableAndBindsAKey)
{
    SessionOptions o;
    o.files = {{".velmorc", STARTUP}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^XQ");
    ASSERT_TRUE(s.wait_for_row(0, "fill=40")) << s.screen();
    // The space is typed at point, after the first insertion, so the second run appends to it and
    // row 0 reads "fill=40 fill=40".
    s.keys(" ^XQ");
    ASSERT_TRUE(s.wait_for_row(0, "fill=40 fill=40")) << s.screen();
}

TEST(MacroE2E, MissingCommandFilesStillStopTheDefaultStartupFile)
{
    const char *rc = "insert-string \"rc ran\"\n";
    {
        // This control session shows that .velmorc does run by default; without it, the empty rows
        // expected below would prove nothing.
        SessionOptions o;
        o.files = {{".velmorc", rc}};
        Session s(o);
        ASSERT_TRUE(s.wait_for_row(0, "rc ran")) << s.screen();
    }
    // The first argument names a file that the session never creates, and the second is an option
    // with no file name after it.
    for (const char *argument : {"@missing.cmd", "-a"}) {
        SCOPED_TRACE(argument);
        SessionOptions o;
        o.files = {{".velmorc", rc}};
        o.args = {argument};
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.keys("x");
        // wait_for_row compares the whole row, so "rc ranx" would fail here: "x" alone means
        // .velmorc was skipped.
        ASSERT_TRUE(s.wait_for_row(0, "x")) << s.screen();
    }
}

TEST(MacroE2E, AtFileRunsInsteadOfTheDefault)
{
    SessionOptions o;
    // &upp turns "chosen" into "CHOSEN", and the exact row match also rules out any text from the
    // default file.
    o.files = {{".velmorc", "insert-string default\n"}, {"setup.cmd", "insert-string &upp chosen\n"}};
    o.args = {"@setup.cmd"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "CHOSEN")) << s.screen();
}

TEST(MacroE2E, ExecuteCommandLineFromTheKeyboard)
{
    SessionOptions o;
    // ^XE otherwise replays the keyboard macro, so the start-up file has to rebind it.
    o.files = {{".velmorc", "bind-to-key execute-command-line ^XE\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^XE");
    // row() trims trailing spaces, so the prompt matches as a bare ":" on the last of the 24
    // default rows.
    ASSERT_TRUE(s.wait_for_row(23, ":")) << s.screen();
    // The leading 3 is a numeric argument: "ab" goes in three times, giving "ababab".
    s.keys("3 insert-string ab<CR>");
    ASSERT_TRUE(s.wait_for_row(0, "ababab")) << s.screen();
}

TEST(MacroE2E, DebugTraceShowsLinesAndTheMetaKeyEndsIt)
{
    SessionOptions o;
    // Tracing is switched on by the macro's own first line, so the first trace shown is that
    // assignment.
    o.files = {{".velmorc",
                "2 store-macro\n"
                "set $debug TRUE\n"
                "insert-string a\n"
                "insert-string b\n"
                "!endm\n"
                "bind-to-key execute-macro-2 ^XD\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^XD");
    ASSERT_TRUE(s.wait_for_row(23, "(((TRUE:$debug:TRUE)))")) << s.screen();
    s.keys(" ");
    ASSERT_TRUE(s.wait_for_row(23, "<<<*Macro 02*:0:insert-string a>>>")) << s.screen();
    s.keys(" ");
    ASSERT_TRUE(s.wait_for_row(23, "<<<*Macro 02*:0:insert-string b>>>")) << s.screen();
    // A line is traced before it runs: "a" is on the screen while "insert-string b" still waits
    // for a key.
    ASSERT_TRUE(s.wait_for_row(0, "a")) << s.screen();
    s.keys("<ESC>");  // tracing stops; the line still runs
    ASSERT_TRUE(s.wait_for_row(0, "ab")) << s.screen();
    s.keys("^XD");  // $debug is set again by the macro's first line
    ASSERT_TRUE(s.wait_for_row(23, "(((TRUE:$debug:TRUE)))")) << s.screen();
    s.keys("^G");
    ASSERT_TRUE(s.wait_for_row(23, "(Macro aborted)")) << s.screen();
    // Output is left to go quiet first, so an insertion arriving after the abort would still be
    // caught by the check on row 0.
    s.settle();
    EXPECT_EQ(s.row(0), "ab");
}

TEST(MacroE2E, ExecuteFileWithAReadHookThatMovesPoint)
{
    SessionOptions o;
    o.files = {{".velmorc",
                "1 store-macro\n"
                "beginning-of-file\n"
                "!endm\n"
                "bind-to-key execute-macro-1 M-FNR\n"},
               {"text.cmd", "insert-string ran\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("hello<CR>world<CR>");
    ASSERT_TRUE(s.wait_for_row(1, "world")) << s.screen();
    s.keys("M-xexecute-file<CR>text.cmd<CR>");
    // The hook bound to M-FNR jumps to the beginning of the file, yet "ran" must land on row 2,
    // where point was after the two typed lines.
    ASSERT_TRUE(s.wait_for_row(2, "ran")) << s.screen();
    s.keys("X");
    ASSERT_TRUE(s.wait_for_row(2, "ranX")) << s.screen();
    EXPECT_FALSE(s.exited());
}

TEST(MacroE2E, TheAbortKeyStopsAMacroThatLoopsForEver)
{
    SessionOptions o;
    o.files = {{".velmorc",
                "store-procedure spin\n"
                "!while TRUE\n"
                "set %x 1\n"
                "!endwhile\n"
                "!endm\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    // Other keys typed first do not hide the abort key.
    for (const char *before : {"", "xy"}) {
        SCOPED_TRACE(before);
        s.keys("M-^Espin<CR>");
        // This pause gives the loop time to be running before the abort key arrives.
        s.settle(300);
        s.keys(std::string(before) + "^G");
        ASSERT_TRUE(s.wait_for_row(23, "(Macro aborted)")) << s.screen();
        s.keys("here");
        // With "xy" typed ahead, a row of exactly "here" also shows that those keys were dropped
        // and not inserted after the abort.
        ASSERT_TRUE(s.wait_for_row(0, "here")) << s.screen();
        // Both passes share one session, so the line is emptied for the next pass's exact match.
        s.keys("^A^K");
        ASSERT_TRUE(s.wait_for_row(0, "")) << s.screen();
    }
}

}  // namespace
