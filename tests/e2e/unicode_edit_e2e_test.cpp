// Editing and searching UTF-8 text under a UTF-8 locale as a user sees it:
// motion and deletion by whole characters, case commands on words of any
// script, and searches that fold letters beyond ASCII.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

SessionOptions utf8_file(const std::string &content)
{
    SessionOptions o;
    o.utf8 = true;
    o.args = {"t.txt"};
    o.files = {{"t.txt", content}};
    return o;
}

struct EditCase {
    const char *name;
    const char *text;   // the file
    const char *keys;   // typed, then saved with ^X^S
    const char *saved;  // the file afterwards
};

TEST(UnicodeEditE2E, CommandsWorkOnWholeCharactersAndAnyScript)
{
    const EditCase cases[] = {
        {"right crosses one CJK character", "中文x\n", "^F!^X^S", "中!文x\n"},
        {"delete takes the whole character", "é中x\n", "^F^D^X^S", "éx\n"},
        {"backspace before an accent written as e + mark", "ae\xCC\x81z\n", "^F^F<DEL>^X^S", "az\n"},
        {"case-word-upper on a Greek and a CJK word", "ελληνικά 日本語abc\n", "M-uM-u^X^S", "ΕΛΛΗΝΙΚΆ 日本語ABC\n"},
        {"case-word-capitalize", "élan vital\n", "^U2M-c^X^S", "Élan Vital\n"},
        {"search with EXACT off folds É and é", "x café CAFÉ\n", "M-Sé<ESC>!^X^S", "x café! CAFÉ\n"},
        {"search backward folds too", "été x\n", "M->^RÉT<ESC>?^X^S", "?été x\n"},
        {"typing inside a line keeps characters whole", "日本\n", "^F€^X^S", "日€本\n"},
    };
    for (const EditCase &c : cases) {
        SCOPED_TRACE(c.name);
        Session s(utf8_file(c.text));
        ASSERT_TRUE(s.wait_for_text("t.txt")) << s.screen();
        s.keys(c.keys);
        EXPECT_TRUE(s.wait_for([&] { return s.read_file("t.txt") == c.saved; })) << s.screen();
    }
}

}  // namespace
