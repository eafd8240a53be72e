// Shell commands as a user sees them: the terminal handed to a child and
// taken back, pipes into the "command" buffer, filters and suspension.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>

#include "files/temp_dir.hpp"

#include "e2e/harness.hpp"

namespace {

constexpr int MODE_ROW = 22;  // mode line of the only window on a 24-row screen
constexpr int MESSAGE_ROW = 23;

bool screen_has(const Session &s, const std::string &text) { return s.screen().find(text) != std::string::npos; }

TEST(ShellE2E, ShellCommandWaitsForReturnOrSpaceThenRedraws)
{
    Session s({.files = {{"notes.txt", "first line\n"}}});
    s.keys("^X^Fnotes.txt<CR>");
    ASSERT_TRUE(s.wait_for_text("first line")) << s.screen();
    s.keys("^X!echo hi-from-shell<CR>");
    ASSERT_TRUE(s.wait_for_text("(End)")) << s.screen();
    EXPECT_TRUE(screen_has(s, "hi-from-shell"));
    s.keys("x");  // any other key is ignored while waiting
    s.settle();
    EXPECT_TRUE(screen_has(s, "(End)"));
    s.keys("<SP>");
    ASSERT_TRUE(s.wait_for([&] { return !screen_has(s, "(End)") && screen_has(s, "first line"); }))
        << s.screen();
    EXPECT_FALSE(screen_has(s, "hi-from-shell"));
    EXPECT_EQ(s.row(0), "first line");
}

// The terminal is resized while the command runs: back in the editor, the
// window and its mode line fit the new screen.
TEST(ShellE2E, AResizeWhileTheCommandRunsFitsTheWindowToTheNewSize)
{
    for (int rows : {12, 30}) {
        SCOPED_TRACE(rows);
        Session s({.args = {"notes.txt"}, .files = {{"notes.txt", "first line\n"}}});
        ASSERT_TRUE(s.wait_for_text("first line")) << s.screen();
        s.keys("^X!sleep 1; echo done-sleeping<CR>");
        ASSERT_TRUE(s.wait_for([&] { return s.tty_canonical(); })) << s.screen();
        s.resize(rows, 70);
        ASSERT_TRUE(s.wait_for_text("(End)", 5000)) << s.screen();
        s.keys("<SP>");
        ASSERT_TRUE(s.wait_for([&] { return s.row_reverse(rows - 2); })) << s.screen();
        EXPECT_NE(s.row(rows - 2).find("notes.txt"), std::string::npos) << s.screen();
        EXPECT_EQ(s.row(0), "first line");
    }
}

// Resized while "(End)" waits: the output stays until Return or Space, and
// then the window fits the new size.
TEST(ShellE2E, AResizeWhileEndWaitsKeepsTheOutputOnTheScreen)
{
    Session s({.args = {"notes.txt"}, .files = {{"notes.txt", "first line\n"}}});
    ASSERT_TRUE(s.wait_for_text("first line")) << s.screen();
    s.keys("^X!echo still-readable<CR>");
    ASSERT_TRUE(s.wait_for_text("(End)")) << s.screen();
    s.resize(14, 70);
    s.settle();
    EXPECT_TRUE(screen_has(s, "still-readable")) << s.screen();
    EXPECT_TRUE(screen_has(s, "(End)")) << s.screen();
    s.keys("<CR>");
    ASSERT_TRUE(s.wait_for([&] { return s.row_reverse(12) && s.row(0) == "first line"; })) << s.screen();
    EXPECT_NE(s.row(12).find("notes.txt"), std::string::npos) << s.screen();
}

TEST(ShellE2E, ShellCommandFromAStartupFileDoesNotWait)
{
    Session s({.files = {{".velmorc", "shell-command \"echo ran > marker.txt\"\n"}}});
    ASSERT_TRUE(s.wait_for([&] { return s.file_exists("marker.txt"); })) << s.screen();
    s.settle();
    EXPECT_FALSE(screen_has(s, "(End)")) << s.screen();
    EXPECT_TRUE(s.row_reverse(MODE_ROW));
}

TEST(ShellE2E, PipeCommandShowsOutputInAViewBufferAndReplacesItTheSecondTime)
{
    Session s;
    s.keys("^X@echo one<CR>");
    ASSERT_TRUE(s.wait_for_text("one")) << s.screen();
    ASSERT_TRUE(s.wait_for_text("command (View)")) << s.screen();
    s.keys("^X@echo two<CR>");
    ASSERT_TRUE(s.wait_for_text("two")) << s.screen();
    s.settle();
    EXPECT_FALSE(screen_has(s, "one")) << s.screen();
    int command_mode_lines = 0;
    for (int r = 0; r < MESSAGE_ROW; ++r)
        if (s.row(r).find("VelmoEdit 1.4.09: command (View)") != std::string::npos) ++command_mode_lines;
    EXPECT_EQ(command_mode_lines, 1) << s.screen();
    EXPECT_FALSE(s.file_exists("command"));  // the output went to a private file
}

TEST(ShellE2E, PipeCommandWithoutOutputGivesAnEmptyBuffer)
{
    Session s;
    s.keys("^X@true<CR>");
    ASSERT_TRUE(s.wait_for_text("command (View)")) << s.screen();
    EXPECT_TRUE(screen_has(s, "(Read 0 lines)") || screen_has(s, " Emp ")) << s.screen();
}

TEST(ShellE2E, FilterBufferSortsTheLinesAndMarksTheBufferChanged)
{
    Session s({.args = {"list.txt"}, .files = {{"list.txt", "pear\napple\nfig\n"}}});
    ASSERT_TRUE(s.wait_for_text("pear")) << s.screen();
    s.keys("^X#sort<CR>");
    ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "apple" && s.row(1) == "fig" && s.row(2) == "pear"; }))
        << s.screen();
    ASSERT_TRUE(s.wait_for([&] { return s.row(MODE_ROW).rfind("-* VelmoEdit", 0) == 0; })) << s.screen();
    EXPECT_NE(s.row(MODE_ROW).find("list.txt"), std::string::npos);
    EXPECT_EQ(s.read_file("list.txt"), "pear\napple\nfig\n");  // only the buffer changed
}

