// The history of changes: seeded random runs of primitives and editing
// commands undone and redone, the grouping of changes into steps, other
// windows, the changed mark, the bound on the history and large replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "buffers/window.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/loop.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/terminal.hpp"
#include "macro/macro_run.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

int no_typeahead() { return FALSE; }

// Everything undo must bring back: every line, point and the changed mark.
struct State {
    std::vector<std::string> lines;
    int point_line = 0;
    int32_t point_offset = 0;
    bool changed = false;
    bool operator==(const State &) const = default;
};

std::ostream &operator<<(std::ostream &out, const State &s)
{
    out << "{point " << s.point_line << ":" << s.point_offset << (s.changed ? " changed" : "") << ",";
    for (const std::string &l : s.lines) out << " [" << l << "]";
    return out << "}";
}

State state_now()
{
    State s;
    for (const Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next)
        s.lines.emplace_back(l->text, static_cast<size_t>(l->used));
    s.point_line = point_line_number();
    s.point_offset = current_window->dot_offset;
    s.changed = (current_buffer->flags & BUFFER_CHANGED) != 0;
    return s;
}

std::string message_row() { return fake.row(term.last_row); }

class UndoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        command_state.typeahead_probe = no_typeahead;
        search_state.search_pattern[0] = search_state.replace_pattern[0] = '\0';
    }
    void TearDown() override { command_state.typeahead_probe = typeahead; }

    // Runs main-loop passes until the queued keys and any playback are used up.
    static void run_keys(const std::string &bytes)
    {
        fake.queue(bytes);
        for (int guard = 0; guard < 10000 && (!fake.input.empty() || command_state.keyboard_macro_state == MACRO_PLAY);
             ++guard)
            main_loop_pass();
    }
};

// ---- Seeded random runs ------------------------------------------------------------

