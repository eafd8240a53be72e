/*
 * Checks the text, fill character and video flags of the mode line that closes a window. The tests
 * set global editor state directly (buffer flags, modes, names, window lines), then drawn() builds
 * the row in the virtual screen and hands it back for comparison by column. While the text fits in
 * 80 columns the places are fixed: version text from column 3, buffer name from 21, position text
 * from 73. Since drawn() reads the virtual screen, the last test goes through the fake terminal to
 * see what is really displayed.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "buffers/buffer.hpp"
#include "display/display_helpers.hpp"
#include "display/display_state.hpp"
#include "display/mode_line.hpp"

namespace {

class ModeLine : public ::testing::Test {
protected:
    // The tests write to global buffer, window and display state, so each one has to begin with a
    // fresh editor.
    void SetUp() override { fresh_editor(); }

    // The mode line of the start-up window (row 22 of 24), as drawn.
    std::string drawn(Window *w = nullptr)
    {
        if (w == nullptr) w = current_window;
        draw_mode_line(w);
        // Text takes rows top_row to top_row + rows - 1, so the mode line is the row after it: 0 +
        // 22 = 22 for the start-up window.
        return virtual_text(w->top_row + w->rows);
    }
};

std::string fill(char c, int n) { return std::string(n, c); }

TEST_F(ModeLine, EmptyUnchangedMainBuffer)
{
    std::string expected = "-- VelmoEdit 1.4.09: main () " + fill('-', 44) + " Emp --";
    // The text before the fill takes 29 columns and the position part 7, so 29 + 44 + 7 = 80. A
    // miscounted expectation stops here instead of looking like a drawing error.
    ASSERT_EQ(expected.size(), 80u);
    EXPECT_EQ(drawn(), expected);
    EXPECT_TRUE(display_state.virtual_screen[22]->flags & ROW_REVERSE_WANTED);
    EXPECT_TRUE(display_state.virtual_screen[22]->flags & ROW_CHANGED);
}

// A mode line is drawn again only when what it shows changed or its row was
// written over; each step says what the row must show after it.
TEST_F(ModeLine, IsDrawnAgainWhenItsSourceOrItsRowChanged)
{
    set_text(numbered_lines(300));
    std::string first = drawn();
    struct Step {
        const char *what;
        void (*change)();
        std::string expected_start;  // the row's first columns after drawing again
    } steps[] = {
        {"nothing changed", [] {}, "-- VelmoEdit"},
        {"the row was rendered as a text line",
         [] { render_line(22, 0, current_buffer->header->next); }, "-- VelmoEdit"},
        {"the buffer changed", [] { current_buffer->flags |= BUFFER_CHANGED; }, "-* VelmoEdit"},
        {"the window moved down", [] { current_window->top_line = current_window->top_line->next->next; },
         "-* VelmoEdit"},
        {"the images were blanked", [] { reset_display_state(); current_buffer->flags &= ~BUFFER_CHANGED; },
         "-- VelmoEdit"},
    };
    // The steps build on each other: the star from the third step is still expected in the fourth
    // and goes only when the fifth clears BUFFER_CHANGED.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        std::string row = drawn();
        EXPECT_EQ(row.substr(0, step.expected_start.size()), step.expected_start);
        EXPECT_NE(row.find("VelmoEdit 1.4.09: main ()"), std::string::npos) << row;
    }
    EXPECT_NE(first.substr(74), drawn().substr(74));  // the position text followed the window
    EXPECT_TRUE(display_state.virtual_screen[22]->flags & ROW_REVERSE_WANTED);
}

TEST_F(ModeLine, ChangedBufferHasStarInColumnOne)
{
    current_buffer->flags |= BUFFER_CHANGED;
    EXPECT_EQ(drawn().substr(0, 3), "-* ");
}

TEST_F(ModeLine, ModesAndFileName)
{
    struct Case {
        const char *name, *file;
        int flags, modes;
        const char *after_version;  // text from column 21 on, before the fill
    } cases[] = {
        {"a.c", "src/a.c", 0, MODE_CMODE | MODE_EXACT, "a.c (Cmode Exact) src/a.c -"},
        {"a.c", "a.c", 0, MODE_CMODE, "a.c (Cmode) -"},  // file name equal to the name is left out
        {"big", "", BUFFER_TRUNCATED, MODE_WRAP, "big (Truncated Wrap) -"},
        {"v", "", 0, MODE_VIEW | MODE_OVER | MODE_MAGIC | MODE_ASAVE, "v (View Over Magic Asave) -"},
        {"x", "", BUFFER_TRUNCATED, MODE_SPELL | MODE_CRYPT, "x (Truncated Spell Crypt) -"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.after_version);
        strcpy(current_buffer->name, c.name);
        strcpy(current_buffer->file_name, c.file);
        // The whole flag word is replaced, so BUFFER_CHANGED is off in each case and the row opens
        // with two dashes.
        current_buffer->flags = c.flags;
        current_buffer->modes = c.modes;
        std::string row = drawn();
        EXPECT_EQ(row.substr(0, 21), "-- VelmoEdit 1.4.09: ");
        // The expected text ends with the first fill character, which proves that nothing else
        // follows: a repeated "a.c" would stand where the dash is.
        EXPECT_EQ(row.substr(21, strlen(c.after_version)), c.after_version);
        EXPECT_EQ(row.substr(73), " Emp --");
    }
}

TEST_F(ModeLine, PositionText)
{
    struct Case {
        int lines, top, dot;  // buffer length, top line and point line (1-based; past the end = header)
        const char *expected;
    } cases[] = {
        {0, 1, 1, " Emp "},   {10, 1, 1, " All "},  {100, 1, 5, " Top "},  {30, 10, 12, " Bot "},
        {200, 51, 60, " 25% "}, {30, 2, 3, "  3% "}, {1000, 999, 999, " Bot "}, {10000, 9951, 9960, " 99% "},
        {100, 2, 101, " Bot "},  // point at the end of the buffer
    };
    // The percentages agree with the lines above the top line divided by the buffer length,
    // rounded down: top 51 of 200 gives 50 * 100 / 200 = 25, and top 2 of 30 gives 100 / 30 = 3.
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines, top " + std::to_string(c.top));
        // The text is replaced first because the window's line pointers set next must point into
        // the new contents.
        set_text(numbered_lines(c.lines));
        current_window->top_line = nth_line(current_buffer, c.top);
        current_window->dot_line = nth_line(current_buffer, c.dot);
        EXPECT_EQ(drawn().substr(73, 5), c.expected);
    }
}

TEST_F(ModeLine, OtherWindowIsPlainBarWithReverseVideo)
{
    Window *lower = add_lower_window(10, current_buffer);
    std::string upper_row = drawn(window_list);
    std::string lower_row = drawn(lower);
    EXPECT_EQ(upper_row.substr(0, 3), "-- ");
    EXPECT_EQ(lower_row.substr(0, 21), "   VelmoEdit 1.4.09: ");
    // Both windows show the same buffer, so this text also ends before column 29, and the 44
    // columns up to the position text are blank fill.
    EXPECT_EQ(lower_row.substr(29, 44), fill(' ', 44));

    display_state.reverse_exists = FALSE;  // without reverse video every mode line uses '-'
    EXPECT_EQ(drawn(lower).substr(0, 3), "-- ");
}

TEST_F(ModeLine, HighByteInFileNameShowsAsItself)
{
    strcpy(current_buffer->file_name, "caf\xE9");
    std::string row = drawn();
    // A hex escape takes in every hex digit that follows it, so the space after E9 is also what
    // ends the escape.
    EXPECT_NE(row.find(") caf\xE9 -"), std::string::npos);
}

TEST_F(ModeLine, TooLongForTheScreenIsCutWithDollar)
{
    // The 63 characters of this name after the 29 columns before it make 92, past the 80
    // available, so the last column has to show the cut.
    strcpy(current_buffer->file_name,
           "/a/very/long/directory/name/that/goes/on/and/on/and/on/file.txt");
    std::string row = drawn();
    EXPECT_EQ(row[79], '$');
    EXPECT_EQ(row.substr(0, 2), "--");
}

TEST_F(ModeLine, ShownInReverseVideoOnTheTerminal)
{
    draw_and_forget();
    EXPECT_EQ(fake.reverse_row(22), fill('R', 80));
    EXPECT_EQ(fake.reverse_row(0), "");
    EXPECT_EQ(fake.row(22).substr(0, 25), "-- VelmoEdit 1.4.09: main");
}

}  // namespace