// Pipelines and lists run as a whole: none of their commands reads the
// terminal or writes over the screen, and a failing command gives no output.
TEST(ShellE2E, PipelinesListsAndFailingCommandsRunAsAWhole)
{
    {
        Session s({.args = {"list.txt"}, .files = {{"list.txt", "pear\napple\nfig\nplum\n"}}});
        ASSERT_TRUE(s.wait_for_text("pear")) << s.screen();
        s.keys("^X#sort -r | head -3<CR>");
        ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "plum" && s.row(1) == "pear" && s.row(2) == "fig"; }))
            << s.screen();
        EXPECT_EQ(s.row(3), "") << s.screen();
    }
    {
        Session s;
        s.keys("^X@echo one; echo two<CR>");
        ASSERT_TRUE(s.wait_for_text("command (View)")) << s.screen();
        ASSERT_TRUE(s.wait_for_text("(Read 2 lines)")) << s.screen();
        int one = 0;
        for (int r = 0; r < MESSAGE_ROW; ++r) one += s.row(r) == "one";
        EXPECT_EQ(one, 1) << s.screen();
        EXPECT_TRUE(screen_has(s, "two")) << s.screen();
    }
    {
        Session s;
        s.keys("^X@velmo-no-such-command 2>/dev/null || exit 3<CR>");
        ASSERT_TRUE(s.wait_for_text("command (View)")) << s.screen();
        EXPECT_TRUE(screen_has(s, "(Read 0 lines)") || screen_has(s, " Emp ")) << s.screen();
    }
}

TEST(ShellE2E, FilesNamedLikeTheOldWorkingFilesAreLeftAlone)
{
    Session s({.args = {"data.txt"},
               .files = {{"data.txt", "b\na\n"}, {"command", "mine\n"}, {"fltinp", "mine too\n"}, {"fltout", "x\n"}}});
    ASSERT_TRUE(s.wait_for_text("b")) << s.screen();
    s.keys("^X#sort<CR>");
    // The line sent before the command runs scrolls "a" to the top too: wait
    // for the redrawn screen, whose mode line is back in its place.
    ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "a" && s.row(1) == "b" && s.row_reverse(MODE_ROW); }))
        << s.screen();
    s.keys("^X@echo out<CR>");
    ASSERT_TRUE(s.wait_for_text("out")) << s.screen();
    EXPECT_EQ(s.read_file("command"), "mine\n");
    EXPECT_EQ(s.read_file("fltinp"), "mine too\n");
    EXPECT_EQ(s.read_file("fltout"), "x\n");
}

TEST(ShellE2E, RestrictedModeRefusesEveryShellCommandButSuspend)
{
    Session s({.args = {"-r"}});
    for (const char *keys : {"^X!", "^X$", "^X@", "^X#", "^XC"}) {
        SCOPED_TRACE(keys);
        s.keys(keys);
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(That command is RESTRICTED)")) << s.screen();
        s.keys("^G");
        s.settle();
    }
    // suspend-velmo is allowed: the editor stops as a job and comes back.
    s.keys("^XD");
    ASSERT_TRUE(s.wait_stopped()) << s.screen();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_stopped(false));
    s.settle();
    EXPECT_EQ(s.row(MESSAGE_ROW), "");
    EXPECT_TRUE(s.row_reverse(MODE_ROW));
}