// A random walk of changes made by the primitives and by editing commands.
class RandomEditor {
public:
    explicit RandomEditor(unsigned seed) : random_(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    std::string some_text()
    {
        static const char pieces[] = "ab cd\tXy z\n";
        std::string text;
        for (int i = pick(8); i > 0; --i) text += pieces[pick(sizeof pieces - 1)];
        return text;
    }

    void move_point()
    {
        long count = 0;
        for (Line *l = current_buffer->header->next; l != current_buffer->header; l = l->next) ++count;
        set_point(1 + pick(static_cast<int>(count) + 1), 0);
        Window *w = current_window;
        if (w->dot_line != current_buffer->header) w->dot_offset = pick(w->dot_line->used + 1);
    }

    // One change (or an attempt at one) at point.
    void change()
    {
        Window *w = current_window;
        Line *line = w->dot_line;
        switch (pick(26)) {
        case 0: insert_chars(pick(3), "aZ \t"[pick(4)]); break;
        case 1: insert_text(some_text().c_str()); break;
        case 2: split_line(); break;
        case 3: delete_chars(pick(12), pick(2)); break;
        case 4: join_lines(); break;
        case 5: overwrite_text(some_text().c_str()); break;
        case 6:
            if (line != current_buffer->header && w->dot_offset < line->used) {
                mark_changed(WINDOW_EDIT);
                change_byte(line, w->dot_offset, static_cast<char>('A' + pick(26)));
            }
            break;
        case 7:
            if (line != current_buffer->header) {
                mark_changed(WINDOW_EDIT);
                cut_line_end(line, w->dot_offset);
            }
            break;
        case 8: kill_to_end_of_line(pick(2), 1 + pick(3)); break;
        case 9: delete_previous_character(FALSE, 1 + pick(4)); break;
        case 10: delete_next_word(FALSE, 1); break;
        case 11: case_word_upper(FALSE, 1 + pick(2)); break;
        case 12: transpose_characters(FALSE, 1); break;
        case 13: trim_line(FALSE, 1 + pick(3)); break;
        case 14: open_line(FALSE, 1 + pick(2)); break;
        case 15: newline(FALSE, 1); break;
        case 16: yank(FALSE, 1 + pick(2)); break;
        case 17: set_mark(FALSE, 1); break;
        case 18: kill_region(FALSE, 1); break;
        case 19: case_region_lower(FALSE, 1); break;
        case 20: detab_line(FALSE, 1); break;
        case 21: entab_line(FALSE, 1); break;
        case 22: delete_blank_lines(FALSE, 1); break;
        case 24:  // replacements along the line, as a replace makes them
            for (int i = 12 + pick(8); i > 0 && w->dot_line != current_buffer->header; --i) {
                Line *at = w->dot_line;
                int32_t n = pick(std::min(3, at->used - w->dot_offset) + 1);
                replace_chars(n, "Qq", pick(3));
                w->dot_offset = std::min(w->dot_line->used, w->dot_offset + pick(3));
            }
            break;
        case 23:
            if (line != current_buffer->header) {
                std::string text = some_text();
                text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
                replace_chars(pick(line->used - w->dot_offset + 1), text.data(), static_cast<int32_t>(text.size()));
            }
            break;
        default: insert_space(FALSE, 1 + pick(2)); break;
        }
    }

    // One command: a few motions and changes, which form one step.
    void command()
    {
        undo_begin_step();
        for (int i = 1 + pick(3); i > 0; --i) {
            if (pick(3) == 0) move_point();
            change();
        }
        undo_end_step();
    }

private:
    std::mt19937 random_;
};

// The states a run went through, step by step, with the one the history is at.
struct Model {
    std::vector<State> after;    // the state after each step (point where it ended)
    std::vector<State> before;   // the text before each step, point where the step began
    size_t at = 0;
    long saved = 0;
    State now_expected(bool undone) const
    {
        State s = undone ? before[at + 1] : after[at];
        s.changed = static_cast<long>(at) != saved;
        return s;
    }
};

class RandomUndoTest : public UndoTest, public ::testing::WithParamInterface<unsigned> {};

// Seeds below 100 run with the usual bound for texts left in the buffer,
// those above with every insertion's text left there.
TEST_P(RandomUndoTest, UndoingAndRedoingRetracesEveryState)
{
    if (GetParam() >= 100) core_state.undo_lazy_insertion_bytes = 1;
    RandomEditor editor(GetParam());
    set_text("one two three\n\tfour five\n\nsix seven eight nine\nten");
    set_point(2, 3);
    Model m;
    m.after.push_back(state_now());
    m.before.push_back(state_now());  // unused: no step leads to the start

    for (int round = 0; round < 150; ++round) {
        // New changes: whatever could have been redone goes.
        for (int i = editor.pick(8); i > 0; --i) {
            size_t steps = undo_count(current_buffer);
            State start = state_now();
            editor.command();
            if (undo_count(current_buffer) != steps + 1) {
                ASSERT_EQ(undo_count(current_buffer), steps);
                ASSERT_EQ(state_now().lines, start.lines) << "a command that made no step changed the text";
                continue;
            }
            ASSERT_EQ(redo_count(current_buffer), 0u);
            m.after.resize(m.at + 1);
            m.before.resize(m.at + 1);
            if (m.saved > static_cast<long>(m.at)) m.saved = -1;
            start.lines = m.after[m.at].lines;
            m.before.push_back(start);
            m.after.push_back(state_now());
            ++m.at;
        }
        if (editor.pick(4) == 0) {  // a save makes this state the unchanged one
            current_buffer->flags &= ~BUFFER_CHANGED;
            undo_mark_saved(current_buffer);
            m.saved = static_cast<long>(m.at);
        }
        for (int i = editor.pick(6); i > 0 && m.at > 0; --i) {
            ASSERT_EQ(undo(FALSE, 1), TRUE);
            --m.at;
            ASSERT_EQ(state_now(), m.now_expected(true)) << "undo in round " << round;
        }
        for (int i = editor.pick(4); i > 0 && m.at + 1 < m.after.size(); --i) {
            ASSERT_EQ(redo(FALSE, 1), TRUE);
            ++m.at;
            ASSERT_EQ(state_now(), m.now_expected(false)) << "redo in round " << round;
        }
    }
    // All the way back, then all the way forward, each in one command.
    if (m.at > 0) {
        ASSERT_EQ(undo(TRUE, static_cast<int>(m.at)), TRUE);
    }
    m.at = 0;
    if (m.after.size() > 1) {
        EXPECT_EQ(state_now(), m.now_expected(true));
    }
    EXPECT_EQ(undo(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(Nothing to undo)");
    size_t total = m.after.size() - 1;
    if (total > 0) {
        ASSERT_EQ(redo(TRUE, static_cast<int>(total)), TRUE);
    }
    m.at = total;
    EXPECT_EQ(state_now(), m.now_expected(false));
    EXPECT_EQ(redo(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(Nothing to redo)");
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomUndoTest, ::testing::Range(1u, 25u));
INSTANTIATE_TEST_SUITE_P(InsertionsLeftInTheBuffer, RandomUndoTest, ::testing::Range(100u, 124u));

// ---- Grouping into steps -----------------------------------------------------------

struct GroupingCase {
    const char *name;
    const char *text;    // the buffer before the keys
    const char *keys;    // typed through the main loop
    const char *typed;   // the text they leave
    std::vector<std::string> after_each_undo;  // the text after one undo more
};

class GroupingTest : public UndoTest, public ::testing::WithParamInterface<GroupingCase> {};

TEST_P(GroupingTest, EachUndoTakesBackOneStep)
{
    const GroupingCase &c = GetParam();
    set_text(c.text);
    run_keys(c.keys);
    EXPECT_EQ(buffer_text(), c.typed);
    for (const std::string &want : c.after_each_undo) {
        run_keys("\x1f");  // ^_
        EXPECT_EQ(buffer_text(), want);
    }
    run_keys("\x1f");
    EXPECT_EQ(message_row(), "(Nothing to undo)");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, GroupingTest,
    ::testing::Values(
        GroupingCase{"CommandWithArgument", "a\nb\nc\nd\ne\nf\ng\nh\ni\nj", "\x15" "8\x0b", "i\nj",
                     {"a\nb\nc\nd\ne\nf\ng\nh\ni\nj"}},
        GroupingCase{"TypingAWordAtATime", "", "one two  three", "one two  three", {"one two", "one", ""}},
        GroupingCase{"LineBreakEndsTyping", "", "ab\rcd", "ab\ncd", {"ab\n", "ab", ""}},
        GroupingCase{"MotionEndsTyping", "", "ab\x02" "cd", "acdb", {"ab", ""}},
        GroupingCase{"DeletionsAreCommands", "abcdef", "\x05\x08\x08\x04", "abcd", {"abcde", "abcdef"}},
        GroupingCase{"KeyboardMacroReplay", "", "\x18(xy\x18)\x18" "E\x15" "3\x18" "E", "xyxyxyxyxy",
                     {"xyxy", "xy", ""}},
        GroupingCase{"ReplaceString", "foo bar\nfoo\nbaz foo", "\x1bRfoo\x1bquux\x1b", "quux bar\nquux\nbaz quux",
                     {"foo bar\nfoo\nbaz foo"}},
        GroupingCase{"QueryReplaceString", "foo bar\nfoo\nbaz foo", "\x1b\x12" "foo\x1bquux\x1byn!",
                     "quux bar\nfoo\nbaz quux", {"foo bar\nfoo\nbaz foo"}},
        GroupingCase{"TabsAndTrims", "a  \nb\t ", "\x15" "2\x18\x14", "a\nb", {"a  \nb\t "}},
        GroupingCase{"RedoneStepIsOneStepAgain", "", "ab cd\x1f\x1f\x1b_", "ab", {""}},
        GroupingCase{"PasteIsOneStep", "", "ab \x1b[200~x y\rz\x1b[201~", "ab x y\nz", {"ab ", "ab", ""}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UndoTest, ARunOfAMacroBufferIsOneStep)
{
    Buffer *macro = find_buffer("*Macro 01*", TRUE, BUFFER_INVISIBLE);
    ASSERT_NE(macro, nullptr);
    Window *w = current_window;
    Buffer *shown = current_buffer;
    // Fill the macro buffer through the primitives while it is current.
    current_buffer = macro;
    w->buffer = macro;
    w->dot_line = macro->header;
    w->dot_offset = 0;
    insert_text("insert-string \"ab\"\nnewline\ninsert-string \"cd\"");
    current_buffer = shown;
    w->buffer = shown;
    w->dot_line = shown->header;
    w->dot_offset = 0;
    ASSERT_EQ(run_buffer(macro), TRUE);
    EXPECT_EQ(buffer_text(), "ab\ncd");
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(undo(FALSE, 1), FALSE);
}

TEST_F(UndoTest, UndoWorksFromACommandLine)
{
    set_text("alpha");
    set_point(1, 5);
    run_keys(" beta");
    run_keys("\x1bXundo\r");
    EXPECT_EQ(buffer_text(), "alpha");
    run_keys("\x1bXredo\r");
    EXPECT_EQ(buffer_text(), "alpha beta");
}

TEST_F(UndoTest, ACountUndoesThatManyStepsAndANegativeOneRedoes)
{
    run_keys("a b c d");
    run_keys("\x15" "3\x1f");
    EXPECT_EQ(buffer_text(), "a");
    run_keys("\x1b-2\x1f");  // M-- 2 ^_: redo two
    EXPECT_EQ(buffer_text(), "a b c");
    run_keys("\x18u");  // ^XU
    EXPECT_EQ(buffer_text(), "a b");
    run_keys("\x15" "5\x1f");
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(message_row(), "(Nothing to undo)");
}

// ---- Point, windows and the changed mark -------------------------------------------

TEST_F(UndoTest, PointReturnsWhereTheChangeWasAndOtherWindowsKeepTheirPlaces)
{
    set_text("first line\nsecond line\nthird line\nfourth line");
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    Window *top = window_list;
    Window *bottom = top->next;
    ASSERT_NE(bottom, nullptr);
    // The other window looks at "fourth" on the last line.
    bottom->dot_line = nth_line(current_buffer, 4);
    bottom->dot_offset = 0;
    set_point(2, 7);  // before "line" of "second line"
    run_keys("\x0b\x0b\x0b");  // kill "line", the line end, then "third line"
    EXPECT_EQ(buffer_text(), "first line\nsecond \nfourth line");
    set_point(1, 0);
    run_keys("\x1f\x1f\x1f");
    EXPECT_EQ(buffer_text(), "first line\nsecond line\nthird line\nfourth line");
    EXPECT_EQ(point_line_number(), 2);
    EXPECT_EQ(current_window->dot_offset, 7);
    EXPECT_EQ(bottom->dot_line, nth_line(current_buffer, 4));
    EXPECT_EQ(bottom->dot_offset, 0);
    // Undo in the other window: its own point goes to the change.
    next_window(FALSE, 1);
    ASSERT_EQ(current_window, bottom);
    run_keys("\x1b_");
    EXPECT_EQ(buffer_text(), "first line\nsecond \nthird line\nfourth line");
    EXPECT_EQ(bottom->dot_line, nth_line(current_buffer, 2));
    EXPECT_EQ(top->dot_line, nth_line(current_buffer, 2));
}

TEST_F(UndoTest, TheChangedMarkFollowsTheSavedState)
{
    set_text("text");
    set_point(1, 4);
    run_keys("x");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
    run_keys("\x1f");
    EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);
    EXPECT_TRUE(current_window->flags & WINDOW_MODE);
    run_keys("\x1b_");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
    // Marked unchanged after a second word: that is the state undo comes back to.
    run_keys(" y\x1b~ z");
    run_keys("\x1f");
    EXPECT_EQ(buffer_text(), "textx y");
    EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);
    run_keys("\x1f");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
    run_keys("\x1f");
    EXPECT_EQ(buffer_text(), "text");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);
}

TEST_F(UndoTest, ANewChangeAfterUndoDropsTheRedoableSteps)
{
    run_keys("one two");
    run_keys("\x1f");
    EXPECT_EQ(redo_count(current_buffer), 1u);
    run_keys("\rthree");
    EXPECT_EQ(redo_count(current_buffer), 0u);
    run_keys("\x1b_");
    EXPECT_EQ(message_row(), "(Nothing to redo)");
    EXPECT_EQ(buffer_text(), "one\nthree");
}

TEST_F(UndoTest, EachBufferHasItsOwnHistoryAndClearingStartsItAfresh)
{
    run_keys("main text");
    Buffer *main = current_buffer;
    Buffer *other = find_buffer("other", TRUE, 0);
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(switch_buffer(other), TRUE);
    run_keys("\x1f");
    EXPECT_EQ(message_row(), "(Nothing to undo)");
    run_keys("other");
    ASSERT_EQ(switch_buffer(main), TRUE);
    run_keys("\x1f");
    EXPECT_EQ(buffer_text(), "main");
    EXPECT_EQ(buffer_text(other), "other");
    main->flags &= ~BUFFER_CHANGED;  // no question from the clearing
    ASSERT_EQ(clear_buffer(main), TRUE);
    EXPECT_EQ(undo_count(main), 0u);
    EXPECT_EQ(redo_count(main), 0u);
    EXPECT_EQ(undo_history_bytes(main), 0u);
}

TEST_F(UndoTest, ViewModeRefusesUndoAndRedo)
{
    run_keys("abc");
    current_buffer->modes |= MODE_VIEW;
    EXPECT_EQ(undo(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(Key illegal in VIEW mode)");
    EXPECT_EQ(redo(FALSE, 1), FALSE);
    EXPECT_EQ(buffer_text(), "abc");
}

// ---- The bound and large changes ---------------------------------------------------

TEST_F(UndoTest, OldestStepsGoAboveTheBoundAndUndoSaysWhereItStops)
{
    const std::string block(4 << 20, 'q');  // 4 MiB per step
    const int steps = 20;
    std::string text;
    for (int i = 0; i < steps; ++i) text += block + "\n";
    set_text(text + "end");
    current_buffer->flags &= ~BUFFER_CHANGED;
    undo_mark_saved(current_buffer);
    // A deletion holds what it removed: each line with its line end is a step.
    for (int i = 0; i < steps; ++i) {
        set_point(1, 0);
        ASSERT_EQ(delete_chars(static_cast<int32_t>(block.size()) + 1, FALSE), TRUE);
    }
    EXPECT_EQ(buffer_text(), "end");
    EXPECT_LE(undo_history_bytes(current_buffer), UNDO_LIMIT_BYTES + block.size());
    size_t kept = undo_count(current_buffer);
    EXPECT_LT(kept, static_cast<size_t>(steps));
    // Dropping goes an eighth below the bound, so that it comes seldom.
    EXPECT_GE(kept, (UNDO_LIMIT_BYTES - UNDO_LIMIT_BYTES / 8) / block.size() - 1);
    EXPECT_EQ(undo(TRUE, static_cast<int>(kept)), TRUE);
    EXPECT_EQ(undo(FALSE, 1), FALSE);
    EXPECT_EQ(message_row(), "(No further undo information)");
    EXPECT_TRUE(current_buffer->flags & BUFFER_CHANGED);  // the unchanged state was dropped
    EXPECT_EQ(buffer_text().size(), kept * (block.size() + 1) + 3);
    EXPECT_EQ(redo(TRUE, static_cast<int>(kept)), TRUE);
    EXPECT_EQ(buffer_text(), "end");
}

// A large text, many lines of it, each starting with its number.
std::string large_text(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) text += std::to_string(i) + " lorem ipsum dolor sit amet consectetur\n";
    return text;
}

struct LargeKillCase {
    const char *name;
    const char *before, *after;  // around the large text
};

class LargeKillTest : public UndoTest, public ::testing::WithParamInterface<LargeKillCase> {};

// A large region killed and yanked back: the yank's history holds none of
// the text it put in, the kill's holds what it took once; both are undone
// and redone, and undone again, to the same texts.
TEST_P(LargeKillTest, KillAndYankAreUndoneAndRedoneWithoutHoldingTheYankedText)
{
    const LargeKillCase &c = GetParam();
    const std::string big = large_text(20000);
    const std::string whole = std::string(c.before) + big + c.after;
    set_text(whole);
    set_point(1, static_cast<int32_t>(strlen(c.before)));
    undo_begin_step();
    ASSERT_EQ(set_mark(FALSE, 1), TRUE);
    set_point(20001, 0);
    undo_end_step();
    // Point at the start of the line after the text: the region is all of it
    // but for what stood before it on the first line.
    std::string rest = std::string(c.before) + c.after;
    undo_begin_step();
    ASSERT_EQ(kill_region(FALSE, 1), TRUE);
    undo_end_step();
    ASSERT_EQ(buffer_text(), rest);
    size_t after_kill = undo_history_bytes(current_buffer);
    EXPECT_GE(after_kill, big.size());
    EXPECT_LE(after_kill, big.size() + 4096);
    undo_begin_step();
    ASSERT_EQ(yank(FALSE, 2), TRUE);  // twice: the text follows itself
    undo_end_step();
    const std::string yanked = std::string(c.before) + big + big + c.after;
    ASSERT_EQ(buffer_text(), yanked);
    EXPECT_LE(undo_history_bytes(current_buffer), after_kill + 4096);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), rest);
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), whole);
        ASSERT_EQ(redo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), rest);
        ASSERT_EQ(redo(FALSE, 1), TRUE);
        EXPECT_EQ(buffer_text(), yanked);
    }
    // Undone once, the yank holds its text for redo, and the history counts it.
    EXPECT_GE(undo_history_bytes(current_buffer), after_kill + 2 * big.size());
}

