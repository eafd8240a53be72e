// Inserting text given in pieces: the same text and the same places for
// every window as inserting it a byte at a time, whatever the pieces are,
// and one step for undo.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "command/commands.hpp"
#include "core/core_state.hpp"
#include "core/line.hpp"
#include "core/line_arena.hpp"
#include "core/undo.hpp"
#include "support/test_editor.hpp"

namespace {


// Inserts the same text by two routes into equally prepared buffers and compares what they leave.
// by_bytes makes one split_line or insert_bytes call per character, while by_pieces cuts the text
// into views and gives them to insert_pieces in one call. Since each insertion changes the buffer,
// prepare rebuilds the text and both windows before each run, and outcome then turns line pointers
// into line numbers, so that runs with different Line objects can be compared. The later tests
// check line room, undo, a failed allocation and view mode.
Place place(const Line *line, int32_t offset) { return {line_number_of(line), offset}; }

// The text and where every point, mark and top line stands.
struct Outcome {
    std::string text;
    std::vector<Place> places;
    bool operator==(const Outcome &) const = default;
};

// GoogleTest prints a mismatch through this, for example as "[ab] 1:1 1:0 1:0" for one window.
std::ostream &operator<<(std::ostream &out, const Outcome &o)
{
    out << "[" << o.text << "]";
    for (const Place &p : o.places) out << " " << p.line << ":" << p.offset;
    return out;
}

Outcome outcome()
{
    Outcome o{buffer_text(), {}};
    // Three places are added per window, in list order, so the comparison also depends on the
    // windows standing in the same order in both runs.
    for (Window *w = window_list; w != nullptr; w = w->next) {
        o.places.push_back(place(w->dot_line, w->dot_offset));
        o.places.push_back(place(w->mark_line, w->mark_offset));
        o.places.push_back(place(w->top_line, 0));
    }
    return o;
}

int by_bytes(const std::string &text)
{
    for (char c : text) {
        int s = c == '\n' ? split_line() : insert_bytes(&c, 1);
        if (s != TRUE) return s;
    }
    return TRUE;
}

int by_pieces(const std::string &text, size_t piece_size)
{
    std::vector<std::string_view> pieces;
    // substr shortens the last piece: "abc" in pieces of 2 gives "ab" and "c". The views point
    // into `text`, which must outlive the call.
    for (size_t at = 0; at < text.size(); at += piece_size) pieces.push_back(std::string_view(text).substr(at, piece_size));
    pieces.insert(pieces.begin() + static_cast<long>(pieces.size() / 2), std::string_view());  // an empty piece is nothing
    return insert_pieces(pieces.data(), pieces.size());
}

class InsertPiecesTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }

    // The buffer "hello\nworld" with point, and a second window whose point
    // and mark stand at `other`; the first window's mark too.
    void prepare(Place point, Place other)
    {
        // Windows added by an earlier prepare are unlinked and freed first, so that each run has
        // exactly two.
        while (window_list->next != nullptr) {
            Window *w = window_list->next;
            window_list->next = w->next;
            free(w);
        }
        set_text("hello\nworld");
        auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
        *w = *current_window;
        w->next = nullptr;
        current_window->next = w;
        current_buffer->window_count = 2;
        // Point visits `other` first only to find its line pointer, which is copied to both marks
        // and the second window. The last set_point then moves the first window alone to `point`.
        set_point(other.line, other.offset);
        w->dot_line = w->mark_line = current_window->mark_line = current_window->dot_line;
        w->dot_offset = w->mark_offset = current_window->mark_offset = current_window->dot_offset;
        set_point(point.line, point.offset);
    }
};

TEST_F(InsertPiecesTest, SameAsInsertingByteByByte)
{
    const char *texts[] = {"abc", "a\nb", "\n", "\n\n", "x\n\ny\n", "\nabc\ndef", "one\ntwo\n\nlast", "\n\nxy"};
    const Place points[] = {{1, 0}, {1, 2}, {1, 5}, {2, 3}, {3, 0}};
    const int32_t others[] = {-1, 0, 1};  // the other window before, at and after point
    const size_t piece_sizes[] = {1, 2, 3, 1000};
    for (const char *text : texts)
        for (Place point : points)
            for (int32_t shift : others) {
                Place other = point;
                // The header has no offset to shift, so "before" is the end of "world" there.
                // Elsewhere the shift is held within the five bytes of a line: 1:0 shifted by -1
                // stays 1:0.
                if (point.line == 3) other = shift < 0 ? Place{2, 5} : point;
                else other.offset = std::max(0, std::min(5, point.offset + shift));
                prepare(point, other);
                ASSERT_EQ(by_bytes(text), TRUE);
                Outcome expected = outcome();
                for (size_t size : piece_sizes) {
                    SCOPED_TRACE(testing::Message() << "[" << text << "] at " << point.line << ":" << point.offset
                                                    << ", other at " << other.line << ":" << other.offset
                                                    << ", pieces of " << size);
                    prepare(point, other);
                    ASSERT_EQ(by_pieces(text, size), TRUE);
                    EXPECT_EQ(outcome(), expected);
                }
            }
}

TEST_F(InsertPiecesTest, WholeLinesAreMadeAtTheirSizeAndUndoneInOneStep)
{
    set_text("ab");
    set_point(1, 1);
    std::string text = "first\nsecond line\n\nthird\nend";
    {
        // The inner block closes the scope before undo is called, so the whole insertion must come
        // back as a single step.
        UndoStepScope step;
        ASSERT_EQ(by_pieces(text, 4), TRUE);
    }
    EXPECT_EQ(buffer_text(), "afirst\nsecond line\n\nthird\nendb");
    Line *second = nth_line(current_buffer, 2);
    EXPECT_TRUE(arena_holds(second));
    // "second line" has 11 bytes, so a line made whole has no spare room.
    EXPECT_EQ(line_room(second), 11);
    EXPECT_EQ(point_line_number(), 5);
    EXPECT_EQ(current_window->dot_offset, 3);
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "ab");
    ASSERT_EQ(redo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "afirst\nsecond line\n\nthird\nendb");
}

TEST_F(InsertPiecesTest, RunningOutOfMemoryKeepsWhatWentIn)
{
    set_text("ab");
    set_point(1, 1);
    core_state.line_allocations_left = 2;  // the split and one whole line
    // "x" goes into the first line, the split and "one" use up both allocations, and "two" is
    // refused. The old "b" stays on the line after "one".
    EXPECT_EQ(by_pieces("x\none\ntwo\nthree", 3), FALSE);
    EXPECT_EQ(buffer_text(), "ax\none\nb");
    EXPECT_EQ(core_state.line_allocations_left, -1);
}

TEST_F(InsertPiecesTest, RefusedInViewMode)
{
    set_text("ab");
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(by_pieces("x\ny", 1), FALSE);
    EXPECT_EQ(buffer_text(), "ab");
}

}  // namespace
