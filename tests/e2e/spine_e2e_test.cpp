// The editor as a whole: starting, typing, leaving, and the emergency save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <signal.h>

#include <filesystem>

#include "e2e/harness.hpp"

namespace {

// The rows of a 24-row terminal: text from row 0, the mode line, the message line.
constexpr int MODE_ROW = 22;
constexpr int MESSAGE_ROW = 23;

bool has_lock_file(const Session &s)
{
    for (const auto &entry : std::filesystem::directory_iterator(s.dir())) {
        std::string name = entry.path().filename().string();
        if (name.size() > 6 && name.ends_with(".lock~")) return true;
    }
    return false;
}

}  // namespace

TEST(KeyNotation, NamesTheBytesOfEachKey)
{
    struct Case {
        const char *notation;
        std::string bytes;
    } cases[] = {
        {"abc", "abc"},
        {"hello world", "hello world"},
        {"^X^S", "\x18\x13"},
        {"^U4x", "\x15" "4x"},
        {"M-x", "\x1bx"},
        {"M-^F", "\x1b\x06"},
        {"M-<SP>", "\x1b "},
        {"M-M-x", "\x1b\x1bx"},
        {"<CR><LF><TAB><SP><DEL><BS><ESC>", "\r\n\t \x7f\b\x1b"},
        {"<UP><DOWN><RIGHT><LEFT>", "\x1b[A\x1b[B\x1b[C\x1b[D"},
        {"a<b", "a<b"},
        {"<LT>CR>", "<CR>"},
        {"^?", "\x7f"},
        {"x^", "x^"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.notation);
        EXPECT_EQ(key_bytes(c.notation), c.bytes);
    }
}

TEST(Spine, TypedTextShowsAboveAReverseVideoModeLine)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("hello world");
    ASSERT_TRUE(s.wait_for_row(0, "hello world")) << s.screen();
    EXPECT_NE(s.row(MODE_ROW).find("VelmoEdit"), std::string::npos) << s.screen();
    EXPECT_TRUE(s.row_reverse(MODE_ROW)) << s.screen();
    EXPECT_FALSE(s.reverse(0, 0));
    EXPECT_EQ(s.cursor_row(), 0);
    EXPECT_EQ(s.cursor_col(), 11);
}

TEST(Spine, NumericArgumentsRepeatTypedCharacters)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^U3x");      // universal argument with digits
    s.keys("M-5-");      // META digits, then '-' typed five times
    s.keys("^U^Uy");     // sixteen
    ASSERT_TRUE(s.wait_for_row(0, "xxx-----yyyyyyyyyyyyyyyy")) << s.screen();
}

TEST(Spine, LatinOneCharactersAreTypedAsThemselves)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.send("caf\xe9 \xa0\xfe");
    ASSERT_TRUE(s.wait_for_row(0, "caf\u00e9 \u00a0\u00fe")) << s.screen();
    EXPECT_EQ(s.cursor_col(), 7);
}

TEST(Spine, ExitLeavesWithStatusZeroAndRestoresTheTerminal)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    EXPECT_FALSE(s.tty_canonical());
    s.keys("^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(s.tty_canonical());
    EXPECT_TRUE(s.tty_echo());
}

TEST(Spine, ExitWithAnArgumentUsesItAsTheStatus)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("changed");  // no question is asked when an argument is given
    s.keys("^U7^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 7);
}

TEST(Spine, ExitAsksAboutModifiedBuffersAndNoKeepsEditing)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("text");
    ASSERT_TRUE(s.wait_for_row(0, "text")) << s.screen();
    s.keys("^X^C");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "Modified buffers exist. Leave anyway (y/n)?")) << s.screen();
    s.keys("n");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "")) << s.screen();
    EXPECT_FALSE(s.exited());
    s.keys("!");
    ASSERT_TRUE(s.wait_for_row(0, "text!")) << s.screen();
    s.keys("^X^Cy");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 0);
}

TEST(Spine, WithoutTermItSaysSoAndExitsWithStatusOne)
{
    SessionOptions o;
    o.unset_env = {"TERM"};
    Session s(o);
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.output();
    EXPECT_EQ(status, 1);
    EXPECT_NE(s.output().find("Environment variable TERM not defined!"), std::string::npos) << s.output();
}

