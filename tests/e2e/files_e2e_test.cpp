// Files from the command line: edited, saved, switched between, and found on
// disk after the editor has gone.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "e2e/harness.hpp"

namespace {

constexpr int MODE_ROW = 22;
constexpr int MESSAGE_ROW = 23;

TEST(FilesE2e, EditTwoFilesSaveSwitchAndQuit)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\nsecond\n"}, {"b.txt", "beta"}};
    o.args = {"a.txt", "b.txt"};
    o.env = {{"TERM", "vt100"}};  // no "ti" string: see SavingLeavesTheScreenAsItWas
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    EXPECT_NE(s.row(MODE_ROW).find("a.txt"), std::string::npos) << s.screen();
    chmod((s.dir() + "/a.txt").c_str(), 0640);

    s.keys("1");
    ASSERT_TRUE(s.wait_for_row(0, "1alpha")) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 2 lines)")) << s.screen();

    s.keys("^XX");  // next-buffer reads b.txt on its first display
    ASSERT_TRUE(s.wait_for_row(0, "beta")) << s.screen();
    EXPECT_NE(s.row(MODE_ROW).find("b.txt"), std::string::npos) << s.screen();
    s.keys("2");
    ASSERT_TRUE(s.wait_for_row(0, "2beta")) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();

    s.keys("^XX");  // back to a.txt, which keeps its text
    ASSERT_TRUE(s.wait_for_row(0, "1alpha")) << s.screen();
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.read_file("a.txt"), "1alpha\nsecond\n");
    EXPECT_EQ(s.read_file("b.txt"), "2beta\n");  // gains its final line break
    EXPECT_EQ(std::filesystem::status(s.dir() + "/a.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms(0640));
    for (const auto &e : std::filesystem::directory_iterator(s.dir())) {
        std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".velmo-"), std::string::npos) << "left behind: " << name;
    }
}

// Reading and writing files re-sends the terminal's "ti" string; on xterm that
// string enters the alternate screen and clears it, which the display must
// not be left unaware of.
TEST(FilesE2e, SavingLeavesTheScreenAsItWas)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\nsecond\n"}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(1, "second")) << s.screen();
    s.keys("1^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 2 lines)")) << s.screen();
    s.settle();
    EXPECT_EQ(s.row(0), "1alpha") << s.screen();
    EXPECT_EQ(s.row(1), "second") << s.screen();
    EXPECT_NE(s.row(MODE_ROW).find("a.txt"), std::string::npos) << s.screen();
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(s.read_file("a.txt"), "1alpha\nsecond\n");
}

// A hang-up with a buffer read through a symbolic link leaves the link, its
// target and the target's permission bits alone: the text goes to a private
// rescue file beside the link, and no temporary file is left.
TEST(FilesE2e, HangUpLeavesALinkedFileAndItsTargetAlone)
{
    SessionOptions o;
    o.files = {{"target.txt", "one\n"}};
    o.env = {{"TERM", "vt100"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    std::string target = s.dir() + "/target.txt", link = s.dir() + "/link.txt";
    chmod(target.c_str(), 0604);
    ASSERT_EQ(symlink("target.txt", link.c_str()), 0);
    s.keys("^X^Rlink.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
    s.keys("X");
    ASSERT_TRUE(s.wait_for_row(0, "Xone")) << s.screen();
    s.signal(SIGHUP);
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(s.read_file("target.txt"), "one\n");
    EXPECT_EQ(s.read_file("link.txt.save"), "Xone\n");
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    ASSERT_EQ(lstat((s.dir() + "/link.txt.save").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    for (const auto &e : std::filesystem::directory_iterator(s.dir()))
        EXPECT_EQ(e.path().filename().string().find(".velmo-"), std::string::npos);
}

// Another program's change to the file is not saved over unasked; the
// question comes again at the next save, and only y writes the buffer.
TEST(FilesE2e, SavingOverAFileChangedOnDiskAsksFirst)
{
    SessionOptions o;
    o.files = {{"a.txt", "one\n"}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
    s.keys("X");
    ASSERT_TRUE(s.wait_for_row(0, "Xone")) << s.screen();
    s.write_file("a.txt", "their text\n");
    for (const char *answer : {"n", "y"}) {
        SCOPED_TRACE(answer);
        s.keys("^X^S");
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "File changed on disk ... write it out (y/n)?")) << s.screen();
        s.keys(answer);
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, answer[0] == 'n' ? "(Aborted)" : "(Wrote 1 line)")) << s.screen();
        EXPECT_EQ(s.read_file("a.txt"), answer[0] == 'n' ? "their text\n" : "Xone\n");
    }
    s.keys("Y");
    ASSERT_TRUE(s.wait_for_row(0, "XYone")) << s.screen();
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "")) << s.screen();
    s.keys("^X^S");  // its own save is no change by another program
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("a.txt"), "XYone\n");
}

TEST(FilesE2e, FindFileMakesANewBufferThenReturnsToTheOldOne)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\n"}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    s.keys("^X^Fb.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(New file)")) << s.screen();
    // The message goes out before the next update redraws the window.
    ASSERT_TRUE(s.wait_for([&] { return s.row(MODE_ROW).find("b.txt") != std::string::npos; })) << s.screen();
    EXPECT_EQ(s.row(0), "") << s.screen();
    s.keys("beta");
    ASSERT_TRUE(s.wait_for_row(0, "beta")) << s.screen();
    s.keys("^X^Fa.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Old buffer)")) << s.screen();
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    s.keys("^X^W");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Write file:")) << s.screen();
    s.keys("c.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();
    EXPECT_TRUE(s.wait_for([&] { return s.row(MODE_ROW).find("c.txt") != std::string::npos; })) << s.screen();
    EXPECT_EQ(s.read_file("c.txt"), "alpha\n");
    s.keys("^X^C");
    ASSERT_TRUE(s.wait_for_text("Modified buffers exist")) << s.screen();  // b.txt
    s.keys("y");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_FALSE(s.file_exists("b.txt"));
}

