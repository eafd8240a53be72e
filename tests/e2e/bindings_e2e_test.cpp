// Key bindings, help and prompts in the running editor: describe-key, the
// apropos list, the help file, rebinding keys and an aborted prompt.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/harness.hpp"

namespace {

bool screen_has(const Session &s, const std::string &text)
{
    return s.screen().find(text) != std::string::npos;
}

// Row of the first mode line that names `buffer`, or -1.
int mode_line_of(const Session &s, const std::string &buffer)
{
    for (int r = 0; r < s.rows(); ++r)
        if (s.row(r).find("VelmoEdit") != std::string::npos && s.row(r).find(buffer) != std::string::npos) return r;
    return -1;
}

}  // namespace

TEST(BindingsE2E, DescribeKeyShowsTheCommand)
{
    const struct {
        const char *key;
        const char *shown;
    } cases[] = {
        {"^X^C", ": describe-key ^X^C exit-velmo"},
        {"M-^E", ": describe-key M-^E execute-procedure"},
        {"^X9", ": describe-key ^X9 Not Bound"},
        {"<UP>", ": describe-key FNA previous-line"},
    };
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        s.keys(std::string("^X?") + c.key);
        EXPECT_TRUE(s.wait_for_row(23, c.shown)) << s.screen();
    }
}

TEST(BindingsE2E, AproposListsMatchingCommandsInAWindow)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("M-A");
    ASSERT_TRUE(s.wait_for_row(23, "Apropos string:"));
    s.keys("window<CR>");
    ASSERT_TRUE(s.wait_for([&] { return mode_line_of(s, "*Binding list*") >= 0; })) << s.screen();
    EXPECT_NE(mode_line_of(s, "main"), -1);  // the other window still shows main
    EXPECT_TRUE(screen_has(s, "delete-other-windows        ^X1")) << s.screen();
    EXPECT_TRUE(screen_has(s, "grow-window                 ^X^")) << s.screen();
    EXPECT_TRUE(screen_has(s, "                            ^XZ")) << s.screen();
    EXPECT_FALSE(screen_has(s, "forward-character")) << s.screen();
    // The list is read-only.
    s.keys("x");
    EXPECT_TRUE(s.wait_for_row(23, "(Key illegal in VIEW mode)")) << s.screen();
}

TEST(BindingsE2E, HelpShowsTheHelpFileReadOnly)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("M-?");
    ASSERT_TRUE(s.wait_for_text("VelmoEdit 1.4.09 -- a short guide")) << s.screen();
    int mode_row = mode_line_of(s, "velmo.hlp");
    ASSERT_NE(mode_row, -1) << s.screen();
    EXPECT_NE(s.row(mode_row).find("View"), std::string::npos) << s.row(mode_row);
    EXPECT_NE(mode_line_of(s, "main"), -1);
    // A second help shows the same buffer in one more window.
    s.keys("M-?");
    auto help_windows = [&] {
        int n = 0;
        for (int r = 0; r < s.rows(); ++r)
            if (s.row(r).find("VelmoEdit") != std::string::npos && s.row(r).find("velmo.hlp") != std::string::npos) ++n;
        return n;
    };
    EXPECT_TRUE(s.wait_for([&] { return help_windows() == 2; })) << s.screen();
    EXPECT_FALSE(screen_has(s, "velmo.hlp0")) << s.screen();
}

