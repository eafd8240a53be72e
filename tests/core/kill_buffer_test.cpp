// The kill buffer's chunks and yank.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "support/test_editor.hpp"

namespace {

// Fills the kill buffer byte by byte, in runs and through room taken in one piece, then compares
// both the joined text and its layout over the chunk list. The later tests yank that text into a
// buffer and check the text, point and return status. The chunks and command flags are global, so
// SetUp starts each test from a fresh editor, and the layout cases also clear the kill buffer
// between them.
class KillBufferTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
    void kill_text(const std::string &s)
    {
        // The cast keeps bytes above 127 from being passed as negative numbers. A failed ASSERT
        // here leaves only this helper, not the calling test.
        for (char c : s) ASSERT_EQ(kill_buffer_append(static_cast<unsigned char>(c)), TRUE);
    }
};

// The chunks in order: the room and the bytes used of each.
std::string chunk_layout()
{
    std::string out;
    // Each chunk adds "used/size" and a space, so the expected strings end in a space and an empty
    // list gives "".
    for (const KillChunk *c = core_state.kill_head; c != nullptr; c = c->next)
        out += std::to_string(c->used) + "/" + std::to_string(c->size) + " ";
    return out;
}

TEST_F(KillBufferTest, ChunksDoubleAndClearFreesThem)
{
    kill_text(std::string(1000, 'k'));
    // The 1000 bytes fill 256 and 512, which leaves 232 for the third chunk.
    EXPECT_EQ(chunk_layout(), "256/256 512/512 232/1024 ");
    EXPECT_EQ(kill_buffer_text(), std::string(1000, 'k'));
    kill_buffer_clear();
    EXPECT_EQ(core_state.kill_head, nullptr);
    // The tail must go with the head, or it would still point at a freed chunk.
    EXPECT_EQ(core_state.kill_tail, nullptr);
    EXPECT_EQ(kill_buffer_text(), "");
}

// Appending a run of bytes fills the chunks as appending them one by one
// would, wherever the last chunk stood.
TEST_F(KillBufferTest, AppendingRunsFillsChunksInOrder)
{
    // With 100 bytes before a run of 1000, 156 complete the first chunk, 512 fill the second and
    // 332 go into the third. An exact fill such as 255+1 opens no new chunk, and an empty run on
    // an empty buffer makes none at all.
    struct Case { int before, run; const char *layout; } cases[] = {
        {0, 600, "256/256 344/512 "}, {0, 256, "256/256 "}, {0, 257, "256/256 1/512 "},
        {255, 1, "256/256 "}, {255, 2, "256/256 1/512 "}, {100, 1000, "256/256 512/512 332/1024 "},
        {10, 0, "10/256 "}, {0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "+" << c.run);
        kill_buffer_clear();
        std::string expected;
        // Letters come before the run and digits within it, so bytes lost or swapped at the seam
        // show in the comparison.
        for (int i = 0; i < c.before; ++i) expected += static_cast<char>('a' + i % 26);
        kill_text(expected);
        std::string run;
        for (int i = 0; i < c.run; ++i) run += static_cast<char>('0' + i % 10);
        ASSERT_EQ(kill_buffer_append_bytes(run.data(), static_cast<int32_t>(run.size())), TRUE);
        expected += run;
        EXPECT_EQ(chunk_layout(), c.layout);
        EXPECT_EQ(kill_buffer_text(), expected);
        // The argument limits how many bytes come back; when fewer than five are held, both sides
        // give what there is.
        EXPECT_EQ(kill_buffer_text(5), expected.substr(0, 5));
    }
}

// Room taken in one piece comes from the last chunk when it fits there, else
// from a new chunk of at least that size; a large one is mapped memory.
TEST_F(KillBufferTest, RoomInOnePiece)
{
    // After 200 bytes only 56 are free, so 100 go whole into a new chunk of 512 and the 56 stay
    // unused. A request above the usual size gets a chunk of just that size, as 2000 and 300 do.
    struct Case { int before; size_t room; const char *layout; } cases[] = {
        {10, 100, "110/256 "}, {200, 100, "200/256 100/512 "}, {10, 2000, "10/256 2000/2000 "},
        {0, 300, "300/300 "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << "+" << c.room);
        kill_buffer_clear();
        kill_text(std::string(static_cast<size_t>(c.before), 'a'));
        char *room = kill_buffer_room(c.room);
        ASSERT_NE(room, nullptr);
        // The room already counts as used when it is handed out, so the caller has to fill all of
        // it.
        memset(room, 'b', c.room);
        EXPECT_EQ(chunk_layout(), c.layout);
        EXPECT_EQ(kill_buffer_text(), std::string(static_cast<size_t>(c.before), 'a') + std::string(c.room, 'b'));
        ASSERT_EQ(kill_buffer_append('c'), TRUE);  // appending goes on after it
        EXPECT_EQ(kill_buffer_text().back(), 'c');
    }
    kill_buffer_clear();
    const size_t large = size_t{5} << 20;
    char *room = kill_buffer_room(large);
    ASSERT_NE(room, nullptr);
    memset(room, 'm', large);
    EXPECT_TRUE(core_state.kill_head->mapped);
    // The mapping may be larger than asked for, so only the lower bound is checked.
    EXPECT_GE(core_state.kill_head->size, large);
    EXPECT_EQ(kill_buffer_text().size(), large);
}

TEST_F(KillBufferTest, YankCounts)
{
    kill_text("ab\n");
    struct Case { int n, result; const char *text; } cases[] = {
        {0, TRUE, ""}, {1, TRUE, "ab\n"}, {3, TRUE, "ab\nab\nab\n"}, {-1, FALSE, ""}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        // Only the buffer is reset between cases: a yank leaves the kill buffer's text in place
        // for the next one.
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
    // kill_start decides by the flags of the previous command, set by hand here because no command
    // loop runs.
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
    // Something is in the kill buffer by now, so the FALSE below comes from view mode and not from
    // having nothing to yank.
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(yank(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "abc");
}

}  // namespace
