// Lines read from a file: carved at their exact sizes from shared blocks,
// moved to their own allocation when they grow, and the blocks given back
// once their lines are gone.
#include <gtest/gtest.h>

#include <string>

#include "buffers/buffer.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"
#include "support/test_editor.hpp"

namespace {

class LineArenaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        ASSERT_EQ(arena_block_count(), 0u);
    }
    // Reads `text` from a file into the current buffer, dropping its changes.
    void read_text(const std::string &text)
    {
        current_buffer->flags &= ~BUFFER_CHANGED;
        put_file(dir.file("f"), text);
        ASSERT_EQ(read_into_buffer(dir.file("f").c_str(), FALSE), TRUE);
    }
    TempDir dir;
};

TEST_F(LineArenaTest, FileLinesHaveExactCapacityAndShareABlock)
{
    read_text("abc\n\nlonger line\n");
    const int lengths[] = {3, 0, 11};
    for (int i = 0; i < 3; ++i) {
        Line *l = nth_line(current_buffer, i + 1);
        SCOPED_TRACE(i);
        EXPECT_TRUE(arena_holds(l));
        EXPECT_EQ(line_room(l), lengths[i]);
        EXPECT_EQ(l->used, lengths[i]);
    }
    EXPECT_EQ(arena_block_count(), 1u);
    EXPECT_FALSE(arena_holds(current_buffer->header));
}

// The read leaves the count of its lines known; the answers are those a
// count would give.
TEST_F(LineArenaTest, ARereadBufferKnowsItsLineCount)
{
    read_text("x\n");
    long number = -1, count = -1;
    line_position(current_buffer, current_buffer->header->next, &number, &count);
    read_text("one\ntwo\nthree\nfour");
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        const Line *l = i <= 4 ? nth_line(current_buffer, i) : current_buffer->header;
        line_position(current_buffer, l, &number, &count);
        EXPECT_EQ(number, i - 1);
        EXPECT_EQ(count, 4);
        edit_line_position(current_buffer, l, &number, &count);
        EXPECT_EQ(number, i - 1);
        EXPECT_EQ(count, 4);
    }
}