INSTANTIATE_TEST_SUITE_P(Places, LargeKillTest,
                         ::testing::Values(LargeKillCase{"AlongWholeLines", "", "tail"},
                                           LargeKillCase{"WithinLines", "head ", "tail"},
                                           LargeKillCase{"AtTheEnd", "head ", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The text of `lines` lines, every `every`th holding the word `word`.
std::string many_lines(int lines, int every, const std::string &word)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "alpha bravo charlie ";
        text += i % every == 0 ? word : std::string("delta");
        text += " echo foxtrot\n";
    }
    text.pop_back();
    return text;
}

struct LargeReplaceCase {
    const char *name;
    std::string text;
    int replaced;
};

class LargeReplaceTest : public UndoTest, public ::testing::WithParamInterface<LargeReplaceCase> {};

TEST_P(LargeReplaceTest, IsUndoneInOneStepFromACompactHistory)
{
    const LargeReplaceCase &c = GetParam();
    set_text(c.text);
    fake.queue("zulu\x1bquux\x1b");
    ASSERT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(message_row(), std::to_string(c.replaced) + " substitutions");
    EXPECT_EQ(undo_count(current_buffer), 1u);
    // Each replacement changed 8 bytes: 4 removed, 4 put in.
    EXPECT_LE(undo_history_bytes(current_buffer), 2u * 8u * static_cast<size_t>(c.replaced));
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), c.text);
    EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);
    ASSERT_EQ(redo(FALSE, 1), TRUE);
    std::string replaced = c.text;
    for (size_t at = 0; (at = replaced.find("zulu", at)) != std::string::npos;) replaced.replace(at, 4, "quux");
    EXPECT_EQ(buffer_text(), replaced);
}

