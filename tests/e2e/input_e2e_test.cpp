// Key input as a terminal delivers it: bursts of typed-ahead keys, modified
// cursor keys, flow-control keys and bracketed paste.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

constexpr int MESSAGE_ROW = 23;

SessionOptions editing(const std::string &name, const std::string &text)
{
    SessionOptions o;
    o.files = {{name, text}};
    o.args = {name};
    return o;
}

std::string numbered_lines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\n";
    return text;
}

}  // namespace

// ---- Keys typed ahead ----------------------------------------------------------

// 2,000 ^N in one write all run, and the screen ends up right, without a full
// repaint per key.
TEST(TypedAhead, TwoThousandLineDownKeysInOneWriteAllRun)
{
    Session s(editing("long.txt", numbered_lines(2500)));
    ASSERT_TRUE(s.wait_for_row(0, "line 1")) << s.screen();
    s.settle();
    size_t before = s.output().size();
    s.keys("^L");  // one full repaint, to measure it
    s.settle();
    size_t full_repaint = s.output().size() - before;
    ASSERT_GT(full_repaint, 0u);

    before = s.output().size();
    s.send(std::string(2000, '\x0e'));
    ASSERT_TRUE(s.wait_for([&] { return s.row(s.cursor_row()) == "line 2001"; }, 30000)) << s.screen();
    s.settle();
    size_t burst = s.output().size() - before;
    RecordProperty("full_repaint_bytes", static_cast<int>(full_repaint));
    RecordProperty("burst_bytes", static_cast<int>(burst));
    EXPECT_LT(burst, 2000 * full_repaint);
    s.keys("^X=");
    ASSERT_TRUE(s.wait_for_text("Line 2001/2501")) << s.screen();
    // The window around the cursor shows the lines in order.
    int r = s.cursor_row();
    if (r > 0) EXPECT_EQ(s.row(r - 1), "line 2000");
    EXPECT_EQ(s.row(r + 1), "line 2002");
}

// Repeated editing keys in one write each do their work.
TEST(TypedAhead, RepeatedEditingKeysInOneWriteEachRun)
{
    struct Case {
        const char *what;
        std::string keys;
        std::string row0;
    };
    const Case cases[] = {
        {"eight backspaces", "^E^H^H^H^H^H^H^H^H", "ab"},
        {"five ^D", "^D^D^D^D^D", "fghij"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Session s(editing("t.txt", "abcdefghij\nsecond\nthird\nfourth\nfifth\nsixth\n"));
        ASSERT_TRUE(s.wait_for_row(0, "abcdefghij")) << s.screen();
        s.keys(c.keys);
        EXPECT_TRUE(s.wait_for_row(0, c.row0)) << s.screen();
    }
    Session s(editing("t.txt", "1\n2\n3\n4\n5\n6\n"));
    ASSERT_TRUE(s.wait_for_row(0, "1")) << s.screen();
    s.keys("^K^K^K^K");  // four kills: two lines with their line ends
    EXPECT_TRUE(s.wait_for_row(0, "3")) << s.screen();
    EXPECT_TRUE(s.wait_for_row(1, "4")) << s.screen();
}