// Every way a file line can change keeps its text right; one that grows
// leaves the arena, one that shrinks or splits stays where it is.
TEST_F(LineArenaTest, EditsOfFileLines)
{
    struct Case {
        const char *name;
        int line, offset;
        int (*edit)();
        const char *text;
        bool first_in_arena;
    } cases[] = {
        {"insert", 1, 1, [] { return insert_chars(2, 'x'); }, "axxbc\nde\nfgh", false},
        {"delete", 1, 1, [] { return delete_chars(1, FALSE); }, "ac\nde\nfgh", true},
        {"split", 1, 1, [] { return split_line(); }, "a\nbc\nde\nfgh", false},
        {"join", 1, 3, [] { return delete_chars(1, FALSE); }, "abcde\nfgh", false},
        {"join into an empty line", 1, 0, [] { return delete_chars(4, FALSE); }, "de\nfgh", true},
        // Its room is its length: shrunk, it has no more room than that.
        {"delete then insert", 1, 1,
         [] { return delete_chars(2, FALSE) == TRUE ? insert_chars(1, 'x') : FALSE; }, "ax\nde\nfgh", false},
        {"cut then join", 1, 1,
         [] {
             cut_line_end(current_window->dot_line, 1);
             return delete_chars(1, FALSE);
         },
         "ade\nfgh", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        read_text("abc\nde\nfgh\n");
        set_point(c.line, c.offset);
        ASSERT_EQ(c.edit(), TRUE);
        EXPECT_EQ(buffer_text(), c.text);
        EXPECT_EQ(arena_holds(nth_line(current_buffer, 1)), c.first_in_arena);
        EXPECT_TRUE(arena_holds(current_buffer->header->prev));  // "fgh", untouched
    }
}

TEST_F(LineArenaTest, BlocksGoBackWhenTheirLinesAreGone)
{
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "line number " + std::to_string(i) + " of many\n";
    read_text(text);
    size_t blocks = arena_block_count();
    EXPECT_GT(blocks, 1u);
    EXPECT_GE(arena_bytes(), text.size());

    // Deleting the second half of the lines frees the blocks that held only them.
    size_t half = 0;
    for (int i = 0; i < 50000; ++i) half = text.find('\n', half) + 1;
    set_point(50001, 0);
    ASSERT_EQ(delete_chars(static_cast<int32_t>(text.size() - half), FALSE), TRUE);
    EXPECT_LT(arena_block_count(), blocks);
    EXPECT_GT(arena_block_count(), 0u);

    // Reading another file over it gives them all back before the new ones come.
    read_text("one\ntwo\n");
    EXPECT_EQ(arena_block_count(), 1u);
    EXPECT_EQ(buffer_text(), "one\ntwo");
    ASSERT_EQ(clear_buffer(current_buffer), TRUE);
    EXPECT_EQ(arena_block_count(), 0u);
}

// A file of lines of 64 bytes or more goes into one block sized from the
// file, rather than into blocks that grow from a small first one.
TEST_F(LineArenaTest, AFileReadTakesOneBlockForItsSize)
{
    std::string text;
    for (int i = 0; i < 50000; ++i) text += std::string(57, 'x') + std::to_string(100000 + i) + "\n";
    read_text(text);
    EXPECT_EQ(arena_block_count(), 1u);
    EXPECT_EQ(buffer_text() + "\n", text);
    // A read over it (the old lines go first) sizes its own block.
    read_text(text + text);
    EXPECT_EQ(arena_block_count(), 1u);
}

// Lines packed end to end at any address, one longer than a block, an empty
// one and a one-byte one beside it: each keeps its text and links.
TEST_F(LineArenaTest, LinesOfEverySizeSitEndToEnd)
{
    std::string huge(3 << 20, 'h');
    std::string text = "a\n\n" + huge + "\nb\n" + std::string(1000, 'm') + "\n";
    read_text(text);
    EXPECT_EQ(buffer_text() + "\n", text);
    const Line *second = nth_line(current_buffer, 2);
    EXPECT_EQ(reinterpret_cast<const char *>(second), nth_line(current_buffer, 1)->text + 1);
    for (int i = 1; i <= 5; ++i) {
        Line *l = nth_line(current_buffer, i);
        SCOPED_TRACE(i);
        EXPECT_TRUE(arena_holds(l));
        EXPECT_EQ(l->next->prev, l);
        EXPECT_EQ(l->prev->next, l);
    }
    // The long line grows out of the arena and keeps its neighbours.
    set_point(3, 1 << 20);
    ASSERT_EQ(insert_chars(1, 'x'), TRUE);
    Line *grown = nth_line(current_buffer, 3);
    EXPECT_FALSE(arena_holds(grown));
    EXPECT_EQ(grown->used, (3 << 20) + 1);
    EXPECT_EQ(grown->text[1 << 20], 'x');
    EXPECT_EQ(grown->prev, nth_line(current_buffer, 2));
    EXPECT_EQ(grown->next->text[0], 'b');
}

TEST_F(LineArenaTest, WindowsOnARemovedEmptyLineMoveToTheNext)
{
    read_text("\nabc\n");
    set_point(1, 0);
    current_window->mark_line = nth_line(current_buffer, 2);
    current_window->mark_offset = 2;
    ASSERT_EQ(delete_chars(1, FALSE), TRUE);
    EXPECT_EQ(buffer_text(), "abc");
    EXPECT_EQ(current_window->dot_line, current_buffer->header->next);
    EXPECT_EQ(current_window->dot_offset, 0);
    EXPECT_EQ(current_window->mark_line, current_buffer->header->next);
    EXPECT_EQ(current_window->mark_offset, 2);
    EXPECT_EQ(current_window->top_line, current_buffer->header->next);
}

}  // namespace