TEST(Spine, ControlSReachesTheEditor)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^S");  // search-forward asks for a pattern; with flow control on the byte would vanish
    ASSERT_TRUE(s.wait_for([&] { return s.row(MESSAGE_ROW).starts_with("Search"); })) << s.screen();
    s.keys("^G");
    ASSERT_TRUE(s.wait_for_text("(Aborted)")) << s.screen();
}

TEST(Spine, KeyboardMacroReplaysWhatWasTyped)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^X(ab^X)");
    ASSERT_TRUE(s.wait_for_text("(End macro)")) << s.screen();
    s.keys("^U3^XE");
    ASSERT_TRUE(s.wait_for_row(0, "abababab")) << s.screen();
}

TEST(Spine, UnboundControlKeyBeepsAndSaysSo)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^X^Y");  // no binding
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Key not bound)")) << s.screen();
    EXPECT_NE(s.output().find('\a'), std::string::npos);
}

// A hang-up or termination writes no file over: the text of each changed
// buffer goes to "<file>.save" beside its file, private to the user; the
// locks are released and the status is 0.
TEST(Spine, HangUpAndTerminationRescueChangedBuffersAndLeaveTheFiles)
{
    struct Case {
        const char *what;
        int signo;
        const char *before;  // keys typed after the change, before the signal
    } cases[] = {
        {"hang-up", SIGHUP, ""},
        {"termination", SIGTERM, ""},
        {"hang-up while a prompt waits", SIGHUP, "^X^F"},
        {"termination while a question waits", SIGTERM, "^X^C"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{"a.txt", "one\ntwo\n"}, {"b.txt", "untouched\n"}};
        o.args = {"a.txt", "b.txt"};
        Session s(o);
        ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
        s.keys("X");
        ASSERT_TRUE(s.wait_for_row(0, "Xone")) << s.screen();
        s.keys(c.before);
        s.settle();
        s.signal(c.signo);
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s.read_file("a.txt"), "one\ntwo\n");
        EXPECT_EQ(s.read_file("a.txt.save"), "Xone\ntwo\n");
        struct stat st {};
        ASSERT_EQ(stat((s.dir() + "/a.txt.save").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(s.read_file("b.txt"), "untouched\n");
        EXPECT_FALSE(s.file_exists("b.txt.save"));
        EXPECT_FALSE(has_lock_file(s));
        EXPECT_TRUE(s.tty_canonical());
    }
}

// A changed buffer without a file of its own to go beside (no file name, a
// missing directory) goes to "velmo.save" in the current directory; names
// that are taken are passed over.
TEST(Spine, HangUpRescuesBuffersWithoutAPlaceOfTheirOwn)
{
    struct Case {
        const char *what;
        std::vector<std::pair<std::string, std::string>> files;
        std::vector<std::string> args;
        const char *keys;    // the change
        const char *rescue;  // where its text is found
        const char *a_rescue;  // where the text of a.txt is found
    } cases[] = {
        {"no file name", {}, {}, "scratch", "velmo.save", "a.txt.save"},
        {"a file in a missing directory", {}, {"nodir/x.txt"}, "lost?", "velmo.save", "a.txt.save"},
        {"names taken", {{"velmo.save", "older\n"}, {"a.txt.save", "older\n"}}, {}, "scratch", "velmo.save.1",
         "a.txt.save.1"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = c.files;
        o.files.push_back({"a.txt", "one\n"});
        o.args = c.args;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.keys(c.keys);
        s.keys("^X^Fa.txt^M");
        ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
        s.keys("A");
        ASSERT_TRUE(s.wait_for_row(0, "Aone")) << s.screen();
        s.settle();
        s.signal(SIGHUP);
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s.read_file("a.txt"), "one\n");
        EXPECT_EQ(s.read_file(c.a_rescue), "Aone\n");
        EXPECT_EQ(s.read_file(c.rescue), std::string(c.keys) + "\n");
        if (!c.files.empty()) {
            EXPECT_EQ(s.read_file("velmo.save"), "older\n");
            EXPECT_EQ(s.read_file("a.txt.save"), "older\n");
        }
    }
}

// The next time the file is opened, the message line points to the rescue
// file, also for the first file of the command line once the first screen
// is drawn.
TEST(Spine, OpeningAFileWithANewerRescueFileSaysSo)
{
    SessionOptions o;
    o.files = {{"notes.txt", "one\n"}};
    o.args = {"notes.txt"};
    std::string rescued;
    {
        Session s(o);
        ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
        s.keys("X");
        ASSERT_TRUE(s.wait_for_row(0, "Xone")) << s.screen();
        s.settle();
        s.signal(SIGHUP);
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
        rescued = s.read_file("notes.txt.save");
        EXPECT_EQ(rescued, "Xone\n");
    }
    {
        // The file itself has gone since: any rescue file is the newer.
        SessionOptions later;
        later.files = {{"notes.txt.save", rescued}};
        later.args = {"notes.txt"};
        Session s(later);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        EXPECT_TRUE(s.wait_for_row(MESSAGE_ROW, "(A rescued version was saved as notes.txt.save)")) << s.screen();
    }
    SessionOptions found;
    found.files = {{"notes.txt", "one\n"}, {"notes.txt.save", rescued}};
    Session s(found);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, (s.dir() + "/notes.txt").c_str(), long_ago, 0), 0);
    s.keys("^X^Fnotes.txt^M");
    ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
    EXPECT_TRUE(s.wait_for_row(MESSAGE_ROW, "(A rescued version was saved as notes.txt.save)")) << s.screen();
}

