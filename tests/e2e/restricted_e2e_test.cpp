// Restricted mode (-r) as a user meets it: no route reaches a file that was
// not named on the command line, and command files found along the search
// path run only when they are safe.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;
constexpr const char *REFUSED = "(That command is RESTRICTED)";
constexpr const char *FILE_REFUSED = "(That file is RESTRICTED)";

bool screen_has(const Session &s, const std::string &text) { return s.screen().find(text) != std::string::npos; }

// set $cfname would make ^X^S write another file: it is refused, and the
// save goes to the file that was named.
TEST(RestrictedE2E, SettingTheFileNameIsRefusedAndTheSaveGoesToTheNamedFile)
{
    // The option may come before or after the file's name.
    for (const std::vector<std::string> &args :
         {std::vector<std::string>{"-r", "mine.txt"}, std::vector<std::string>{"./mine.txt", "-r"}}) {
        SCOPED_TRACE(args[0]);
        Session s({.args = args, .files = {{"mine.txt", "mine\n"}, {"other.txt", "other\n"}}});
        ASSERT_TRUE(s.wait_for_row(0, "mine")) << s.screen();
        s.keys("x");
        s.keys("M-xexecute-command-line<CR>set $cfname other.txt<CR>");
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, REFUSED)) << s.screen();
        s.keys("^X^S");
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();
        EXPECT_EQ(s.read_file("mine.txt"), "xmine\n");
        EXPECT_EQ(s.read_file("other.txt"), "other\n");
    }
}

// execute-file of any readable file used to leave its text behind in a
// buffer. Restricted, it is refused; unrestricted, the failed run takes its
// buffer along.
TEST(RestrictedE2E, ExecuteFileOfAnyFileLeavesNothingToSee)
{
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-r"}, REFUSED},
        {{}, "(No such Function)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        Session s({.args = c.args, .files = {{"secret.txt", "root:x:0:0:secret-line\nsecond-secret\n"}}});
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.keys("M-xexecute-file<CR>");
        if (c.args.empty()) {  // restricted, it is refused before it asks
            ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "File to execute:")) << s.screen();
            s.keys("secret.txt<CR>");
        }
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, c.message)) << s.screen();
        s.keys("^X^B");
        ASSERT_TRUE(s.wait_for_text("Global Modes")) << s.screen();
        EXPECT_FALSE(screen_has(s, "secret.txt")) << s.screen();
        // Nor does selecting the buffer by its name find the text.
        s.keys("^XO^XBsecret.txt<CR>");
        s.settle();
        EXPECT_FALSE(screen_has(s, "secret-line")) << s.screen();
        EXPECT_FALSE(screen_has(s, "second-secret")) << s.screen();
    }
}

// A velmo.hlp planted in the current directory is the help file help finds:
// it is shown, but writing it back is refused.
TEST(RestrictedE2E, APlantedHelpFileIsShownButNeverWritten)
{
    Session s({.args = {"-r", "mine.txt"}, .files = {{"mine.txt", "mine\n"}, {"velmo.hlp", "planted help\n"}}});
    ASSERT_TRUE(s.wait_for_row(0, "mine")) << s.screen();
    s.keys("M-?");
    ASSERT_TRUE(s.wait_for_text("planted help")) << s.screen();
    s.keys("^X^Mview<CR>");
    s.settle();
    s.keys("X");
    ASSERT_TRUE(s.wait_for_text("Xplanted help")) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, FILE_REFUSED)) << s.screen();
    EXPECT_EQ(s.read_file("velmo.hlp"), "planted help\n");
    // The named file is still saved.
    s.keys("^XOy^X^S");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("mine.txt"), "ymine\n");
}

// The start-up file of the home directory, or one named with @, still runs;
// an execute-file in it is refused.
TEST(RestrictedE2E, TheStartupFileRunsButCannotRunOtherFiles)
{
    const std::string text = "insert-string started\nexecute-file x.cmd\n";
    struct Case {
        std::vector<std::string> args;
        const char *startup_file;
    } cases[] = {
        {{"-r"}, ".velmorc"},
        {{"-r", "@setup.cmd"}, "setup.cmd"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.startup_file);
        Session s({.args = c.args, .files = {{c.startup_file, text}, {"x.cmd", "insert-string -ran\n"}}});
        ASSERT_TRUE(s.wait_for_row(0, "started")) << s.screen();
        EXPECT_TRUE(s.wait_for_row(MESSAGE_ROW, REFUSED)) << s.screen();
        EXPECT_FALSE(screen_has(s, "-ran"));
        s.keys("^X^B");
        ASSERT_TRUE(s.wait_for_text("Global Modes")) << s.screen();
        EXPECT_FALSE(screen_has(s, c.startup_file)) << s.screen();  // the failed run left no buffer
    }
}

// Another user's command file in the current directory or a PATH directory
// is passed over with the start-up file's message, and runs once it is safe.
TEST(RestrictedE2E, UnsafeCommandFilesAlongTheSearchAreNotRun)
{
    Session s({.env = {{"PATH", "bin:/usr/bin:/bin"}},
               .files = {{"x.cmd", "insert-string planted-here\n"}, {"bin/y.cmd", "insert-string planted-on-path\n"}}});
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    ASSERT_EQ(chmod((s.dir() + "/x.cmd").c_str(), 0666), 0);
    ASSERT_EQ(chmod((s.dir() + "/bin/y.cmd").c_str(), 0620), 0);
    s.keys("M-xexecute-file<CR>x.cmd<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Start-up file x.cmd skipped: writable by others)")) << s.screen();
    s.keys("M-xexecute-file<CR>y.cmd<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Start-up file bin/y.cmd skipped: writable by others)")) << s.screen();
    EXPECT_EQ(s.row(0), "");
    ASSERT_EQ(chmod((s.dir() + "/bin/y.cmd").c_str(), 0600), 0);
    s.keys("M-xexecute-file<CR>y.cmd<CR>");
    ASSERT_TRUE(s.wait_for_row(0, "planted-on-path")) << s.screen();
}

}  // namespace
