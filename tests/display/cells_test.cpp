// Screen cells under a UTF-8 locale and the 8-bit controls in either one:
// what a row holds after rendering, and what the physical update sends.
#include <gtest/gtest.h>

#include <string>

#include "core/chars.hpp"
#include "core/line.hpp"
#include "display/display_helpers.hpp"
#include "display/display_state.hpp"
#include "display/message.hpp"

namespace {

const std::string E_ACUTE = "\xC3\xA9";
const std::string HAN = "\xE4\xB8\xAD";
const std::string WEN = "\xE6\x96\x87";

class Cells : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }
    void TearDown() override { set_utf8_text(false); }
};

// The widths of the first n cells of virtual row 0, as digits.
std::string widths(int n)
{
    std::string out;
    for (int c = 0; c < n; ++c) out += static_cast<char>('0' + display_state.virtual_screen[0]->cells[c].width);
    return out;
}

TEST_F(Cells, RenderedRowsHoldWholeCharacters)
{
    struct Case {
        bool utf8;
        std::string text, shown, widths;
    } cases[] = {
        {true, "a" + E_ACUTE + "b", "a" + E_ACUTE + "b", "111"},
        {true, HAN + "x", HAN + "x", "201"},
        {true, "e\xCC\x81" "x", "e\xCC\x81" "x", "11"},
        {true, "\xC3(", "<C3>(", "11111"},
        {true, "\xC2\x9B" "2J", "\\x9B2J", "111111"},
        {false, "\x9B" "2J", "\\x9B2J", "111111"},
        {false, E_ACUTE, E_ACUTE, "11"},  // two bytes, two characters
        {true, "\t" + HAN, "        " + HAN, "1111111120"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        set_utf8_text(c.utf8);
        set_text(c.text);
        render_line(0, 0, current_buffer->header->next);
        EXPECT_EQ(virtual_text(0).substr(0, c.shown.size()), c.shown);
        EXPECT_EQ(widths(static_cast<int>(c.widths.size())), c.widths);
        EXPECT_EQ(display_column(current_buffer->header->next, static_cast<int32_t>(c.text.size())),
                  static_cast<int>(c.widths.size()));
    }
}

TEST_F(Cells, InvalidBytesAreMarkedForReverseVideoWhereTheTerminalHasIt)
{
    set_utf8_text(true);
    set_text("\xFFz");
    for (int has_reverse : {TRUE, FALSE}) {
        display_state.reverse_exists = has_reverse;
        render_line(0, 0, current_buffer->header->next);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(display_state.virtual_screen[0]->cells[c].attributes != 0, has_reverse == TRUE);
        EXPECT_EQ(display_state.virtual_screen[0]->cells[4].attributes, 0);
    }
    display_state.reverse_exists = TRUE;
}

// Puts `before` on the physical row 0 and `after` on the virtual one, both
// rendered as text, and sends the difference.
std::string sent_for(const std::string &before, const std::string &after)
{
    set_text(before);
    render_line(0, 0, current_buffer->header->next);
    memcpy(display_state.physical_screen[0]->cells, display_state.virtual_screen[0]->cells,
           sizeof(Cell) * static_cast<size_t>(term.columns));
    set_text(after);
    render_line(0, 0, current_buffer->header->next);
    display_state.virtual_screen[0]->flags |= ROW_CHANGED;
    fake.clear_log();
    update_row(0);
    return fake.output;
}

TEST_F(Cells, ThePhysicalUpdateSendsWholeCharacters)
{
    set_utf8_text(true);
    struct Case {
        std::string before, after, sent;
    } cases[] = {
        // Typing inside a line moves the rest along, character by character.
        {"ab" + HAN + "cd", "abx" + HAN + "cd", "x" + HAN + "cd"},
        // Only the right half differs: the whole character goes.
        {"a" + HAN + "b", "a" + WEN + "b", WEN},
        // A narrow character where a wide one was, and the other way.
        {"a" + HAN + "b", "a" + E_ACUTE + "xb", E_ACUTE + "x"},
        {"a" + E_ACUTE + "xb", "a" + HAN + "b", HAN},
        // A combining mark added to its base: the base goes with it.
        {"abc", "a" "b\xCC\x81" "c", "b\xCC\x81"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.after);
        EXPECT_EQ(sent_for(c.before, c.after), c.sent);
        EXPECT_EQ(physical_text(0), virtual_text(0));
    }
}

TEST_F(Cells, ARowWithAnInvalidByteSendsItsFormInReverseVideo)
{
    set_utf8_text(true);
    display_state.reverse_exists = TRUE;
    EXPECT_EQ(sent_for("ab", "a\xC3" "b"), "<C3>b");
    size_t on = fake.ops.find("reverse_on");
    size_t off = fake.ops.find("reverse_off", on);
    EXPECT_NE(on, std::string::npos) << fake.ops;
    EXPECT_NE(off, std::string::npos) << fake.ops;
}

TEST_F(Cells, AModeLineShowsAUtf8NameByCharacter)
{
    set_utf8_text(true);
    strcpy(current_buffer->name, ("caf" + E_ACUTE + HAN).c_str());
    current_window->flags |= WINDOW_MODE;
    update(FALSE);
    std::string row = virtual_text(term.last_row - 1);
    EXPECT_EQ(row.find("VelmoEdit 1.4.09: caf" + E_ACUTE + HAN + " () -"), 3u) << row;
    // Five characters in six columns: the position text keeps its place.
    EXPECT_EQ(row.substr(row.size() - 7), " Emp --");
}

TEST_F(Cells, RowsGrowWithTheScreen)
{
    for (auto [rows, cols] : {std::pair{24, 80}, {60, 300}, {30, 120}, {100, 1000}, {24, 80}}) {
        SCOPED_TRACE(cols);
        fresh_editor(rows, cols);
        set_text(std::string(static_cast<size_t>(cols), 'x'));
        render_line(rows - 3, 0, current_buffer->header->next);
        EXPECT_EQ(virtual_text(rows - 3), std::string(static_cast<size_t>(cols), 'x'));
        EXPECT_GE(display_state.physical_screen[rows - 3]->capacity, cols);
        update(TRUE);
        EXPECT_EQ(physical_text(0), std::string(static_cast<size_t>(cols), 'x'));
    }
}

TEST_F(Cells, MessagesShowWholeCharactersAndVisibleControls)
{
    struct Case {
        bool utf8;
        std::string text, sent;
        int column;
    } cases[] = {
        {false, "a\x9B" "b", "a\\x9Bb", 6},
        {false, "a\x85\x01", "a\\x85^A", 7},
        {false, "caf\xE9", "caf\xE9", 4},
        {true, "a\xC2\x9B" "b", "a\\x9Bb", 6},
        {true, "a\x9B" "b", "a<9B>b", 6},
        {true, "caf" + E_ACUTE, "caf" + E_ACUTE, 4},
        {true, HAN + "x", HAN + "x", 3},
        // The last column stays empty: a wide character that would reach it
        // is left out whole.
        {true, std::string(78, '-') + HAN, std::string(78, '-'), 78},
        {true, std::string(77, '-') + HAN, std::string(77, '-') + HAN, 79},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        set_utf8_text(c.utf8);
        fake.clear_log();
        message_write("%s", c.text.c_str());
        EXPECT_EQ(fake.output, c.sent);
        EXPECT_EQ(display_state.physical_column, c.column);
    }
}

// Editing a line of two-byte characters through the whole update: only the
// cells that changed go out, as on an ASCII line.
TEST_F(Cells, EditingAUtf8LineSendsOnlyTheChangedCells)
{
    set_utf8_text(true);
    std::string line;
    for (int i = 0; i < 30; ++i) line += E_ACUTE;
    auto repeat = [](const std::string &s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    struct Case {
        const char *name;
        int offset;      // bytes into the line
        int replaced;    // bytes replaced there
        std::string by;  // with these
        std::string sent;
    } cases[] = {
        {"type at the end", 60, 0, "x", "x"},
        {"type a two-byte character at the end", 60, 0, E_ACUTE, E_ACUTE},
        {"overwrite one in the middle", 30, 2, "x", "x"},
        {"overwrite with another two-byte character", 30, 2, "\xC3\xA8", "\xC3\xA8"},
        {"type in the middle: the rest moves along", 30, 0, "x", "x" + repeat(E_ACUTE, 15)},
        {"delete the last", 58, 2, "", " "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        set_text(line + "\nnext");
        current_buffer->flags |= BUFFER_CHANGED;
        draw_and_forget();
        set_point(1, c.offset);
        ASSERT_EQ(replace_chars(c.replaced, c.by.data(), static_cast<int32_t>(c.by.size())), TRUE);
        update(FALSE);
        EXPECT_EQ(fake.output, c.sent);
        EXPECT_EQ(fake.rows_written(), 1);
        std::string now = line.substr(0, static_cast<size_t>(c.offset)) + c.by +
                          line.substr(static_cast<size_t>(c.offset + c.replaced));
        EXPECT_EQ(virtual_text(0).substr(0, now.size()), now);
        EXPECT_EQ(physical_text(0), virtual_text(0));
    }
}

}  // namespace