TEST(FilesE2e, BufferListShowsBothFiles)
{
    SessionOptions o;
    o.files = {{"one.txt", "1\n"}, {"two.txt", "22\n"}};
    o.args = {"one.txt", "two.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "1")) << s.screen();
    s.keys("^X^B");
    ASSERT_TRUE(s.wait_for_text("Global Modes")) << s.screen();
    EXPECT_TRUE(s.wait_for_text("@   .........       2 one.txt       one.txt")) << s.screen();
    EXPECT_TRUE(s.wait_for_text("    .........       0 two.txt       two.txt")) << s.screen();
    EXPECT_EQ(s.row(0), "1") << s.screen();
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
}

// A first file that goes in wrong at start-up says why after the first
// screen is drawn: one that cannot be locked loses its name, so saving it
// would only say "No file name"; one read in part is marked truncated.
TEST(FilesE2e, TheFirstFilesReadErrorOutlastsTheFirstScreen)
{
    struct Case {
        const char *file;     // named on the command line
        const char *message;  // the message line once the screen is drawn
    } cases[] = {
        {"missing/new.txt", "LOCK ERROR: cannot access lock file - No such file or directory"},
        {".", "(I/O ERROR, Read 0 lines)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        SessionOptions o;
        o.args = {c.file};
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        EXPECT_TRUE(s.wait_for_row(MESSAGE_ROW, c.message)) << s.screen();
        s.keys("x");  // the next key clears it as any message
        EXPECT_TRUE(s.wait_for_row(MESSAGE_ROW, "")) << s.screen();
    }
}

// NUL bytes are text: shown as ^@ and written back by a save.
TEST(FilesE2e, NulBytesShowAsCaretAtAndAreSaved)
{
    const std::string nul(1, '\0');
    SessionOptions o;
    o.files = {{"n.bin", "a" + nul + "b" + nul + nul + "\n" + nul + "\n"}};
    o.args = {"n.bin"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "a^@b^@^@")) << s.screen();
    EXPECT_EQ(s.row(1), "^@") << s.screen();
    s.keys("X^X^S");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 2 lines)")) << s.screen();
    EXPECT_EQ(s.read_file("n.bin"), "Xa" + nul + "b" + nul + nul + "\n" + nul + "\n");
}

// ^X^W with the name of another existing file asks first; n writes nothing.
TEST(FilesE2e, WriteFileOverAnotherFileAsksFirst)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\n"}, {"b.txt", "beta\n"}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    s.keys("^X^Wb.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "File exists, overwrite (y/n)?")) << s.screen();
    s.keys("n");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Aborted)")) << s.screen();
    EXPECT_EQ(s.read_file("b.txt"), "beta\n");
    s.keys("^X^Wb.txt<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "File exists, overwrite (y/n)?")) << s.screen();
    s.keys("y");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("b.txt"), "alpha\n");
}

// A FIFO or a link to /dev/zero named on the command line is refused with a
// message: the editor neither blocks nor spins, and stays usable.
TEST(FilesE2e, FilesThatAreNotFilesAreRefusedAtStartUp)
{
    struct Case {
        const char *name;
        const char *message;
    } cases[] = {
        {"f", "(f is a FIFO, not read)"},
        {"z", "(z is a character device, not read)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SessionOptions o;
        // The special file must exist before the editor starts: make it in a
        // directory of our own and let the editor find it by an absolute name.
        std::string dir = "/tmp/velmo-special-" + std::to_string(getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directory(dir);
        std::string path = dir + "/" + c.name;
        if (std::string(c.name) == "f") {
            ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
        } else {
            ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        }
        o.args = {path};
        Session s(o);
        std::string message = std::string(c.message).replace(1, 1, path);
        ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, message, 3000)) << s.screen();
        EXPECT_TRUE(s.wait_for([&] { return s.row(MODE_ROW).find(path) != std::string::npos; }, 3000)) << s.screen();
        s.settle();
        EXPECT_EQ(s.row(MESSAGE_ROW), message) << s.screen();  // it outlasts the first screen
        s.keys("typed");
        EXPECT_TRUE(s.wait_for_row(0, "typed", 3000)) << s.screen();
        s.keys("^X^C");
        ASSERT_TRUE(s.wait_for_text("Modified buffers exist", 3000)) << s.screen();
        s.keys("y");
        int status = -1;
        EXPECT_TRUE(s.wait_exit(&status, 3000)) << s.screen();
        std::filesystem::remove_all(dir);
    }
}

// Saving to a FIFO that nothing reads fails at once with a message; the
// buffer stays changed and the editor goes on.
TEST(FilesE2e, SavingToAFifoNobodyReadsFailsAtOnce)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    ASSERT_EQ(mkfifo((s.dir() + "/pipe").c_str(), 0644), 0);
    s.keys("text");
    ASSERT_TRUE(s.wait_for_row(0, "text")) << s.screen();
    s.keys("^X^Wpipe<CR>");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "File exists, overwrite (y/n)?", 3000)) << s.screen();
    s.keys("y");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Cannot open file for writing", 3000)) << s.screen();
    s.keys("more");
    EXPECT_TRUE(s.wait_for_row(0, "textmore", 3000)) << s.screen();
}

}  // namespace