std::string one_long_line(int words)
{
    std::string text;
    for (int i = 0; i < words; ++i) text += i % 2 ? "zulu " : "kilo ";
    return text;
}

TEST_F(UndoTest, ALongLineOfReplacementsKeepsTheOtherWindowsPlaces)
{
    set_text(one_long_line(400) + "\nnext");
    ASSERT_EQ(split_current_window(FALSE, 1), TRUE);
    Window *other = current_window == window_list ? window_list->next : window_list;
    const int32_t at = 5 * 301;  // the start of word 301; 150 "zulu" lie before it
    other->dot_line = nth_line(current_buffer, 1);
    other->dot_offset = at;
    other->mark_line = nth_line(current_buffer, 1);
    other->mark_offset = at + 7;  // inside word 302, a "kilo"
    set_point(1, 0);
    fake.queue("zulu\x1bqu\x1b");
    ASSERT_EQ(replace_string(FALSE, 1), TRUE);
    EXPECT_EQ(other->dot_offset, at - 2 * 150);
    EXPECT_EQ(other->mark_offset, at - 2 * 150 + 5);  // with the text after the replaced words
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), one_long_line(400) + "\nnext");
    EXPECT_EQ(other->dot_line, nth_line(current_buffer, 1));
    EXPECT_EQ(other->dot_offset, at);
    EXPECT_EQ(other->mark_offset, at + 7);
    ASSERT_EQ(redo(FALSE, 1), TRUE);
    EXPECT_EQ(other->dot_offset, at - 2 * 150);
    EXPECT_EQ(other->mark_offset, at - 2 * 150 + 5);
}

