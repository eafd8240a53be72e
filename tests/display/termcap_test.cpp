// The termcap driver against real terminal descriptions: what it sends for
// scrolling and video, how it reads the description, and key input from
// standard input with the signals that interrupt it.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pthread.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "display/display_helpers.hpp"
#include "display/display_state.hpp"
#include "display/raw_mode.hpp"
#include "display/tty.hpp"

using namespace std::string_literals;

namespace {

std::string sent;  // what the driver gave to put_char
void capture(int c) { sent += static_cast<char>(c); }
void no_flush() {}

// A complete description whose start and end strings are each `length`
// bytes of padding-free text.
std::string long_strings_entry(const char *name, int length)
{
    std::string filler(static_cast<size_t>(length), 'x');
    return std::string(name) + "|long start and end strings,\n"
           "\tcols#80, lines#24,\n"
           "\tclear=\\E[H\\E[2J, cup=\\E[%i%p1%d;%p2%dH, el=\\E[K, cuu1=\\E[A,\n"
           "\tsmcup=" + filler + ", rmcup=" + filler + ",\n";
}

// Terminal descriptions for the cases xterm does not cover, compiled once
// into a private terminfo directory.
const std::string test_terminfo_source = R"(
vt-sg|standout with a glitch,
	cols#80, lines#24, xmc#1,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, el=\E[K, cuu1=\E[A,
	smso=\E[7m, rmso=\E[27m, csr=\E[%i%p1%d;%p2%dr, ri=\EM, ind=\n,
vt-nosf|scroll region without scroll forward,
	cols#80, lines#24,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, el=\E[K, cuu1=\E[A,
	csr=\E[%i%p1%d;%p2%dr, ri=\EM,
vt-lines|insert and delete line only,
	cols#80, lines#24,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, el=\E[K, cuu1=\E[A,
	dl1=\E[M, il1=\E[L,
vt-plain|no scrolling and no clear to end of line,
	cols#80, lines#24,
	clear=\E[H\E[2J, cup=\E[%i%p1%d;%p2%dH, cuu1=\E[A,
vt-noclear|no clear screen,
	cols#80, lines#24,
	cup=\E[%i%p1%d;%p2%dH, el=\E[K, cuu1=\E[A,
)"s + long_strings_entry("vt-big", 400) + long_strings_entry("vt-huge", 1000);

// Removed at exit by the process that made it (not by forked children).
struct TemporaryDirectory {
    std::string path;
    pid_t owner = 0;
    ~TemporaryDirectory()
    {
        if (!path.empty() && owner == getpid()) std::filesystem::remove_all(path);
    }
};

const std::string &test_terminfo_dir()
{
    static TemporaryDirectory made;
    std::string &dir = made.path;
    if (!dir.empty()) return dir;
    char pattern[] = "/tmp/velmo-terminfo-XXXXXX";
    dir = mkdtemp(pattern);
    made.owner = getpid();
    std::string source = dir + "/test.ti";
    FILE *f = fopen(source.c_str(), "w");
    fputs(test_terminfo_source.c_str(), f);
    fclose(f);
    std::string command = "tic -o " + dir + " " + source + " 2>/dev/null";
    EXPECT_EQ(system(command.c_str()), 0);
    return dir;
}

class Termcap : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        install_termcap_terminal();
        term.put_char = capture;
        term.flush = no_flush;
        sent.clear();
    }
    void TearDown() override { install_fake_terminal(); }

    void load(const char *name)
    {
        setenv("TERMINFO", test_terminfo_dir().c_str(), 1);
        ASSERT_EQ(load_terminal_description(name), nullptr) << name;
        sent.clear();
    }
};

TEST_F(Termcap, XtermScrollsByRegion)
{
    load("xterm");
    EXPECT_TRUE(display_state.eol_exists);
    EXPECT_TRUE(display_state.reverse_exists);
    ASSERT_EQ(term.scroll, scroll_by_region);
    // Rows 5 to 9 up by 2: region 3 to 9, to row 9, two scroll-forwards. The
    // region stays set, so the next scroll of the same band sends no region.
    term.scroll(5, 3, 5);
    EXPECT_EQ(sent, "\0\x1b[4;10r\x1b[10;1H\n\n"s);
    EXPECT_EQ(display_state.physical_row, 9);
    EXPECT_EQ(display_state.physical_column, 0);
    sent.clear();
    term.scroll(3, 5, 5);
    EXPECT_EQ(sent, "\x1b[4;1H\x1bM\x1bM"s);
    sent.clear();
    term.scroll(4, 4, 3);
    EXPECT_EQ(sent, "");
    term.scroll(1, 0, 3);  // another band sets its own region
    EXPECT_EQ(sent, "\0\x1b[1;4r\x1b[4;1H\n"s);
}

TEST_F(Termcap, ScrollMethodFollowsTheDescription)
{
    load("vt-nosf");
    ASSERT_EQ(term.scroll, scroll_by_region);
    term.scroll(2, 1, 3);  // a missing scroll-forward is a line feed
    EXPECT_EQ(sent, "\0\x1b[2;5r\x1b[5;1H\n"s);

    load("vt-lines");
    ASSERT_EQ(term.scroll, scroll_by_lines);
    term.scroll(5, 3, 5);
    EXPECT_EQ(sent, "\x1b[4;1H\x1b[M\x1b[M\x1b[9;1H\x1b[L\x1b[L");
    sent.clear();
    term.scroll(3, 5, 5);
    EXPECT_EQ(sent, "\x1b[9;1H\x1b[M\x1b[M\x1b[4;1H\x1b[L\x1b[L");

    load("vt-plain");
    EXPECT_EQ(term.scroll, nullptr);
    EXPECT_FALSE(display_state.eol_exists);
    EXPECT_FALSE(display_state.reverse_exists);
}

TEST_F(Termcap, ScrollCanBeTurnedOffForGood)
{
    display_state.scroll_allowed = FALSE;
    load("xterm");
    EXPECT_EQ(term.scroll, nullptr);
    display_state.scroll_allowed = TRUE;
}

TEST_F(Termcap, StandoutIsSentOnlyWhenItChanges)
{
    load("xterm");
    term.reverse_video(FALSE);
    term.reverse_video(TRUE);
    term.reverse_video(TRUE);
    term.reverse_video(FALSE);
    term.reverse_video(FALSE);
    EXPECT_EQ(sent, "\x1b[27m\x1b[7m\x1b[27m");
}

TEST_F(Termcap, StandoutGlitchMeansNoReverseVideo)
{
    load("vt-sg");
    EXPECT_FALSE(display_state.reverse_exists);
    term.reverse_video(TRUE);
    term.reverse_video(FALSE);
    EXPECT_EQ(sent, "");
}

TEST_F(Termcap, DescriptionFailures)
{
    setenv("TERMINFO", test_terminfo_dir().c_str(), 1);
    const char *failure = load_terminal_description("no-such-terminal-here");
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure, "Unknown terminal type no-such-terminal-here!");
    failure = load_terminal_description("vt-noclear");
    ASSERT_NE(failure, nullptr);
    EXPECT_STREQ(failure, "Incomplete termcap entry\n");
    // Strings that do not fit the capability area are refused, however far
    // beyond it they would reach.
    for (const char *name : {"vt-big", "vt-huge"}) {
        failure = load_terminal_description(name);
        ASSERT_NE(failure, nullptr) << name;
        EXPECT_STREQ(failure, "Terminal description too big!\n") << name;
    }
    EXPECT_EQ(load_terminal_description("xterm"), nullptr);
}

TEST_F(Termcap, StartStringGoesOutOncePerOpening)
{
    load("xterm");
    const std::string ti = "\x1b[?1049h\x1b[22;0;0t", te = "\x1b[?1049l\x1b[23;0;0t";
    term.close();
    sent.clear();
    term.keyboard_open();
    term.keyboard_open();  // after a file read: must not clear xterm's screen again
    EXPECT_EQ(sent, ti);
    EXPECT_STREQ(display_state.screen_resolution, "NORMAL");
    sent.clear();
    term.close();
    EXPECT_EQ(sent, "\x1b[24;1H\x1b[?2004l" + te);  // bracketed paste off, then "te"
    sent.clear();
    term.keyboard_open();
    EXPECT_EQ(sent, ti);
}

TEST_F(Termcap, MoveAndEraseUseTheDescription)
{
    load("xterm");
    term.move(2, 7);
    term.erase_to_eol();
    term.erase_page();
    term.beep();
    // The first page cleared also sets the scroll region, not known before.
    EXPECT_EQ(sent, "\x1b[3;8H\x1b[K\0\x1b[1;"s + std::to_string(term.last_row + 1) + "r\x1b[H\x1b[2J\x07");
    sent.clear();
    term.erase_page();
    EXPECT_EQ(sent, "\x1b[H\x1b[2J");
}

// Carriage return and line feed take the cursor to the start of the next row
// only where the line feed cannot scroll and the cursor's row is sure.
TEST_F(Termcap, LineFeedMovesDownOnlyWhereItCannotScroll)
{
    load("xterm");
    auto move_from = [](int from_row, int from_column, int row, int column) {
        display_state.physical_row = from_row;
        display_state.physical_column = from_column;
        sent.clear();
        term.move(row, column);
        return sent;
    };
    EXPECT_EQ(move_from(3, 10, 4, 0), "\x1b[5;1H") << "the scroll region is not known yet";
    term.erase_page();
    struct Case {
        int from_row, from_column, row, column;
        std::string expected;
    } cases[] = {
        {3, 10, 4, 0, "\r\n"},
        {0, 0, 1, 0, "\r\n"},
        {3, 10, 4, 2, "\x1b[5;3H"},             // not the start of the row
        {3, 10, 5, 0, "\x1b[6;1H"},             // two rows down
        {3, 10, 3, 0, "\x1b[4;1H"},             // the same row
        {3, term.columns, 4, 0, "\x1b[5;1H"},   // past the last column: may have wrapped
        {-1, -1, 0, 0, "\x1b[1;1H"},            // the cursor's place is not known
    };
    for (const Case &c : cases)
        EXPECT_EQ(move_from(c.from_row, c.from_column, c.row, c.column), c.expected)
            << "from " << c.from_row << "," << c.from_column << " to " << c.row << "," << c.column;
    // At the bottom of the scroll region a line feed would scroll it.
    term.scroll(5, 3, 5);  // region: rows 3 to 9
    EXPECT_EQ(move_from(9, 4, 10, 0), "\x1b[11;1H");
    EXPECT_EQ(move_from(2, 4, 3, 0), "\r\n");
    // A scroll at the row the cursor is on returns to its start by a
    // carriage return rather than a motion.
    display_state.physical_row = 9;
    display_state.physical_column = 30;
    sent.clear();
    term.scroll(5, 3, 5);
    EXPECT_EQ(sent, "\r\n\n");
}

// ---- Standard input ---------------------------------------------------------

// Puts `fd` on standard input for the life of the object.
class StandardInput {
public:
    explicit StandardInput(int fd) : saved(dup(STDIN_FILENO))
    {
        dup2(fd, STDIN_FILENO);
        enter_raw_mode();
    }
    ~StandardInput()
    {
        leave_raw_mode();
        dup2(saved, STDIN_FILENO);
        close(saved);
    }

private:
    int saved;
};

class KeyInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        draw_and_forget();
    }
    void TearDown() override
    {
        signal(SIGWINCH, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGCONT, SIG_DFL);
        resize_pending = 0;
        hangup_pending = 0;
        resume_pending = 0;
    }
};

TEST_F(KeyInput, TypeaheadKeepsTheByteForGetChar)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    StandardInput input(p[0]);
    EXPECT_FALSE(typeahead());  // nothing waiting, and no blocking
    ASSERT_EQ(write(p[1], "ab", 2), 2);
    EXPECT_TRUE(typeahead());
    EXPECT_TRUE(typeahead());  // reads no second byte
    EXPECT_EQ(tty_get_char(), 'a');
    EXPECT_EQ(tty_get_char(), 'b');
    ASSERT_EQ(write(p[1], "\xE9", 1), 1);
    EXPECT_EQ(tty_get_char(), 0xE9);
    close(p[1]);
    close(p[0]);
}

// A key read with room for a second byte: the second is kept, and a read that
// found none answers the next typeahead_seen itself, once.
TEST_F(KeyInput, AReadThatFoundOneByteAnswersTheNextTypeaheadTest)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    StandardInput input(p[0]);
    ASSERT_EQ(write(p[1], "ab", 2), 2);
    EXPECT_EQ(tty_get_char(), 'a');
    EXPECT_TRUE(typeahead_seen());
    EXPECT_EQ(tty_get_char(), 'b');
    ASSERT_EQ(write(p[1], "c", 1), 1);
    EXPECT_EQ(tty_get_char(), 'c');
    ASSERT_EQ(write(p[1], "d", 1), 1);  // typed after the read
    EXPECT_FALSE(typeahead_seen()) << "the read found nothing more";
    EXPECT_TRUE(typeahead_seen()) << "only once: then the terminal is asked";
    EXPECT_EQ(tty_get_char(), 'd');
    ASSERT_EQ(write(p[1], "e", 1), 1);
    EXPECT_EQ(tty_get_char(), 'e');
    ASSERT_EQ(write(p[1], "f", 1), 1);
    EXPECT_TRUE(typeahead()) << "typeahead always asks";
    EXPECT_EQ(tty_get_char(), 'f');
    close(p[1]);
    close(p[0]);
}

TEST_F(KeyInput, LookingForTheAbortKeyLosesNoTypedKey)
{
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    StandardInput input(p[0]);
    // More keys than the look-ahead holds, none of them the abort key, looked
    // through twice (as a long macro run does): every key still arrives, in order.
    std::string typed;
    for (int i = 0; i < 5000; ++i) typed += static_cast<char>('a' + i % 26);
    ASSERT_EQ(write(p[1], typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
    EXPECT_FALSE(take_waiting_key(7));
    EXPECT_FALSE(take_waiting_key(7));
    std::string read;
    for (size_t i = 0; i < typed.size(); ++i) read += static_cast<char>(tty_get_char());
    EXPECT_EQ(read, typed);
    // Keys typed before the abort key go with it; the keys after it stay.
    ASSERT_EQ(write(p[1], "xy\axz", 5), 5);
    EXPECT_TRUE(take_waiting_key(7));
    EXPECT_EQ(tty_get_char(), 'x');
    EXPECT_EQ(tty_get_char(), 'z');
    close(p[1]);
    close(p[0]);
}

TEST_F(KeyInput, EndOfInputEndsTheProgram)
{
    // The hang-up action runs and the process exits instead of reading forever.
    EXPECT_EXIT(
        {
            int p[2];
            if (pipe(p) != 0) _exit(99);
            close(p[1]);
            StandardInput input(p[0]);
            tty_get_char();
            _exit(98);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 98 && WEXITSTATUS(status) != 99; },
        "");
}

TEST_F(KeyInput, HandlersOnlyRecordTheSignal)
{
    install_size_signal();
    install_hangup_signals();
    install_resume_signal();
    raise(SIGWINCH);
    raise(SIGTERM);
    raise(SIGHUP);
    raise(SIGCONT);
    EXPECT_EQ(resize_pending, 1);
    EXPECT_EQ(hangup_pending, 1);
    EXPECT_EQ(resume_pending, 1);
    EXPECT_EQ(fake.ops, "");  // nothing was drawn inside a handler
    EXPECT_EQ(term.last_row, 23);
}

// A signal that comes after the reader looked at the records but before its
// read has begun finds the read armed: the handler makes the keyboard
// non-blocking, so the read returns at once instead of waiting for a key.
// Unarmed, a handler leaves the keyboard alone.
TEST_F(KeyInput, EachHandlerEndsAKeyReadAboutToBlock)
{
    install_size_signal();
    install_hangup_signals();
    install_resume_signal();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    StandardInput input(p[0]);
    auto blocking = [] { return !(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK); };
    for (int signo : {SIGWINCH, SIGTERM, SIGHUP, SIGCONT}) {
        SCOPED_TRACE(signo);
        key_read_armed = 1;
        raise(signo);
        EXPECT_EQ(key_read_armed, 0);
        EXPECT_EQ(key_read_broken, 1);
        char c;
        errno = 0;
        EXPECT_EQ(read(STDIN_FILENO, &c, 1), -1);
        EXPECT_EQ(errno, EAGAIN);
        key_read_broken = 0;
        restore_keyboard_blocking();
        EXPECT_TRUE(blocking());
    }
    raise(SIGWINCH);
    EXPECT_TRUE(blocking());
    EXPECT_EQ(key_read_broken, 0);
    resize_pending = 0;
    hangup_pending = 0;
    resume_pending = 0;
    close(p[1]);
    close(p[0]);
}

// A size change that comes while the reader waits for a key is acted on
// then, not when the next key arrives; the key still arrives after it.
TEST_F(KeyInput, ASignalDuringTheWaitIsActedOnAtOnce)
{
    install_size_signal();
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    StandardInput input(p[0]);
    const pthread_t reader = pthread_self();
    std::atomic<bool> acted{false};
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        pthread_kill(reader, SIGWINCH);
        // The key comes only once the reader has acted on the signal.
        for (int i = 0; i < 200 && resize_pending; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        acted = resize_pending == 0;
        (void)!write(p[1], "k", 1);
    });
    EXPECT_EQ(tty_get_char(), 'k');
    other.join();
    EXPECT_TRUE(acted);
    EXPECT_TRUE(!(fcntl(STDIN_FILENO, F_GETFL) & O_NONBLOCK));
    close(p[1]);
    close(p[0]);
}

TEST_F(KeyInput, HangupSignalActsAtTheNextKeyRead)
{
    EXPECT_EXIT(
        {
            install_hangup_signals();
            raise(SIGHUP);
            handle_pending_signals();
            _exit(98);
        },
        [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 98; }, "");
}

// A pseudo-terminal of the given size on standard input.
struct SizedTerminal {
    int master = -1, slave = -1;
    SizedTerminal(int rows, int cols)
    {
        winsize size{};
        size.ws_row = static_cast<unsigned short>(rows);
        size.ws_col = static_cast<unsigned short>(cols);
        EXPECT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    }
    ~SizedTerminal()
    {
        close(master);
        close(slave);
    }
};

TEST_F(KeyInput, SizeChangeIsAppliedWhenKeysAreRead)
{
    SizedTerminal pty(30, 100);
    StandardInput input(pty.slave);
    int width = 0, height = 0;
    get_screen_size(&width, &height);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 30);

    install_size_signal();
    raise(SIGWINCH);
    EXPECT_EQ(term.last_row, 23);
    handle_pending_signals();
    EXPECT_EQ(term.last_row, 29);
    EXPECT_EQ(term.columns, 100);
    EXPECT_EQ(current_window->rows, 28);
    EXPECT_EQ(fake.count("erase_page"), 1);
}

TEST_F(KeyInput, LargeSizesAreUsedUpToWhatTheImagesHold)
{
    struct Case {
        int rows, cols, height, width;
    } cases[] = {
        {200, 300, 200, 300},
        {60, 200, 60, 200},
        {TERMINAL_MAX_ROWS, TERMINAL_MAX_COLUMNS, TERMINAL_MAX_ROWS, TERMINAL_MAX_COLUMNS},
        {900, 2000, TERMINAL_MAX_ROWS, TERMINAL_MAX_COLUMNS},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.cols);
        SizedTerminal pty(c.rows, c.cols);
        StandardInput input(pty.slave);
        int width = 0, height = 0;
        get_screen_size(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    EXPECT_GE(TERMINAL_MAX_ROWS, 500);
    EXPECT_GE(TERMINAL_MAX_COLUMNS, 1000);
}

TEST_F(KeyInput, SignalInterruptsABlockedRead)
{
    SizedTerminal pty(20, 70);
    StandardInput input(pty.slave);
    install_size_signal();
    pthread_t reader = pthread_self();
    std::thread other([&] {
        usleep(150 * 1000);
        pthread_kill(reader, SIGWINCH);
        usleep(150 * 1000);
        (void)!write(pty.master, "q", 1);
    });
    int c = tty_get_char();
    other.join();
    EXPECT_EQ(c, 'q');
    // The resize happened while the read was blocked, before the key came.
    EXPECT_EQ(term.last_row, 19);
    EXPECT_EQ(term.columns, 70);
}

// Output that cannot go out at once is not lost: a size change interrupting a
// blocked write, or standard output left non-blocking (it shares its file
// status with standard input when both are the terminal), only delays it.
TEST_F(KeyInput, BlockedOutputIsWrittenWhole)
{
    for (bool non_blocking : {false, true}) {
        SCOPED_TRACE(non_blocking ? "non-blocking output" : "signal during a blocked write");
        EXPECT_EXIT(
            {
                int p[2];
                if (pipe(p) != 0) _exit(99);
                fflush(stdout);
                dup2(p[1], STDOUT_FILENO);
                fcntl(p[1], F_SETFL, fcntl(p[1], F_GETFL) | O_NONBLOCK);
                long stuffed = 0;
                char block[4096] = {};
                for (ssize_t n; (n = write(p[1], block, sizeof block)) > 0;) stuffed += n;
                for (ssize_t n; (n = write(p[1], block, 1)) > 0;) stuffed += n;  // not a byte free
                if (!non_blocking) fcntl(p[1], F_SETFL, fcntl(p[1], F_GETFL) & ~O_NONBLOCK);
                install_termcap_terminal();
                install_size_signal();
                pthread_t writer = pthread_self();
                std::thread drain([&] {
                    usleep(100 * 1000);
                    pthread_kill(writer, SIGWINCH);
                    usleep(100 * 1000);
                    long left = stuffed + 40000;
                    while (left > 0) {
                        pollfd ready{p[0], POLLIN, 0};
                        if (poll(&ready, 1, 2000) != 1) _exit(97);  // the rest never came
                        left -= read(p[0], block, sizeof block);
                    }
                    _exit(left == 0 ? 0 : 96);
                });
                for (int i = 0; i < 40000; ++i) term.put_char('x');
                term.flush();
                drain.join();
                _exit(95);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

}  // namespace
