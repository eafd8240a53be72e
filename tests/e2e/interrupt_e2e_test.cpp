// Long commands give way: a hang-up or termination signal that arrives
// while one runs leads to the emergency save (the rescue files) within a
// second, and the abort
// key typed while one runs stops it with the buffer whole.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;
constexpr int LINES = 100000;
constexpr int PAIRS_PER_LINE = 16;

// A file that a replacement of every "a" by "bb" takes a few seconds over.
std::string many_pairs()
{
    std::string line;
    for (int i = 0; i < PAIRS_PER_LINE; ++i) line += "a ";
    line += "\n";
    std::string text;
    text.reserve(line.size() * LINES);
    for (int i = 0; i < LINES; ++i) text += line;
    return text;
}

// True when `text` is that file with some of its "a"s replaced by "bb" and
// others not yet: a whole buffer, caught in the middle of the command.
::testing::AssertionResult part_replaced(const std::string &text)
{
    long as = 0, bs = 0, ends = 0;
    for (char c : text) {
        if (c == 'a') ++as;
        else if (c == 'b') ++bs;
        else if (c == '\n') ++ends;
        else if (c != ' ') return ::testing::AssertionFailure() << "stray byte " << int(c);
    }
    if (ends != LINES || bs % 2 != 0 || as + bs / 2 != long(LINES) * PAIRS_PER_LINE)
        return ::testing::AssertionFailure() << as << " a, " << bs << " b, " << ends << " lines";
    if (as == 0 || bs == 0) return ::testing::AssertionFailure() << "not caught in the middle: " << as << " a left";
    return ::testing::AssertionSuccess();
}

long milliseconds_since(std::chrono::steady_clock::time_point start)
{
    return static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void let_it_run() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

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
        {"termination during a keyboard macro run many times", SIGTERM, "X^X(^A^E^X)^U99999999^XE", false},
        {"termination while a filter runs", SIGTERM, "X^X#sleep 30<CR>", false},
        {"hang-up while a pipe runs", SIGHUP, "X^X@sleep 30<CR>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SessionOptions o;
        o.files = {{"a.txt", many_pairs()}};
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
        // The changed buffer is rescued beside its file, which is left alone.
        EXPECT_EQ(s.read_file("a.txt"), many_pairs());
        if (c.replaced)
            EXPECT_TRUE(part_replaced(s.read_file("a.txt.save")));
        else
            EXPECT_EQ(s.read_file("a.txt.save"), "X" + many_pairs());
    }
}

TEST(Interrupt, AbortKeyStopsALongReplace)
{
    SessionOptions o;
    o.files = {{"a.txt", many_pairs()}};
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
    ASSERT_TRUE(s.wait_for_text("(Wrote 100000 lines)")) << s.screen();
    EXPECT_TRUE(part_replaced(s.read_file("a.txt")));
}

}  // namespace
