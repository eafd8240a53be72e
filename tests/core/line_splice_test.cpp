// Deleting and inserting many lines at once: the same text, places, kill
// buffer and undo history as the one-line primitives, and the whole lines
// a kill keeps for the next yank.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/kill_buffer.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "core/line_splice.hpp"
#include "core/undo.hpp"
#include "support/test_editor.hpp"

namespace {


// The text, where every point, mark and top line stands, and the kill buffer.
struct Outcome {
    int status;
    std::string text;
    std::vector<Place> places;
    std::string killed;
    bool operator==(const Outcome &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    out << o.status << " [" << o.text << "]";
    for (const Place &p : o.places) out << " " << p.line << ":" << p.offset;
    return out << " killed [" << o.killed << "]";
}

Outcome outcome(int status)
{
    Outcome o{status, buffer_text(), {}, kill_buffer_text()};
    for (Window *w = window_list; w != nullptr; w = w->next) {
        o.places.push_back({line_number_of(w->dot_line), w->dot_offset});
        o.places.push_back({line_number_of(w->mark_line), w->mark_offset});
        o.places.push_back({line_number_of(w->top_line), 0});
    }
    return o;
}

std::vector<std::string_view> pieces_of(const std::string &text, size_t size)
{
    std::vector<std::string_view> pieces;
    for (size_t at = 0; at < text.size(); at += size) pieces.push_back(std::string_view(text).substr(at, size));
    return pieces;
}

class LineSpliceTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
    void TearDown() override { drop_second_window(); }

    void drop_second_window()
    {
        while (window_list->next != nullptr) {
            Window *w = window_list->next;
            window_list->next = w->next;
            free(w);
        }
        current_buffer->window_count = 1;
    }