// ---- Replaces whose matches do not all look alike ----------------------------------

// A text of matches among words with no "z", and the same text with every
// match replaced, built side by side.
struct ReplaceShape {
    std::string text, replaced;
};

// Lines far apart and near, matches near the start and far along them.
ReplaceShape scattered(const std::vector<std::string> &forms, const std::string &replacement, unsigned seed)
{
    std::mt19937 random(seed);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    ReplaceShape s;
    for (int line = 0; line < 3000; ++line) {
        const bool far = pick(10) == 0;
        std::string head(far ? 200 + pick(300) : pick(12), 'a');
        if (line % (far ? 150 : 1 + pick(4)) != 0) {
            s.text += head + "\n";
            s.replaced += head + "\n";
            continue;
        }
        const std::string &match = forms[pick(static_cast<int>(forms.size()))];
        s.text += head + " " + match + " b " + match + "\n";
        s.replaced += head + " " + replacement + " b " + replacement + "\n";
    }
    return s;
}

// One line of many matches between lines of one.
ReplaceShape one_crowded_line(const std::string &replacement)
{
    ReplaceShape s;
    for (int line = 0; line < 5; ++line) {
        s.text += "head zulu tail\n";
        s.replaced += "head " + replacement + " tail\n";
    }
    for (int i = 0; i < 3000; ++i) {
        s.text += i % 3 ? "zulu " : "ab zulu ";
        s.replaced += (i % 3 ? "" : "ab ") + replacement + " ";
    }
    s.text += "\nzulu";
    s.replaced += "\n" + replacement;
    return s;
}