TEST(ShellE2E, SuspendStopsTheEditorAndContinueRedrawsTheScreen)
{
    Session s({.args = {"page.txt"}, .files = {{"page.txt", "top of the page\n"}}});
    ASSERT_TRUE(s.wait_for_text("top of the page")) << s.screen();
    s.keys("^XD");
    ASSERT_TRUE(s.wait_stopped()) << s.screen();
    EXPECT_TRUE(s.tty_canonical());  // the terminal was handed back
    size_t before = s.output().size();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_for([&] {
        return s.output().find("\x1b[2J", before) != std::string::npos && s.row(0) == "top of the page" &&
               s.row_reverse(MODE_ROW);
    })) << s.screen();
    EXPECT_FALSE(s.tty_canonical());
    // Back on the screen the editor had before it stopped (xterm's alternate one).
    EXPECT_NE(s.output().find("\x1b[?1049h", before), std::string::npos);
    s.keys("more");
    EXPECT_TRUE(s.wait_for_text("moretop of the page")) << s.screen();
}

// Stopped from outside, not by suspend-velmo: on the continue the editor
// takes the terminal again the same way.
TEST(ShellE2E, AStopFromOutsideAndAContinueRedrawTheScreen)
{
    Session s({.args = {"page.txt"}, .files = {{"page.txt", "top of the page\n"}}});
    ASSERT_TRUE(s.wait_for_text("top of the page")) << s.screen();
    s.settle();
    size_t before = s.output().size();
    s.signal(SIGSTOP);
    ASSERT_TRUE(s.wait_stopped()) << s.screen();
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_for([&] {
        return s.output().find("\x1b[2J", before) != std::string::npos && s.row(0) == "top of the page" &&
               s.row_reverse(MODE_ROW);
    })) << s.screen();
    std::string after = s.output().substr(before);
    size_t left = after.rfind("\x1b[?1049l"), back = after.rfind("\x1b[?1049h");
    EXPECT_TRUE(left == std::string::npos || (back != std::string::npos && back > left));
    EXPECT_FALSE(s.tty_canonical());
    s.keys("more");
    EXPECT_TRUE(s.wait_for_text("moretop of the page")) << s.screen();
}

TEST(ShellE2E, InteractiveShellWithAnEmptyShellVariableRunsSh)
{
    Session s({.env = {{"SHELL", ""}}});
    s.keys("^XC");
    ASSERT_TRUE(s.wait_for([&] { return s.tty_canonical(); })) << s.screen();
    s.send("echo $0 > which-shell.txt; exit\n");
    ASSERT_TRUE(s.wait_for([&] { return s.row_reverse(MODE_ROW) && !s.tty_canonical(); }, 8000))
        << s.screen();
    EXPECT_EQ(s.read_file("which-shell.txt"), "/bin/sh\n");
}

int descriptors_of(pid_t pid)
{
    int n = 0;
    DIR *d = opendir(("/proc/" + std::to_string(pid) + "/fd").c_str());
    if (d == nullptr) return -1;
    while (readdir(d) != nullptr) ++n;
    closedir(d);
    return n;
}

TEST(ShellE2E, PipesAndFiltersLeaveNoWorkingFileAndNoOpenDescriptor)
{
    TempDir tmp;
    Session s({.args = {"data.txt"}, .env = {{"TMPDIR", tmp.path()}}, .files = {{"data.txt", "b\na\n"}}});
    ASSERT_TRUE(s.wait_for_text("b")) << s.screen();
    s.settle();
    int before = descriptors_of(s.pid());
    ASSERT_GT(before, 0);
    s.keys("^X#sort<CR>");
    // The line sent before the command runs scrolls "a" to the top too: wait
    // for the redrawn screen, whose mode line is back in its place.
    ASSERT_TRUE(s.wait_for([&] { return s.row(0) == "a" && s.row(1) == "b" && s.row_reverse(MODE_ROW); }))
        << s.screen();
    // The buffer has changed: "n" to "Discard changes" fails the read.
    s.keys("^X#sort<CR>");
    ASSERT_TRUE(s.wait_for_text("Discard changes")) << s.screen();
    s.keys("n");
    ASSERT_TRUE(s.wait_for_text("(Execution failed)")) << s.screen();
    s.keys("^X@echo out<CR>");
    ASSERT_TRUE(s.wait_for_text("command (View)")) << s.screen();
    s.keys("^X!true<CR>");
    ASSERT_TRUE(s.wait_for_text("(End)")) << s.screen();
    s.keys("<CR>");
    s.settle();
    EXPECT_TRUE(tmp.entries().empty());
    EXPECT_EQ(descriptors_of(s.pid()), before);
}

}  // namespace