    // `text` with point at `point`, its mark at `mark`, and a second window
    // on the buffer whose point, mark and top stand at `other`. The kill
    // buffer is empty and the history starts here.
    void prepare(const std::string &text, Place point, Place mark, Place other)
    {
        drop_second_window();
        kill_buffer_clear();
        set_text(text);
        undo_forget(current_buffer);
        auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
        *w = *current_window;
        w->next = nullptr;
        current_window->next = w;
        current_buffer->window_count = 2;
        w->dot_line = w->mark_line = w->top_line = nth_line(current_buffer, other.line);
        w->dot_offset = w->mark_offset = other.offset;
        current_window->mark_line = nth_line(current_buffer, mark.line);
        current_window->mark_offset = mark.offset;
        set_point(point.line, point.offset);
    }
};

// Every deletion from every place of a small text, as delete_chars makes it,
// with and without killing; undone and redone to the same texts.
TEST_F(LineSpliceTest, DeletingSpansIsDeletingCharacters)
{
    const std::string text = "hello\nworld\n\nlast line";
    const Place points[] = {{1, 0}, {1, 3}, {1, 5}, {2, 0}, {2, 5}, {3, 0}, {4, 4}};
    const Place others[] = {{1, 4}, {2, 2}, {3, 0}, {4, 9}, {5, 0}};
    for (int kill : {FALSE, TRUE})
        for (Place point : points)
            for (Place other : others)
                for (int32_t n = 1; n <= static_cast<int32_t>(text.size()) + 2; ++n) {
                    SCOPED_TRACE(testing::Message() << "kill " << kill << " at " << point.line << ":" << point.offset
                                                    << ", other at " << other.line << ":" << other.offset << ", n " << n);
                    prepare(text, point, other, other);
                    int status;
                    {
                        UndoStepScope step;
                        status = delete_chars(n, kill);
                    }
                    Outcome expected = outcome(status);
                    prepare(text, point, other, other);
                    Outcome before = outcome(TRUE);
                    {
                        UndoStepScope step;
                        status = delete_span(n, kill);
                    }
                    Outcome got = outcome(status);
                    ASSERT_EQ(got, expected);
                    ASSERT_EQ(undo(FALSE, 1), TRUE);
                    EXPECT_EQ(buffer_text(), before.text);
                    ASSERT_EQ(redo(FALSE, 1), TRUE);
                    EXPECT_EQ(buffer_text(), got.text);
                }
}

// Text in pieces put in at every kind of place, as insert_pieces puts it,
// with another window's point and mark before, at and after point.
TEST_F(LineSpliceTest, SplicingIsInsertingPieces)
{
    const char *texts[] = {"abc", "a\nb", "\n", "\n\n", "x\n\ny\n", "\nabc\ndef", "one\ntwo\n\nlast"};
    const Place points[] = {{1, 0}, {1, 2}, {1, 5}, {2, 3}, {3, 0}};
    const Place others[] = {{1, 0}, {1, 2}, {1, 4}, {2, 0}, {3, 0}};
    const size_t piece_sizes[] = {1, 3, 1000};
    for (const char *text : texts)
        for (Place point : points)
            for (Place other : others)
                for (size_t size : piece_sizes) {
                    SCOPED_TRACE(testing::Message() << "[" << text << "] at " << point.line << ":" << point.offset
                                                    << ", other at " << other.line << ":" << other.offset
                                                    << ", pieces of " << size);
                    const std::string whole = text;
                    std::vector<std::string_view> pieces = pieces_of(whole, size);
                    prepare("hello\nworld", point, other, other);
                    int status = insert_pieces(pieces.data(), pieces.size());
                    Outcome expected = outcome(status);
                    prepare("hello\nworld", point, other, other);
                    {
                        UndoStepScope step;
                        status = splice_pieces(pieces.data(), pieces.size());
                    }
                    ASSERT_EQ(outcome(status), expected);
                    ASSERT_EQ(undo(FALSE, 1), TRUE);
                    EXPECT_EQ(buffer_text(), "hello\nworld");
                }
}

// Lines killed whole are linked back by the next yank, wherever it goes:
// the text comes back byte for byte, the places move as for any yank, and
// undo takes back the yank and then the kill exactly.
TEST_F(LineSpliceTest, KilledLinesGoBackInWithTheNextYank)
{
    std::string lines;
    for (int i = 0; i < 50; ++i) lines += "line " + std::to_string(i) + (i % 7 == 0 ? "\n\n" : "\n");
    const std::string text = "head\n" + lines + "tail";
    struct Case { const char *name; Place yank_at; } cases[] = {
        {"at the start of a line", {2, 0}},
        {"into the middle of a line", {1, 2}},
        {"at the end of the buffer", {3, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        prepare(text, {2, 0}, {2, 0}, {60, 2});
        set_point(60, 0);  // the region runs from the mark to the start of "tail"
        last_flags = 0;
        {
            UndoStepScope step;
            ASSERT_EQ(kill_region(FALSE, 1), TRUE);
        }
        ASSERT_EQ(buffer_text(), "head\ntail");
        ASSERT_NE(core_state.kill_lines.first, nullptr);  // kept, not freed
        ASSERT_EQ(kill_buffer_text(), lines);
        // A mark and another window where the yank goes, so that both move.
        set_point(c.yank_at.line, c.yank_at.offset);
        current_window->mark_line = current_window->dot_line;
        current_window->mark_offset = current_window->dot_offset;
        window_list->next->dot_line = current_window->dot_line;
        window_list->next->dot_offset = current_window->dot_offset;
        std::string before = buffer_text();
        size_t at = 0;
        for (int l = 1; l < c.yank_at.line; ++l) at = before.find('\n', at) + 1;
        at += static_cast<size_t>(c.yank_at.offset);
        if (c.yank_at.line == 3) at = before.size() + 1;  // after the last line's line end
        std::string expected = c.yank_at.line == 3 ? before + "\n" + lines : before.substr(0, at) + lines + before.substr(at);
        {
            UndoStepScope step;
            ASSERT_EQ(yank(FALSE, 1), TRUE);
        }
        EXPECT_EQ(buffer_text(), expected);
        EXPECT_EQ(core_state.kill_lines.first, nullptr);  // taken by the yank
        EXPECT_EQ(kill_buffer_text(), lines);            // and still in the kill buffer
        // Point goes after the yanked lines; the other window's point stays
        // before them with the mark.
        EXPECT_EQ(line_number_of(current_window->dot_line), c.yank_at.line + 58);
        EXPECT_EQ(current_window->dot_offset, 0);
        EXPECT_EQ(window_list->next->dot_line, current_window->mark_line);
        EXPECT_EQ(window_list->next->dot_offset, current_window->mark_offset);
        // A second yank copies the text.
        {
            UndoStepScope step;
            ASSERT_EQ(yank(FALSE, 1), TRUE);
        }
        size_t after = at + lines.size();
        std::string twice = c.yank_at.line == 3 ? expected + lines : expected.substr(0, after) + lines + expected.substr(after);
        EXPECT_EQ(buffer_text(), twice);
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), expected);
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), before);
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), text);
        ASSERT_EQ(redo(FALSE, 3), TRUE);
        EXPECT_EQ(buffer_text(), twice);
    }
}

