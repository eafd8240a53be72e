// Where point and the mark end after replacements on one line, which go in
// together, and after replacements that span lines or add them.
#include "command/commands.hpp"
#include "edit/edit_cases.hpp"

using namespace edit_cases;

namespace {

class ReplacePositionsTest : public EditTest {};

TEST_F(ReplacePositionsTest, MarkAndPointAfterReplacing)
{
    struct Case {
        const char *start;
        const char *keys;  // pattern ESC replacement ESC
        int modes;
        const char *expected;
    };
    const Case cases[] = {
        {"|ab ab ^ab", "ab\x1bxyz\x1b", 0, "xyz xyz ^xyz|"},
        {"|ab a^b ab", "ab\x1bxyz\x1b", 0, "xyz ^xyz xyz|"},
        {"|ab ab^ ab", "ab\x1bxyz\x1b", 0, "xyz ^xyz xyz|"},
        {"|ab a^b ab", "ab\x1bq\x1b", 0, "q ^q q|"},
        {"ab |ab ab x^y", "ab\x1b\x1b", 0, "ab  | x^y"},
        {"|aaaa^", "a\x1b" "bb\x1b", 0, "bbbbbb^bb|"},
        {"|abab^ab", "ab\x1bX\x1b", 0, "X^XX|"},
        {"|ab\nab ^ab\nab", "ab\x1bZ\x1b", 0, "Z\nZ ^Z\nZ|"},
        {"|ab^\nab", "b\rab\x1b-\x1b", 0, "a^-|"},
        {"|a ^b a", "a\x1bx\ry\x1b", 0, "x\ny ^b x\ny|"},
        {"|ab ^ab", "a\x1b[&]\x1b", MODE_MAGIC, "[a]b ^[a]|b"},
        {"|xy ^xy", "x*\x1b-\x1b", MODE_MAGIC, "--y- ^--y|"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.start) + " / " + c.keys);
        fresh_editor();
        load(c.start);
        current_buffer->modes |= c.modes;
        fake.queue(c.keys);
        EXPECT_EQ(run(replace_string), TRUE);
        EXPECT_EQ(show(), c.expected);
    }
}

}  // namespace