struct MixedReplaceCase {
    const char *name;
    int modes;  // of the buffer: MAGIC, EXACT
    const char *keys;  // pattern and replacement
    ReplaceShape shape;
};

class MixedReplaceTest : public UndoTest, public ::testing::WithParamInterface<MixedReplaceCase> {};

TEST_P(MixedReplaceTest, OneUndoGivesBackTheTextByteForByteAndRedoTheReplacedOne)
{
    const MixedReplaceCase &c = GetParam();
    set_text(c.shape.text);
    current_buffer->modes = (current_buffer->modes & ~(MODE_MAGIC | MODE_EXACT)) | c.modes;
    fake.queue(c.keys);
    ASSERT_EQ(replace_string(FALSE, 1), TRUE);
    ASSERT_EQ(buffer_text(), c.shape.replaced);
    EXPECT_EQ(undo_count(current_buffer), 1u);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(undo(FALSE, 1), TRUE);
        ASSERT_EQ(buffer_text(), c.shape.text);
        EXPECT_FALSE(current_buffer->flags & BUFFER_CHANGED);
        ASSERT_EQ(redo(FALSE, 1), TRUE);
        ASSERT_EQ(buffer_text(), c.shape.replaced);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MixedReplaceTest,
    ::testing::Values(
        MixedReplaceCase{"MatchesOfDifferingLengths", MODE_MAGIC | MODE_EXACT, "zu*lu\x1bQ\x1b",
                         scattered({"zlu", "zulu", "zuuuuulu"}, "Q", 1)},
        MixedReplaceCase{"CaseVariantsOfOneWord", 0, "zulu\x1bquux\x1b",
                         scattered({"zulu", "ZULU", "Zulu", "zulu", "zulu"}, "quux", 2)},
        MixedReplaceCase{"RepeatsFarApartAndFarAlong", MODE_EXACT, "zulu\x1bquux\x1b",
                         scattered({"zulu"}, "quux", 3)},
        MixedReplaceCase{"ReplacedByNothing", MODE_EXACT, "zulu\x1b\x1b", scattered({"zulu"}, "", 4)},
        MixedReplaceCase{"ACrowdedLineThatGrows", MODE_EXACT, "zulu\x1bquintuple\x1b",
                         one_crowded_line("quintuple")},
        MixedReplaceCase{"ACrowdedLineThatShrinks", MODE_EXACT, "zulu\x1bq\x1b", one_crowded_line("q")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(UndoTest, ARepeatedReplaceAndTheEditAfterItInOneStepAreUndoneTogether)
{
    const ReplaceShape shape = scattered({"zulu"}, "quux", 5);
    set_text(shape.text);
    current_buffer->modes |= MODE_EXACT;
    {
        UndoStepScope step;
        fake.queue("zulu\x1bquux\x1b");
        ASSERT_EQ(replace_string(FALSE, 1), TRUE);
        set_point(1, 0);
        ASSERT_EQ(insert_text("zulu "), TRUE);
    }
    ASSERT_EQ(buffer_text(), "zulu " + shape.replaced);
    ASSERT_EQ(undo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), shape.text);
    ASSERT_EQ(redo(FALSE, 1), TRUE);
    EXPECT_EQ(buffer_text(), "zulu " + shape.replaced);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LargeReplaceTest,
                         ::testing::Values(LargeReplaceCase{"ManyLines", many_lines(40000, 2, "zulu"), 20000},
                                           LargeReplaceCase{"OneLongLine", one_long_line(10000), 5000}),
                         [](const auto &info) { return std::string(info.param.name); });

}  // namespace