// A kill of the whole buffer and its yank give the file's text back byte
// for byte, and clearing the kill buffer frees the lines it kept.
TEST_F(LineSpliceTest, WholeBufferRoundTrip)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += (i > 0 ? "\n" : "") + std::string(static_cast<size_t>((i + 1) % 90), static_cast<char>('a' + i % 26));
    prepare(text, {1, 0}, {1, 0}, {5, 3});
    set_point(301, 0);  // the end of the buffer
    {
        UndoStepScope step;
        ASSERT_EQ(kill_region(FALSE, 1), TRUE);
    }
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(current_window->dot_line, current_buffer->header);
    EXPECT_EQ(window_list->next->dot_line, current_buffer->header);
    EXPECT_TRUE(kill_buffer_text() == text + "\n");
    {
        UndoStepScope step;
        ASSERT_EQ(yank(FALSE, 1), TRUE);
    }
    EXPECT_TRUE(buffer_text() == text + "\n");  // the lines, and an empty one where point stood
    EXPECT_EQ(core_state.kill_lines.first, nullptr);
    ASSERT_EQ(undo(FALSE, 2), TRUE);
    EXPECT_TRUE(buffer_text() == text);
    ASSERT_EQ(redo(FALSE, 2), TRUE);
    EXPECT_TRUE(buffer_text() == text + "\n");
    // Kept lines that no yank takes go with the kill buffer.
    prepare(text, {1, 0}, {1, 0}, {1, 0});
    set_point(301, 0);
    ASSERT_EQ(kill_region(FALSE, 1), TRUE);
    ASSERT_NE(core_state.kill_lines.first, nullptr);
    kill_buffer_clear();
    EXPECT_EQ(core_state.kill_lines.first, nullptr);
}

// The kept lines are handed over only from the start of one of them.
TEST_F(LineSpliceTest, KeptLinesAreTakenFromALineStart)
{
    prepare("a\nbb\nccc\nd", {1, 1}, {1, 1}, {1, 0});
    set_point(4, 0);
    ASSERT_EQ(kill_region(FALSE, 1), TRUE);
    ASSERT_EQ(kill_buffer_text(), "\nbb\nccc\n");
    const char *text = core_state.kill_lines.text;
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text, core_state.kill_lines.bytes), "bb\nccc\n");
    Line *first, *last;
    size_t bytes;
    EXPECT_FALSE(kill_buffer_take_lines(text + 1, &first, &last, &bytes));
    EXPECT_FALSE(kill_buffer_take_lines(text + 7, &first, &last, &bytes));
    ASSERT_TRUE(kill_buffer_take_lines(text + 3, &first, &last, &bytes));
    EXPECT_EQ(bytes, 4u);
    EXPECT_EQ(std::string(first->text, static_cast<size_t>(first->used)), "ccc");
    EXPECT_EQ(first, last);
    EXPECT_EQ(core_state.kill_lines.first, nullptr);
    free_line_memory(first);
}

}  // namespace
