// Long commands give way: a hang-up or termination signal that arrives
// while one runs leads to the emergency save within a second, and the abort
// key typed while one runs stops it with the buffer whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;
constexpr int PAIRS = 150000;  // "a " pairs on the one line of the file

// A line that a replacement of every "a" by "bb" takes many seconds over.
std::string long_line()
{
    std::string s;
    for (int i = 0; i < PAIRS; ++i) s += "a ";
    return s + "\n";
}

// True when `text` is the long line with some of its "a"s replaced by "bb"
// and others not yet: a whole buffer, caught in the middle of the command.
::testing::AssertionResult part_replaced(const std::string &text)
{
    long as = 0, bs = 0;
    for (char c : text) {
        if (c == 'a') ++as;
        else if (c == 'b') ++bs;
        else if (c != ' ' && c != '\n') return ::testing::AssertionFailure() << "stray byte " << int(c);
    }
    if (bs % 2 != 0 || as + bs / 2 != PAIRS) return ::testing::AssertionFailure() << as << " a, " << bs << " b";
    if (as == 0 || bs == 0) return ::testing::AssertionFailure() << "not caught in the middle: " << as << " a left";
    return ::testing::AssertionSuccess();
}

long milliseconds_since(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void let_it_run() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

TEST(Interrupt, SignalsDuringLongCommandsSaveWithinASecond)
{
    struct Case {
        const char *what;
        int signo;
        const char *keys;  // start the long command
        bool replaced;     // the file holds a part-done replacement, else the typed change
    } cases[] = {
        {"termination during a replace", SIGTERM, "M-Ra<ESC>bb<ESC>", true},
        {"hang-up during a replace", SIGHUP, "M-Ra<ESC>bb<ESC>", true},
        {"termination while a filter runs", SIGTERM, "X^X#sleep 30<CR>", false},
        {"hang-up while a pipe runs", SIGHUP, "X^X@sleep 30<CR>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{"a.txt", long_line()}};
        o.args = {"a.txt"};
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("a a a a", 10000)) << s.screen();
        s.keys(c.keys);
        let_it_run();
        ASSERT_FALSE(s.exited());
        auto start = std::chrono::steady_clock::now();
        s.signal(c.signo);
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status, 5000)) << s.screen();
        EXPECT_LE(milliseconds_since(start), 1000);
        EXPECT_EQ(status, 0);
        if (c.replaced)
            EXPECT_TRUE(part_replaced(s.read_file("a.txt")));
        else
            EXPECT_EQ(s.read_file("a.txt"), "X" + long_line());
    }
}

TEST(Interrupt, AbortKeyStopsALongReplace)
{
    SessionOptions o;
    o.files = {{"a.txt", long_line()}};
    o.args = {"a.txt"};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("a a a a", 10000)) << s.screen();
    s.keys("M-Ra<ESC>bb<ESC>");
    let_it_run();
    auto start = std::chrono::steady_clock::now();
    s.keys("^G");
    ASSERT_TRUE(s.wait_for_row(MESSAGE_ROW, "(Aborted)", 5000)) << s.screen();
    EXPECT_LE(milliseconds_since(start), 1000);
    // The editor goes on with the buffer whole.
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    EXPECT_TRUE(part_replaced(s.read_file("a.txt")));
}

}  // namespace
