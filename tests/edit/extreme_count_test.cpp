// Every counted editing command with the largest and the most negative
// counts, from the start, the middle and the end of a few texts, in VIEW mode
// and out of it: each returns a status and leaves point and mark inside the
// buffer.
#include <climits>
#include <string>

#include "command/commands.hpp"
#include "core/line.hpp"
#include "edit/motion.hpp"
#include "edit_cases.hpp"

using namespace edit_cases;

namespace {

class ExtremeCountTest : public EditTest {};

// Point and mark are on lines of the buffer (or its header), within them.
void expect_positions_valid()
{
    const Window *w = current_window;
    const Line *header = current_buffer->header;
    bool point_found = w->dot_line == header, mark_found = w->mark_line == nullptr || w->mark_line == header;
    for (const Line *l = header->next; l != header; l = l->next) {
        if (l == w->dot_line) point_found = true;
        if (l == w->mark_line) mark_found = true;
    }
    ASSERT_TRUE(point_found);
    ASSERT_TRUE(mark_found);
    EXPECT_GE(w->dot_offset, 0);
    EXPECT_LE(w->dot_offset, w->dot_line->used);
    if (w->mark_line != nullptr) {
        EXPECT_LE(w->mark_offset, w->mark_line->used);
    }
}

TEST_F(ExtremeCountTest, CommandsSurviveExtremeCounts)
{
    const CommandFunction commands[] = {
        forward_character, backward_character, next_line, previous_line, next_paragraph,
        previous_paragraph, next_page, previous_page, goto_line, beginning_of_line, end_of_line,
        beginning_of_file, end_of_file, exchange_point_and_mark, buffer_position, detab_line,
        entab_line, trim_line, transpose_characters, delete_next_character,
        delete_previous_character, delete_blank_lines, kill_to_end_of_line, goto_matching_fence,
        next_word, previous_word, case_word_upper, case_word_lower, case_word_capitalize,
        delete_next_word, delete_previous_word, wrap_word, fill_paragraph, justify_paragraph,
        kill_paragraph, count_words, kill_region, copy_region, case_region_upper,
        case_region_lower, yank, insert_space, handle_tab, set_fill_column,
    };
    const char *texts[] = {"", "|", "a(b)\n\n  c{d|}^\n\tx", "x\n\n^  \t|", "{[(\n)]}$", "word^ word|"};
    for (const char *text : texts) {
        for (bool view : {false, true}) {
            for (int n : {INT_MAX, INT_MIN, INT_MIN + 1}) {
                int i = 0;
                for (CommandFunction command : commands) {
                    SCOPED_TRACE(std::string(text) + " view=" + std::to_string(view) + " n=" +
                                 std::to_string(n) + " command #" + std::to_string(i++));
                    load(text);
                    kill_buffer_clear();
                    if (view) current_buffer->modes |= MODE_VIEW;
                    int status = run(command, TRUE, n);
                    EXPECT_TRUE(status == TRUE || status == FALSE || status == ABORT);
                    expect_positions_valid();
                    current_buffer->modes &= ~MODE_VIEW;
                    soft_tab_size = 0;
                    fill_column = 72;
                }
            }
        }
    }
}

}  // namespace
