// The kill buffer's chunks and yank.
#include <gtest/gtest.h>

#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "support/test_editor.hpp"

namespace {

class KillBufferTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
    void kill_text(const std::string &s)
    {
        for (char c : s) ASSERT_EQ(kill_buffer_append(static_cast<unsigned char>(c)), TRUE);
    }
};

TEST_F(KillBufferTest, SixHundredBytesMakeThreeChunks)
{
    kill_text(std::string(600, 'k'));
    int chunks = 0;
    for (KillChunk *c = core_state.kill_head; c != nullptr; c = c->next) ++chunks;
    EXPECT_EQ(chunks, 3);
    EXPECT_EQ(core_state.kill_used, 100);
    kill_buffer_clear();
    EXPECT_EQ(core_state.kill_head, nullptr);
    EXPECT_EQ(core_state.kill_used, 250);
}

// Appending a run of bytes fills the chunks as appending them one by one
// would, wherever the last chunk stood.
TEST_F(KillBufferTest, AppendingRunsFillsChunksInOrder)
{
    struct Case { int before, run, chunks, used; } cases[] = {
        {0, 600, 3, 100}, {0, 250, 1, 250}, {0, 251, 2, 1}, {249, 1, 1, 250}, {249, 2, 2, 1},
        {100, 1000, 5, 100}, {10, 0, 1, 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "+" << c.run);
        kill_buffer_clear();
        std::string expected;
        for (int i = 0; i < c.before; ++i) expected += static_cast<char>('a' + i % 26);
        kill_text(expected);
        std::string run;
        for (int i = 0; i < c.run; ++i) run += static_cast<char>('0' + i % 10);
        ASSERT_EQ(kill_buffer_append_bytes(run.data(), static_cast<int32_t>(run.size())), TRUE);
        expected += run;
        std::string held;
        int chunks = 0;
        for (KillChunk *k = core_state.kill_head; k != nullptr; k = k->next, ++chunks)
            held.append(k->text, k->next != nullptr ? KILL_CHUNK_SIZE : core_state.kill_used);
        EXPECT_EQ(chunks, c.chunks);
        EXPECT_EQ(core_state.kill_used, c.used);
        EXPECT_EQ(held, expected);
    }
}

TEST_F(KillBufferTest, YankCounts)
{
    kill_text("ab\n");
    struct Case { int n, result; const char *text; } cases[] = {
        {0, TRUE, ""}, {1, TRUE, "ab\n"}, {3, TRUE, "ab\nab\nab\n"}, {-1, FALSE, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        set_text("");
        EXPECT_EQ(yank(TRUE, c.n), c.result);
        EXPECT_EQ(buffer_text(), c.text);
    }
}

TEST_F(KillBufferTest, YankOfALineEndLeavesPointOnTheFollowingLine)
{
    set_text("xy");
    kill_text("ab\n");
    ASSERT_EQ(yank(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "ab\nxy");
    EXPECT_EQ(point_line_number(), 2);
    EXPECT_EQ(current_window->dot_offset, 0);
}

TEST_F(KillBufferTest, KillStartAccumulatesOnlyAfterAKill)
{
    kill_text("old");
    last_flags = CMDFLAG_KILL;
    kill_start();
    EXPECT_NE(core_state.kill_head, nullptr);  // appended to
    last_flags = 0;
    kill_start();
    EXPECT_EQ(core_state.kill_head, nullptr);  // a fresh kill
    EXPECT_NE(this_flags & CMDFLAG_KILL, 0);
}

TEST_F(KillBufferTest, YankInViewModeAndWithNothingKilled)
{
    set_text("abc");
    EXPECT_EQ(yank(FALSE, 1), TRUE);  // empty kill buffer
    EXPECT_EQ(buffer_text(), "abc");
    kill_text("zz");
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(yank(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "abc");
}

}  // namespace
