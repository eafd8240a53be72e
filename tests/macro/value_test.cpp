// Values: conversions, expressions, editor and user variables, and set.
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "core/kill_buffer.hpp"
#include "display/display_state.hpp"
#include "display/screen.hpp"
#include "macro/editor_variables.hpp"
#include "macro/macro_fixture.hpp"
#include "macro/macro_state.hpp"
#include "search/search_state.hpp"

namespace {

// Pairs a macro text with the text it should evaluate to. Tables whose result is an int or a token
// kind declare their own local struct instead.
struct Case {
    const char *input;
    const char *expected;
};

// The rows fix which spellings count as numbers. Leading blanks are skipped, but one trailing
// byte, even a blank, turns the whole text into 0. A minus may be followed by a plus ("-+5" is
// -5), while "+-5" is 0. One past the largest int wraps to the smallest, so 2147483648 reads as
// -2147483648.
TEST(MacroConvert, AtoiReadsSignedDecimalOrNothing)
{
    const struct {
        const char *text;
        int value;
    } cases[] = {
        {"42", 42},   {"  \t42", 42}, {"-17", -17},           {"+3", 3},   {"-+5", -5},
        {"12abc", 0}, {"42 ", 0},     {"", 0},                {"-", 0},    {"ERROR", 0},
        {"2147483647", 2147483647},   {"2147483648", -2147483647 - 1}, {"+-5", 0},
    };
    for (const auto &c : cases) {
        // Rows share one EXPECT line, so the trace is what tells a reader which input failed.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(velmo::atoi(c.text), c.value);
    }
}

TEST(MacroConvert, NumbersAndTruthRoundTrip)
{
    EXPECT_STREQ(int_to_value(0), "0");
    EXPECT_STREQ(int_to_value(-305), "-305");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // It is also the one value whose negation overflows, so a conversion that simply flips the
    // sign first would break here.
    EXPECT_STREQ(int_to_value(-2147483647 - 1), "-2147483648");
    EXPECT_STREQ(bool_to_value(7), "TRUE");
    EXPECT_STREQ(bool_to_value(0), "FALSE");
    // Text counts as true when it starts with T ("Tom") or reads as a nonzero number ("7", "-1").
    // ERROR and the empty text do neither, so a failed expression used as a condition is false.
    const Case truths[] = {{"Tom", "TRUE"}, {"FALSE", "FALSE"}, {"F", "FALSE"}, {"0", "FALSE"},
                           {"7", "TRUE"},   {"-1", "TRUE"},     {"ERROR", "FALSE"}, {"", "FALSE"}};
    for (const Case &c : truths) {
        SCOPED_TRACE(c.input);
        EXPECT_STREQ(bool_to_value(value_to_bool(c.input)), c.expected);
    }
}

// Only the first byte decides the kind. A number must start with a digit, so "-3" is classed as
// TOKEN_COMMAND. Such a word evaluates to its own text, which is why negative arguments like the
// one in "&tim -4 5" still work.
TEST(MacroConvert, TokenKindsByFirstByte)
{
    const struct {
        const char *token;
        int kind;
    } cases[] = {{"", TOKEN_EMPTY},      {"@p", TOKEN_ARGUMENT}, {"#b", TOKEN_BUFFER},
                 {"%v", TOKEN_USER_VARIABLE}, {"$v", TOKEN_ENVIRONMENT}, {"&f", TOKEN_FUNCTION},
                 {"!if", TOKEN_DIRECTIVE}, {"*l", TOKEN_LABEL}, {"9", TOKEN_NUMBER},
                 {"\"s", TOKEN_STRING},  {"-3", TOKEN_COMMAND}, {"word", TOKEN_COMMAND}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(token_kind(c.token), c.kind);
    }
}

using ExpressionTest = MacroTest;

TEST_F(ExpressionTest, ExpressionTable)
{
    // The $lwidth and $curchar rows below depend on this text: the first line "ab" is 2 wide, and
    // 97 is the code of its 'a'.
    set_text("ab\n\nxyz");
    // Arguments are texts converted on demand: "12x" is no number, so "&equ 12x 0" is TRUE, and
    // the missing operand of "&add 1" counts as 0. &ADDITION works like &add, so neither case nor
    // the extra letters matter. Positions from &sin start at 1, with 0 for not found. &xla maps
    // bytes pairwise, l to 0 and o to 1, giving he001. &chr keeps the low byte: 321 - 256 = 65,
    // "A". Division truncates toward zero, so -7 / 2 is -3.
    const Case cases[] = {
        {"&add 2 3", "5"},          {"&ADDITION 2 3", "5"},      {"&sub 1 2", "-1"},
        {"&cat ab cd", "abcd"},     {"&lef abc 2", "ab"},        {"&rig abc 2", "bc"},
        {"&mid abcdef 2 3", "bcd"}, {"&tru 42", "TRUE"},         {"&tru 41", "FALSE"},
        {"&equ 12x 0", "TRUE"},     {"&not TRUE", "FALSE"},      {"&not 0", "TRUE"},
        {"&not Tuesday", "FALSE"},  {"&sin hello LL", "3"},      {"&xla hello lo 01", "he001"},
        {"&asc a", "97"},           {"&chr 65", "A"},            {"&add &add 1 2 3", "6"},
        {"&tim -4 5", "-20"},       {"&div -7 2", "-3"},         {"&mod -7 2", "-1"},
        {"&neg 5", "-5"},           {"&add 2147483647 1", "-2147483648"},
        {"&seq abc abc", "TRUE"},   {"&sle abc abd", "TRUE"},    {"&sgr abc abd", "FALSE"},
        {"&and TRUE 0", "FALSE"},   {"&or 0 T", "TRUE"},         {"&cat &or TRUE FALSE x", "TRUEx"},
        {"&len hello", "5"},        {"&upp aBc1", "ABC1"},       {"&low aBc1", "abc1"},
        {"&abs -5", "5"},           {"&ban 12 10", "8"},         {"&bor 12 10", "14"},
        {"&bxo 12 10", "6"},        {"&bno 0", "-1"},            {"&chr 0", ""},
        {"&chr 321", "A"},          {"&sin abc \"\"", "1"},      {"&sin abc zz", "0"},
        {"&les 1 2", "TRUE"},       {"&gre 1 2", "FALSE"},       {"&foo 1 2", "ERROR"},
        {"&add 1", "1"},            {"\"quoted text\"", "quoted text"},
        {"12", "12"},               {"word", "word"},            {"!if", "ERROR"},
        {"*label", "ERROR"},        {"%y", "ERROR"},             {"", ""},
        {"$version", "1.4.09"},     {"$progname", "VelmoEdit"},  {"$lwidth", "2"},
        {"$curchar", "97"},         {"$ram", "0"},               {"$nosuchvariable", "ERROR"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(value_of(c.input), c.expected);
    }
}

TEST_F(ExpressionTest, CallsNestedWithoutEndStopInsteadOfExhaustingTheStack)
{
    // Builds depth calls of &neg around a single 7. Evaluation has to recurse once per call, so
    // depth is also the nesting level.
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "&neg ";
        return text + "7";
    };
    // 501 is odd, so the sign ends up flipped. A depth limit that cut in at or below this level
    // would give 0 instead of -7.
    EXPECT_EQ(value_of(nested(501)), "-7");
    // The innermost call that is too deep reads as ERROR, which the calls
    // around it take as 0.
    EXPECT_EQ(value_of(nested(50000)), "0");
    EXPECT_EQ(value_of("&add 2 3"), "5");  // the depth is back to zero after it
}

TEST_F(ExpressionTest, SinFollowsTheExactMode)
{
    // The same search for LL gave 3 in the expression table, where this mode bit was not set. With
    // it, only the lower-case pattern matches.
    current_buffer->modes |= MODE_EXACT;
    EXPECT_EQ(value_of("&sin hello LL"), "0");
    EXPECT_EQ(value_of("&sin hello ll"), "3");
}

TEST_F(ExpressionTest, ZeroDivisorsAndZeroRangeGiveError)
{
    EXPECT_EQ(value_of("&div 7 0"), "ERROR");
    EXPECT_EQ(value_of("&mod 7 0"), "ERROR");
    EXPECT_EQ(value_of("&rnd 0"), "ERROR");
    // The true quotient, 2147483648, does not fit an int, and the plain C++ division is undefined
    // and traps on common processors. The evaluator has to treat a divisor of -1 apart; the
    // expected results are the wrapped quotient and a remainder of 0.
    EXPECT_EQ(value_of("&div -2147483648 -1"), "-2147483648");
    EXPECT_EQ(value_of("&mod -2147483648 -1"), "0");
}

TEST_F(ExpressionTest, PositionsAreClampedToTheString)
{
    // Lengths below zero count as 0 and lengths past the end stop at the end. A &mid start below 1
    // is raised to 1 without shortening the length, so "&mid abc 0 2" is "ab", and a start past
    // the last byte gives nothing. The rows with extreme ints catch code that adds start and
    // length, or negates a length, before clamping.
    const Case cases[] = {
        {"&rig abc 10", "abc"}, {"&rig abc 0", ""},   {"&rig abc -2", ""},  {"&lef abc 10", "abc"},
        {"&lef abc -1", ""},    {"&mid abc 0 2", "ab"}, {"&mid abc -5 9", "abc"}, {"&mid abc 3 9", "c"},
        {"&mid abc 4 1", ""},   {"&mid abc 9 1", ""}, {"&mid abc 2 0", ""},
        {"&rig abc -2147483648", ""}, {"&rig abc 2147483647", "abc"}, {"&lef abc -2147483648", ""},
        {"&mid abc -2147483648 2147483647", "abc"}, {"&mid abc 2147483647 2147483647", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(value_of(c.input), c.expected);
    }
}

TEST_F(ExpressionTest, RandomNumbersFollowTheSeed)
{
    // The result is the new seed modulo the range, plus 1: 10007 % 10 + 1 = 8. Results therefore
    // run from 1 to the range, never 0.
    EXPECT_EQ(value_of("&rnd 10"), "8");
    EXPECT_EQ(macro_state.random_seed, 10007);
    macro_state.random_seed = 10007;
    // Repeats the generator step by hand in unsigned arithmetic, where wrapping is defined: 10007
    // * 1721 + 10007 = 17232054, which 6 divides evenly, so the expected number is 1. The call
    // passes -6 to show that only the size of the range counts.
    int expected = static_cast<int>((10007u * 1721u + 10007u) % 6u) + 1;
    EXPECT_EQ(value_of("&rnd -6"), std::to_string(expected));
}

TEST_F(ExpressionTest, EnvironmentNamesFallBackToTheProcess)
{
    setenv("VELMO_MACRO_PROBE", "probe value", 1);
    EXPECT_EQ(value_of("$VELMO_MACRO_PROBE"), "probe value");
    EXPECT_EQ(value_of("&env VELMO_MACRO_PROBE"), "probe value");
    unsetenv("VELMO_MACRO_PROBE");
    // The two ways of reading an unset name differ: the $ token gives ERROR, while &env gives an
    // empty text.
    EXPECT_EQ(value_of("$VELMO_MACRO_PROBE"), "ERROR");
    EXPECT_EQ(value_of("&env VELMO_MACRO_PROBE"), "");
    const char *home = getenv("HOME");
    // Must be an ASSERT, because building a std::string from a null pointer on the next line is
    // undefined.
    ASSERT_NE(home, nullptr);
    // Values are cut to TEXT_SIZE - 1 bytes, leaving room for the terminator, so a long home path
    // must be cut the same way before comparing.
    EXPECT_EQ(value_of("$HOME"), std::string(home).substr(0, TEXT_SIZE - 1));
}

TEST_F(ExpressionTest, CurcharAndLwidthAtLineEnds)
{
    set_text("ab\n\nxyz");
    // Offset 2 is just past "ab", where no byte is stored. The line end reads as 10, the newline
    // code, and the empty second line behaves the same at offset 0.
    set_point(1, 2);
    EXPECT_EQ(value_of("$curchar"), "10");
    set_point(2, 0);
    EXPECT_EQ(value_of("$lwidth"), "0");
    EXPECT_EQ(value_of("$curchar"), "10");
}

TEST_F(ExpressionTest, ExistenceOfFiles)
{
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array
    // rather than a pointer to a literal.
    char path[] = "/tmp/velmo_macro_exiXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    EXPECT_EQ(value_of(std::string("&exi ") + path), "TRUE");
    EXPECT_EQ(value_of(std::string("&fin ") + path), path);
    unlink(path);
    EXPECT_EQ(value_of(std::string("&exi ") + path), "FALSE");
    EXPECT_EQ(value_of(std::string("&fin ") + path), "");
}

TEST_F(ExpressionTest, BoundCommandNames)
{
    EXPECT_EQ(value_of("&bin ^F"), "forward-character");
    EXPECT_EQ(value_of("&bin ^XA"), "set");
    // A key name without a command yields ERROR, not an empty text.
    EXPECT_EQ(value_of("&bin FN^"), "ERROR");
}

TEST_F(ExpressionTest, IndirectionReadsTheNamedVariable)
{
    ASSERT_EQ(run_line("set %q zed"), TRUE);
    ASSERT_EQ(run_line("set %p %q"), TRUE);  // %p holds zed, the value of %q
    // The quotes make %q plain text, so %p now holds the name of a variable instead of its value.
    // That is what &ind needs: it takes the value of %p and evaluates it as a token again.
    ASSERT_EQ(run_line("set %p \"%q\""), TRUE);
    EXPECT_EQ(value_of("%p"), "%q");
    EXPECT_EQ(value_of("&ind %p"), "zed");
    ASSERT_EQ(run_line("set &ind %p again"), TRUE);  // assigns %q
    EXPECT_EQ(value_of("%q"), "again");
}

TEST_F(ExpressionTest, BufferTokensReadLineByLine)
{
    // Fills a buffer that is not the current one, so the reads below go by the buffer's own dot
    // and not by a window.
    Buffer *b = find_buffer("lines", TRUE, 0);
    ASSERT_NE(b, nullptr);
    const char *texts[] = {"one", "two two", "three"};
    for (const char *t : texts) {
        Line *l = allocate_line(static_cast<int32_t>(strlen(t)));
        memcpy(l->text, t, strlen(t));
        // The lines form a ring closed by the header, so linking in just before the header appends
        // at the end. Both neighbours must be updated; for the first line both of them are the
        // header itself.
        l->next = b->header;
        l->prev = b->header->prev;
        b->header->prev->next = l;
        b->header->prev = l;
    }
    // Reading starts at the dot, so it is put on the first real line, the one after the header.
    // Each read then moves it on by one line, and once it is back at the header the token gives
    // ERROR, the same as for an unknown buffer.
    b->dot_line = b->header->next;
    b->dot_offset = 0;
    EXPECT_EQ(value_of("#lines"), "one");
    EXPECT_EQ(value_of("#lines"), "two two");
    EXPECT_EQ(value_of("#lines"), "three");
    EXPECT_EQ(value_of("#lines"), "ERROR");
    EXPECT_EQ(value_of("#nosuchbuffer"), "ERROR");
}

TEST_F(ExpressionTest, BufferTokenOnTheShownBufferReadsAndAdvancesPoint)
{
    set_text("alpha\nbeta gamma\n");
    set_point(2, 5);
    EXPECT_EQ(value_of("#main"), "gamma");
    EXPECT_EQ(point_line_number(), 3);
    EXPECT_EQ(current_window->dot_offset, 0);
    EXPECT_NE(current_window->flags & WINDOW_MOVE, 0);
}

TEST_F(ExpressionTest, PromptTokenAsksTheKeyboardEvenFromALine)
{
    // Command display is turned off first to show that the prompt still takes its answer from the
    // keyboard and leaves the flag as it found it.
    display_commands = 0;
    fake.queue("typed\r");
    EXPECT_EQ(value_of("&cat @\"Give: \" x"), "typedx");
    EXPECT_EQ(display_commands, 0);
    // Control-G aborts the prompt, and the token then reads as ERROR instead of an empty answer.
    fake.queue("\x07");
    EXPECT_EQ(value_of("@Ask"), "ERROR");
}

using VariableTest = MacroTest;

TEST_F(VariableTest, UnknownUserVariableIsErrorAndANamedOneWithoutValueIsEmpty)
{
    EXPECT_EQ(value_of("%never"), "ERROR");
    fake.queue("%pending\r\x07");  // name typed, then the value prompt aborted
    // The name enters the store before the value is asked for, so an abort at the second prompt
    // leaves a known variable with an empty value.
    EXPECT_EQ(set(FALSE, 1), ABORT);
    EXPECT_EQ(value_of("%pending"), "");
}

TEST_F(VariableTest, SetFromALineAndWithAnArgument)
{
    ASSERT_EQ(run_line("set %x 5"), TRUE);
    EXPECT_EQ(value_of("%x"), "5");
    ASSERT_EQ(run_line("set %x &add %x 1"), TRUE);
    EXPECT_EQ(value_of("%x"), "6");
    // A numeric argument before set is itself the value, so no value token follows the name.
    ASSERT_EQ(run_line("12 set %x"), TRUE);
    EXPECT_EQ(value_of("%x"), "12");
    ASSERT_EQ(run_line("set $fillcol 33"), TRUE);
    EXPECT_EQ(fill_column, 33);
    EXPECT_EQ(value_of("$fillcol"), "33");
}

TEST_F(VariableTest, SetOfANonVariableFails)
{
    // Reading $HOME falls back to the process environment, but assignment does not: only names in
    // the editor's own table can be set.
    EXPECT_EQ(run_line("set $HOME /tmp"), FALSE);
    EXPECT_EQ(message_line(), "%No such variable as '$HOME'");
    EXPECT_EQ(run_line("set nosigil 1"), FALSE);
    EXPECT_EQ(run_line("set &add 1"), FALSE);
}

TEST_F(VariableTest, BareSigilNamesNoUserVariable)
{
    EXPECT_EQ(run_line("set % 5"), FALSE);
    EXPECT_EQ(message_line(), "%No such variable as '%'");
    // The unclosed quote still gives the text "%", so &ind on the next line resolves to a bare
    // sigil and must be refused like the direct form.
    EXPECT_EQ(run_line("set %q \"%"), TRUE);  // the bare sigil reached through &ind as well
    EXPECT_EQ(run_line("set &ind %q 6"), FALSE);
    // The refused value went nowhere: a new variable that never gets its
    // value reads empty, not 5 or 6.
    fake.queue("%fresh\r\x07");
    EXPECT_EQ(set(FALSE, 1), ABORT);
    EXPECT_EQ(value_of("%fresh"), "");
}

TEST_F(VariableTest, LongUserNamesReadBackUnderTheNameTheyWereSetBy)
{
    // Names up to the width of the store read back as set; longer ones are
    // cut the same way when set and when read.
    const char *names[] = {"%abcdefghi", "%wordcounter", "%abcdefghijkl", "%abcdefghijklmnopq"};
    for (const char *name : names) {
        SCOPED_TRACE(name);
        reset_macro_state();
        ASSERT_EQ(run_line(std::string("set ") + name + " 1"), TRUE);
        // Reads and writes the name in one command. If the two cut a long name differently, the
        // read would give ERROR, which counts as 0, and the result would be 1 instead of 2.
        ASSERT_EQ(run_line(std::string("set ") + name + " &add " + name + " 1"), TRUE);
        EXPECT_EQ(value_of(name), "2");
        // The store is emptied again so that the keyboard route has to create the variable itself
        // and cannot find the one made from the line.
        reset_macro_state();
        fake.queue(std::string(name) + "\r5\r");
        ASSERT_EQ(set(FALSE, 1), TRUE);
        EXPECT_EQ(value_of(name), "5");
    }
    reset_macro_state();
    ASSERT_EQ(run_line("set %q \"%wordcounter\""), TRUE);
    ASSERT_EQ(run_line("set &ind %q 9"), TRUE);
    EXPECT_EQ(value_of("%wordcounter"), "9");
}

TEST_F(VariableTest, StoreHoldsTwoHundredFiftyFiveVariables)
{
    // Fills each slot with a value derived from its number, so the last one, %v254, must hold 508.
    // The next new name finds no room and is refused.
    for (int i = 0; i < USER_VARIABLE_COUNT; ++i) {
        std::string line = "set %v" + std::to_string(i) + " " + std::to_string(i * 2);
        ASSERT_EQ(run_line(line), TRUE) << line;
    }
    EXPECT_EQ(value_of("%v254"), "508");
    EXPECT_EQ(run_line("set %extra 1"), FALSE);
    EXPECT_EQ(message_line(), "%No such variable as '%extra'");
    EXPECT_EQ(run_line("set %v7 again"), TRUE);  // existing names still assignable
    EXPECT_EQ(value_of("%v7"), "again");
}

TEST_F(VariableTest, ReadOnlyVariablesIgnoreAssignment)
{
    // The assignment reports success although nothing changes, so a macro that tries it is not
    // stopped.
    EXPECT_EQ(run_line("set $version 9.9"), TRUE);
    EXPECT_EQ(value_of("$version"), "1.4.09");
    EXPECT_EQ(run_line("set $ram 5"), TRUE);
    EXPECT_EQ(value_of("$ram"), "0");
}

TEST_F(VariableTest, TabAcceptsFourOrEight)
{
    const Case cases[] = {{"3", "8"}, {"4", "4"}, {"8", "8"}, {"0", "8"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        // Cleared in each round so that the WINDOW_HARD check proves this very assignment asked
        // for a full redraw. A new tab width can shift text on any line.
        current_window->flags = 0;
        ASSERT_EQ(run_line(std::string("set $tab ") + c.input), TRUE);
        EXPECT_EQ(value_of("$tab"), c.expected);
        EXPECT_NE(current_window->flags & WINDOW_HARD, 0);
    }
    EXPECT_EQ(run_line("set $tab 3"), TRUE);
    // The width is kept as a mask one less than itself, so the fallback width of 8 is stored as 7.
    EXPECT_EQ(tab_mask, 7);
}

TEST_F(VariableTest, LongValuesAreCutToTheirFields)
{
    // 120 bytes without a blank stay one token, yet exceed the name and palette fields. Each field
    // keeps its size minus one byte, for the terminator.
    std::string long_value(120, 'n');
    ASSERT_EQ(run_line("set $cbufname " + long_value), TRUE);
    EXPECT_EQ(std::string(current_buffer->name), std::string(BUFFER_NAME_SIZE - 1, 'n'));
    EXPECT_NE(current_window->flags & WINDOW_MODE, 0);
    ASSERT_EQ(run_line("set $cfname " + long_value), TRUE);
    EXPECT_EQ(std::string(current_buffer->file_name), std::string(FILE_NAME_SIZE - 1, 'n'));
    ASSERT_EQ(run_line("set $palette " + long_value), TRUE);
    EXPECT_EQ(value_of("$palette"), std::string(PALETTE_SIZE - 1, 'n'));
    std::string over(200, 's');  // longer than a token: cut when read from the line
    ASSERT_EQ(run_line("set $search " + over), TRUE);
    EXPECT_EQ(std::string(search_state.search_pattern), std::string(TEXT_SIZE - 1, 's'));
    // The reversed copy must be made from the cut pattern, so that both have the same length.
    EXPECT_EQ(std::string(search_state.reversed_pattern), std::string(TEXT_SIZE - 1, 's'));
    ASSERT_EQ(run_line("set $replace " + over), TRUE);
    EXPECT_EQ(std::string(search_state.replace_pattern), std::string(TEXT_SIZE - 1, 's'));
}

TEST_F(VariableTest, SearchAssignmentRebuildsTheReversedPattern)
{
    ASSERT_EQ(run_line("set $search abc"), TRUE);
    EXPECT_STREQ(search_state.search_pattern, "abc");
    // Both copies have to change together; a stale reversed pattern would no longer be the mirror
    // of the forward one.
    EXPECT_STREQ(search_state.reversed_pattern, "cba");
    EXPECT_EQ(value_of("$search"), "abc");
    EXPECT_EQ(value_of("$match"), "");
}

TEST_F(VariableTest, KillReadsTheStartOfTheKillBuffer)
{
    EXPECT_EQ(value_of("$kill"), "");
    // The cycling letters make position visible: a value taken from anywhere but the start of the
    // kill buffer would begin with the wrong letter or break off at the wrong one.
    for (int i = 0; i < 300; ++i) kill_buffer_append('a' + i % 26);
    std::string expected;
    for (int i = 0; i < TEXT_SIZE - 1; ++i) expected += static_cast<char>('a' + i % 26);
    EXPECT_EQ(value_of("$kill"), expected);
}

TEST_F(VariableTest, CurcharAssignmentReplacesTheByteAtPoint)
{
    set_text("abc");
    set_point(1, 1);
    // 90 is the code of 'Z'. Point stays on the replaced byte, so the second assignment hits the Z
    // again, and the value 10 splits the line there.
    ASSERT_EQ(run_line("set $curchar 90"), TRUE);
    EXPECT_EQ(buffer_text(), "aZc");
    EXPECT_EQ(current_window->dot_offset, 1);
    ASSERT_EQ(run_line("set $curchar 10"), TRUE);
    EXPECT_EQ(buffer_text(), "a\nc");
}

TEST_F(VariableTest, LineAssignmentReplacesTheCurrentLine)
{
    set_text("first\nsecond\nthird");
    set_point(2, 3);
    EXPECT_EQ(value_of("$line"), "second");
    // Point is in the middle of the line, but the whole text is replaced and the newline that
    // follows is kept.
    ASSERT_EQ(run_line("set $line \"new text\""), TRUE);
    EXPECT_EQ(buffer_text(), "first\nnew text\nthird");
}

TEST_F(VariableTest, TargetKeepsTheGoalColumnOfTheLastMotion)
{
    last_flags = CMDFLAG_GOAL;
    goal_column = 7;
    EXPECT_EQ(value_of("$target"), "7");
    // Merely reading $target has a side effect: it saves the flags of the last command.
    EXPECT_EQ(macro_state.saved_flags, CMDFLAG_GOAL);
    this_flags = 0;
    // 24 is the row of target in the fixed variable order. Calling the assignment directly puts no
    // other command between clearing this_flags and checking it.
    ASSERT_EQ(assign_variable(VariableRef{TOKEN_ENVIRONMENT, 24}, "9"), TRUE);
    EXPECT_EQ(goal_column, 9);
    EXPECT_EQ(this_flags, CMDFLAG_GOAL);
}

TEST_F(VariableTest, ScrollCanOnlyBeTurnedOff)
{
    ASSERT_NE(term.scroll, nullptr);
    EXPECT_EQ(value_of("$scroll"), "TRUE");
    // Assigning TRUE leaves the scroll function as it is; FALSE clears the pointer, and $scroll
    // reports whether the pointer is set.
    ASSERT_EQ(run_line("set $scroll TRUE"), TRUE);
    EXPECT_NE(term.scroll, nullptr);
    ASSERT_EQ(run_line("set $scroll FALSE"), TRUE);
    EXPECT_EQ(term.scroll, nullptr);
    EXPECT_EQ(value_of("$scroll"), "FALSE");
    // display_state outlives the test, so the flag is put back for the tests that follow.
    display_state.scroll_allowed = TRUE;
}

TEST_F(VariableTest, StatusIsOverwrittenByTheSetThatAssignsIt)
{
    // The set command succeeds, and its own result then replaces the FALSE it has just stored. The
    // direct assignment to row 11, status, has no command ending after it, so its FALSE stays.
    ASSERT_EQ(run_line("set $status FALSE"), TRUE);
    EXPECT_EQ(value_of("$status"), "TRUE");
    ASSERT_EQ(assign_variable(VariableRef{TOKEN_ENVIRONMENT, 11}, "FALSE"), TRUE);
    EXPECT_EQ(value_of("$status"), "FALSE");
}

TEST_F(VariableTest, FlagsAndCountersReadBack)
{
    // The expected text is separate from the assigned one because flags are normalised: $disinp is
    // given "T" and reads back as "TRUE".
    const struct {
        const char *name;
        const char *value;
        const char *expected;
    } cases[] = {
        {"$flicker", "TRUE", "TRUE"}, {"$debug", "FALSE", "FALSE"},
        {"$asave", "99", "99"},       {"$acount", "12", "12"},      {"$lastkey", "65", "65"},
        {"$discmd", "FALSE", "FALSE"}, {"$seed", "-4", "-4"},        {"$disinp", "T", "TRUE"},
        {"$cmode", "8", "8"},         {"$gmode", "1", "1"},         {"$tpause", "3", "3"},
        {"$gflags", "0", "0"},        {"$overlap", "2", "2"},       {"$jump", "5", "5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(run_line(std::string("set ") + c.name + " " + c.value), TRUE);
        EXPECT_EQ(value_of(c.name), c.expected);
    }
}

TEST_F(VariableTest, SetTraceShowsTheAssignmentAndCanAbort)
{
    update(TRUE);  // a clean screen, so that the trace stays on the message line
    // With tracing on, set waits for a key after showing the assignment, so one must be queued
    // before each run. A space lets the macro go on and Control-G stops it.
    macro_state.macro_debug = TRUE;
    fake.queue(" ");
    ASSERT_EQ(run_line("set %pct 50%"), TRUE);
    // The percent signs in the name and the value must come out as typed, not be taken as format
    // directives by the message code.
    EXPECT_EQ(message_line(), "(((TRUE:%pct:50%)))");
    fake.queue("\x07");
    EXPECT_EQ(run_line("set %pct 1"), FALSE);
    EXPECT_EQ(message_line(), "(Macro aborted)");
}

}  // namespace

namespace {

TEST(MacroEditorVariables, RowsFollowTheFixedOrder)
{
    // Row numbers are part of the interface: other tests here pass 11 and 24 to assign_variable
    // directly, so inserting a name in the middle would shift them to other variables.
    const char *names[] = {"fillcol", "pagelen", "curcol",  "curline", "ram",     "flicker", "curwidth",
                           "cbufname", "cfname", "sres",    "debug",   "status",  "palette", "asave",
                           "acount",  "lastkey", "curchar", "discmd",  "version", "progname", "seed",
                           "disinp",  "wline",   "cwline",  "target",  "search",  "replace", "match",
                           "kill",    "cmode",   "gmode",   "tpause",  "pending", "lwidth",  "line",
                           "gflags",  "rval",    "tab",     "overlap", "jump",    "scroll"};
    // Stops the build when a variable is added or removed without updating this list, which the
    // loop would otherwise miss or overrun.
    static_assert(sizeof names / sizeof names[0] == EDITOR_VARIABLE_COUNT);
    for (int row = 0; row < EDITOR_VARIABLE_COUNT; ++row) {
        SCOPED_TRACE(names[row]);
        EXPECT_EQ(find_editor_variable(names[row]), row);
    }
    EXPECT_EQ(find_editor_variable("FILLCOL"), -1);  // case matters
    EXPECT_EQ(find_editor_variable("HOME"), -1);
}

using MotionVariableTest = MacroTest;

TEST_F(MotionVariableTest, PositionAndScreenVariablesRunTheirCommands)
{
    set_text("one\ntwo\nthree\nfour");
    ASSERT_EQ(execute_line("set $curline 3"), TRUE);
    EXPECT_EQ(point_line_number(), 3);
    EXPECT_EQ(value_of("$curline"), "3");
    ASSERT_EQ(execute_line("set $curcol 2"), TRUE);
    EXPECT_EQ(current_window->dot_offset, 2);
    EXPECT_EQ(value_of("$curcol"), "2");
    EXPECT_EQ(value_of("$cwline"), "3");
    ASSERT_EQ(execute_line("set $cwline 1"), TRUE);
    EXPECT_EQ(point_line_number(), 1);
    EXPECT_EQ(value_of("$wline"), std::to_string(current_window->rows));
    EXPECT_EQ(value_of("$pagelen"), "24");
    EXPECT_EQ(value_of("$curwidth"), "80");
    ASSERT_EQ(execute_line("set $curwidth 60"), TRUE);
    EXPECT_EQ(term.columns, 60);
    ASSERT_EQ(execute_line("set $pagelen 20"), TRUE);
    // The page length counts rows from 1 while last_row is an index from 0, so 20 rows end at 19.
    EXPECT_EQ(term.last_row, 19);
    EXPECT_EQ(value_of("$pagelen"), "20");
}

TEST_F(MotionVariableTest, FarWindowRowsMoveAsFarAsTheBufferGoes)
{
    set_text("one\ntwo\nthree\nfour");
    set_point(3, 0);
    EXPECT_EQ(execute_line("set $cwline -2147483648"), TRUE);  // far above: the first line
    EXPECT_EQ(point_line_number(), 1);
    EXPECT_EQ(execute_line("set $cwline 2147483647"), TRUE);  // far below: the end
    EXPECT_EQ(point_line_number(), 5);
}

}  // namespace