// Closing a terminal sends a hang-up from the kernel and another from the
// shell; the second must not cut the rescue of a large buffer short.
TEST(Spine, ASecondHangUpDuringTheSaveDoesNotStopIt)
{
    std::string big;
    for (int i = 0; i < 200000; ++i) big += "a line of text that makes the save take a while\n";
    SessionOptions o;
    o.files = {{"big.txt", big}};
    o.args = {"big.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("a line of text", 20000)) << s.screen();
    s.keys("X");
    ASSERT_TRUE(s.wait_for_row(0, "Xa line of text that makes the save take a while")) << s.screen();
    s.signal(SIGHUP);
    for (int i = 0; i < 20; ++i) {
        usleep(2000);
        s.signal(SIGHUP);
    }
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status, 20000)) << s.screen();
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.read_file("big.txt"), big);
    EXPECT_EQ(s.read_file("big.txt.save"), "X" + big);
    EXPECT_FALSE(has_lock_file(s));
}

TEST(Spine, ResizeRedrawsWithTheModeLineAboveTheNewMessageLine)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("abc");
    ASSERT_TRUE(s.wait_for_row(0, "abc")) << s.screen();
    s.resize(30, 100);
    ASSERT_TRUE(s.wait_for([&] { return s.row(28).find("VelmoEdit") != std::string::npos; }))
        << s.screen();
    EXPECT_TRUE(s.row_reverse(28));
    EXPECT_EQ(s.row(0), "abc");
}

// ---- The command line ----------------------------------------------------------

TEST(SpineCommandLine, PlusNStartsOnThatLine)
{
    SessionOptions o;
    o.files = {{"a.txt", "1\n2\n3\n4\n5\n"}};
    o.args = {"+3", "a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "1")) << s.screen();
    s.settle();
    EXPECT_EQ(s.cursor_row(), 2);
    EXPECT_EQ(s.cursor_col(), 0);
}

TEST(SpineCommandLine, ViewModeCoversOnlyTheFilesAfterTheOption)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\n"}, {"b.txt", "beta\n"}};
    o.args = {"-v", "a.txt", "-e", "b.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
    s.keys("x");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Key illegal in VIEW mode)")) << s.screen();
    EXPECT_EQ(s.row(0), "alpha");
    s.keys("^XX");  // next-buffer: b.txt ("main" was deleted at start-up)
    ASSERT_TRUE(s.wait_for_row(0, "beta")) << s.screen();
    s.keys("x");
    ASSERT_TRUE(s.wait_for_row(0, "xbeta")) << s.screen();
    s.keys("^XX");
    ASSERT_TRUE(s.wait_for_row(0, "alpha")) << s.screen();
}

TEST(SpineCommandLine, SearchOptionPutsPointAfterTheFirstMatch)
{
    SessionOptions o;
    o.files = {{"a.txt", "hay\nhay needle hay\n"}};
    o.args = {"-sneedle", "a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(1, "hay needle hay")) << s.screen();
    s.settle();
    EXPECT_EQ(s.cursor_row(), 1);
    EXPECT_EQ(s.cursor_col(), 10);
}

TEST(SpineCommandLine, RefusedStartPositionsSaySo)
{
    struct Case {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"+2", "-sx", "a.txt"}, "(Can not search and goto at the same time!)"},
        {{"+0", "a.txt"}, "(Bogus goto argument)"},
        {{"-sabsent", "a.txt"}, "Not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        SessionOptions o;
        o.files = {{"a.txt", "one\ntwo\n"}};
        o.args = c.args;
        Session s(o);
        // A message written before the first redraw would show only briefly.
        ASSERT_TRUE(s.wait_for_row(0, "one")) << s.screen();
        s.settle();
        EXPECT_EQ(s.row(MESSAGE_ROW), c.message) << s.screen();
    }
}