// A help file along PATH whose full name would not fit a buffer's file name is
// passed over: read under the cut name it showed an empty "(New file)".
TEST(BindingsE2E, HelpPassesOverAHelpFileWhoseNameIsTooLong)
{
    const std::string deep(80, 'd');
    SessionOptions o;
    o.files = {{deep + "/velmo.hlp", "unreachable\n"}};
    o.env = {{"PATH", deep + ":/usr/bin:/bin"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("M-?");
    EXPECT_TRUE(s.wait_for_text("VelmoEdit 1.4.09 -- a short guide")) << s.screen();
    EXPECT_NE(mode_line_of(s, "velmo.hlp"), -1) << s.screen();
    EXPECT_FALSE(screen_has(s, "(New file)")) << s.screen();
}

// A user editing a file named like the help file keeps the buffer listed when
// help shows it, so leaving still asks about its changes.
TEST(BindingsE2E, HelpLeavesTheUsersOwnBufferOfTheHelpFileListed)
{
    struct Case {
        const char *how;
        const char *keys;  // edits the file's buffer, then asks for help
    };
    const Case cases[] = {
        {"buffer named velmo.hlp", "new text M-?"},
        {"file in a buffer renamed mine", "M-^Nmine<CR>new text M-?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        SessionOptions o;
        o.files = {{"velmo.hlp", "my own notes\n"}};
        o.args = {"velmo.hlp"};
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
        s.keys(c.keys);
        ASSERT_TRUE(s.wait_for_text("(View)")) << s.screen();
        s.keys("^X^C");
        EXPECT_TRUE(s.wait_for_row(23, "Modified buffers exist. Leave anyway (y/n)?")) << s.screen();
        s.keys("n");
        s.settle();
        EXPECT_FALSE(s.exited());
    }
}

TEST(BindingsE2E, BindToKeyFromTheStartUpFileAndTheKeyboard)
{
    SessionOptions o;
    o.files = {{".velmorc", "bind-to-key beginning-of-line ^XFNA\nbind-to-key meta-prefix ^A\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("hello<CR>world^X<UP>!");  // ^X and cursor up: to the start of the line
    EXPECT_TRUE(s.wait_for_row(1, "!world")) << s.screen();
    // ^A is now the META prefix: ^A > goes to the end of the text.
    s.keys("^A>?");
    EXPECT_TRUE(s.wait_for_row(2, "?")) << s.screen();
    // Bound from the keyboard: the name completes with a space.
    s.keys("M-Kbeginning-of-l ^X9");
    ASSERT_TRUE(s.wait_for_row(23, ": bind-to-key beginning-of-line ^X9")) << s.screen();
    s.keys("^X9#");
    EXPECT_TRUE(s.wait_for_row(2, "#?")) << s.screen();
}

TEST(BindingsE2E, AbortedPromptLeavesEverythingAsItWas)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
    s.keys("abc^X^F");
    ASSERT_TRUE(s.wait_for_row(23, "Find file:"));
    s.keys("nothing-here^G");
    EXPECT_TRUE(s.wait_for_row(23, "(Aborted)")) << s.screen();
    EXPECT_EQ(s.row(0), "abc");
    EXPECT_NE(mode_line_of(s, "main"), -1);
    s.keys("d");
    EXPECT_TRUE(s.wait_for_row(0, "abcd")) << s.screen();
}

// A directory outside the session, put on PATH, holding a start-up file.
class StartupDirectory {
public:
    explicit StartupDirectory(mode_t mode)
    {
        char pattern[] = "/tmp/velmo-startup-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
        std::ofstream(path + "/.velmorc") << "insert-string ran\n";
        chmod((path + "/.velmorc").c_str(), mode);
    }
    ~StartupDirectory() { std::filesystem::remove_all(path); }
    SessionOptions options() const
    {
        SessionOptions o;
        o.env = {{"HOME", "/nonexistent-velmo-home"}, {"PATH", path + ":/usr/bin:/bin"}};
        return o;
    }
    std::string path;
};

TEST(BindingsE2E, StartUpFileAlongThePathRunsOnlyWhenSafe)
{
    {
        StartupDirectory safe(0644);
        Session s(safe.options());
        EXPECT_TRUE(s.wait_for_row(0, "ran")) << s.screen();
    }
    {
        StartupDirectory unsafe(0666);
        Session s(unsafe.options());
        ASSERT_TRUE(s.wait_for_text("VelmoEdit"));
        EXPECT_TRUE(s.wait_for_text("skipped: writable by others")) << s.screen();
        EXPECT_EQ(s.row(0), "");
    }
}