TEST(SpineCommandLine, StartupFilesRunInTheirOrder)
{
    struct Case {
        const char *what;
        std::vector<std::string> args;
        const char *first_row;
    } cases[] = {
        {"the start-up file in HOME runs", {}, "from rc"},
        {"an @ file replaces it", {"@other.cmd"}, "from other"},
        {"a missing -a file still replaces it", {"-a"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{".velmorc", "insert-string \"from rc\"\n"}, {"other.cmd", "insert-string \"from other\"\n"}};
        o.args = c.args;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.settle();
        EXPECT_EQ(s.row(0), c.first_row) << s.screen();
    }
}

// The editor runs as a job of its own: a stop signal stops it, a continue
// signal lets it go on where it was.
TEST(SpineHarness, StopAndContinueReachTheEditor)
{
    Session s;
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("abc");
    ASSERT_TRUE(s.wait_for_row(0, "abc")) << s.screen();
    s.signal(SIGTSTP);
    ASSERT_TRUE(s.wait_stopped());
    s.signal(SIGCONT);
    ASSERT_TRUE(s.wait_stopped(false));
    s.keys("d");
    ASSERT_TRUE(s.wait_for_row(0, "abcd")) << s.screen();
    s.keys("^U9^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status)) << s.screen();
    EXPECT_EQ(status, 9);
}

// A start-up file may delete the buffer of the first file named; start-up
// then has no file to show and stays in "main".
TEST(SpineCommandLine, StartupFileThatDeletesTheFirstFileBufferLeavesMainShown)
{
    SessionOptions o;
    o.files = {{"a.txt", "alpha\n"}, {".velmorc", "delete-buffer a.txt\n"}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.settle();
    EXPECT_FALSE(s.exited()) << s.output();
    EXPECT_NE(s.row(MODE_ROW).find("main"), std::string::npos) << s.screen();
    s.keys("x");
    ASSERT_TRUE(s.wait_for_row(0, "x")) << s.screen();
}

// The global modes that a start-up file sets reach "main" when it is shown.
TEST(SpineCommandLine, MainGetsTheGlobalModesWhenNoFileIsShown)
{
    struct Case {
        const char *what;
        const char *rc;
        std::vector<std::string> args;
    } cases[] = {
        {"no file named", "set $gmode 1\n", {}},
        {"$gflags keeps main", "set $gmode 1\nset $gflags 0\n", {"a.txt"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{"a.txt", "alpha\n"}, {".velmorc", c.rc}};
        o.args = c.args;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.settle();
        EXPECT_NE(s.row(MODE_ROW).find("main"), std::string::npos) << s.screen();
        EXPECT_NE(s.row(MODE_ROW).find("Wrap"), std::string::npos) << s.screen();
    }
}

// A start-up file that stops on an error says why on the first screen, with
// or without a file to show; the first redraw used to blank the message. A
// failure that wrote nothing leaves the line empty, not showing the report
// of the start-up file's own read.
TEST(SpineCommandLine, AStartupFileThatFailsSaysWhyOnTheFirstScreen)
{
    struct Case {
        const char *what;
        const char *rc;
        std::vector<std::string> args;
        const char *first_row;
        const char *message;
    } cases[] = {
        {"no file named", "!goto nowhere\n", {}, "", "%No such label"},
        {"a file named", "!goto nowhere\n", {"a.txt"}, "alpha", "%No such label"},
        {"an @ file", "", {"@bad.cmd"}, "", "%No such label"},
        {"a silent failure", "execute-file no-such-file.cmd\n", {}, "", ""},
        {"messages turned off", "set $discmd FALSE\n!goto nowhere\n", {}, "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{"a.txt", "alpha\n"}, {".velmorc", c.rc}, {"bad.cmd", "!goto nowhere\n"}};
        o.args = c.args;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.settle();
        EXPECT_EQ(s.row(0), c.first_row) << s.screen();
        EXPECT_EQ(s.row(MESSAGE_ROW), c.message) << s.screen();
    }
}
