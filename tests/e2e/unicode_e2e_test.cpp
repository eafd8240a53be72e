// UTF-8 text under a UTF-8 locale as a user sees it on a terminal that
// decodes UTF-8, and 8-bit control bytes that must never reach a terminal
// raw, in either locale.
#include <gtest/gtest.h>

#include <string>

#include "e2e/harness.hpp"

namespace {

// Two bytes but one column on screen. HAN below is three bytes and two columns, so the tests can
// tell bytes, characters and columns apart.
const std::string E_ACUTE = "\xC3\xA9";  // é
const std::string HAN = "\xE4\xB8\xAD";  // 中

// Here n counts copies of s, not bytes or columns: 39 copies of HAN are 117 bytes and 78 columns.
// Zero or less gives an empty string.
std::string repeat(const std::string &s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// With the default 24 rows, text fills rows 0 to 21, the mode line is row 22 and the message line
// is row 23; tests below rely on those numbers.
SessionOptions utf8_file(const std::string &content, int rows = 24, int cols = 80)
{
    SessionOptions o;
    o.utf8 = true;
    o.rows = rows;
    o.cols = cols;
    o.args = {"t.txt"};
    o.files = {{"t.txt", content}};
    return o;
}

TEST(UnicodeE2E, CursorColumnCountsCharactersNotBytes)
{
    // Seventeen characters in 21 bytes, since four of them take two bytes each. A cursor placed by
    // byte count would end at column 21 instead of 17.
    std::string line = "Caf" + E_ACUTE + " r" + E_ACUTE + "sum" + E_ACUTE + " na\xC3\xAFve";
    Session s(utf8_file(line + "\n" + HAN + HAN + "x\n"));
    ASSERT_TRUE(s.wait_for_row(0, line)) << s.screen();
    s.keys("^E");
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 17; })) << s.cursor_col();
    s.keys("^N^E");
    // Two wide characters and an "x" make 2 + 2 + 1 = 5 columns, though they are only three
    // characters and take seven bytes.
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_row() == 1 && s.cursor_col() == 5; })) << s.cursor_col();
    EXPECT_EQ(s.row(1), HAN + HAN + "x");
}

TEST(UnicodeE2E, ALineOfNarrowCharactersShowsWholeUpToTheWidth)
{
    // 90 columns fit the 100-column terminal, but the 180 bytes do not, so cutting the line by its
    // byte length would show here.
    std::string line = repeat(E_ACUTE, 90);
    Session s(utf8_file(line + "\n", 24, 100));
    ASSERT_TRUE(s.wait_for_row(0, line)) << s.screen();
}

TEST(UnicodeE2E, AWideCharacterIsNeverCutAtTheRightEdge)
{
    // The width is 80, so the last column is 79. In the third case the line needs 81 columns: '$'
    // takes column 79, HAN would start at 78 and lose its right half, and a blank stands in its
    // place.
    struct Case {
        std::string line, shown;
    } cases[] = {
        // Exactly the width: shown whole.
        {repeat("a", 78) + HAN, repeat("a", 78) + HAN},
        // Its second half would be the last column, which holds '$'.
        {repeat("a", 79) + HAN, repeat("a", 79) + "$"},
        // Cut by the '$' of a longer line: the half left over is blank.
        {repeat("a", 78) + HAN + "b", repeat("a", 78) + " $"},
        {repeat(HAN, 41), repeat(HAN, 39) + " $"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        Session s(utf8_file(c.line + "\nnext\n"));
        // Waiting for the second line instead of the first lets a wrong row 0 fail in the
        // comparison below, which prints both strings.
        ASSERT_TRUE(s.wait_for_row(1, "next")) << s.screen();
        EXPECT_EQ(s.row(0), c.shown);
    }
}

TEST(UnicodeE2E, AShiftedLineOfWideCharactersKeepsWholeCharacters)
{
    std::string line = repeat(HAN, 60);  // 120 columns
    Session s(utf8_file(line + "\n"));
    ASSERT_TRUE(s.wait_for_row(0, repeat(HAN, 39) + " $")) << s.screen();
    // Point at the end, column 120: the line is shown from its column 73,
    // the right half of a character, which the '$' covers.
    s.keys("^E");
    // Column 73 is the right half of the character starting at 72. The '$' covers it, and the 23
    // characters from column 74 to 119 follow whole. The cursor then stands at 120 - 73 = 47.
    ASSERT_TRUE(s.wait_for_row(0, "$" + repeat(HAN, 23))) << s.screen();
    EXPECT_EQ(s.cursor_col(), 47);
    s.keys("^A");
    ASSERT_TRUE(s.wait_for_row(0, repeat(HAN, 39) + " $")) << s.screen();
}

TEST(UnicodeE2E, TypingInsideAUtf8LineLeavesNoStaleCells)
{
    std::string line = "ab" + HAN + "cd" + E_ACUTE + HAN + "ef";
    Session s(utf8_file(line + "\n"));
    ASSERT_TRUE(s.wait_for_row(0, line)) << s.screen();
    s.keys_one_by_one("^F^Fxyz");  // after "ab"
    std::string expected = "abxyz" + HAN + "cd" + E_ACUTE + HAN + "ef";
    ASSERT_TRUE(s.wait_for_row(0, expected)) << s.screen();
    EXPECT_EQ(s.cursor_col(), 5);
    s.keys_one_by_one("^?^?");
    expected = "abx" + HAN + "cd" + E_ACUTE + HAN + "ef";
    ASSERT_TRUE(s.wait_for_row(0, expected)) << s.screen();
    s.keys("^L");
    // The row already holds the expected text before ^L, so waiting for that text could succeed at
    // once. Settling first makes the check below look at the screen after the key has been
    // handled.
    s.settle();
    EXPECT_EQ(s.row(0), expected);
}

TEST(UnicodeE2E, InvalidBytesShowAsEscapesAndSaveUnchanged)
{
    // Three kinds of bad input around one good character: a lead byte with no continuation, a byte
    // that UTF-8 never uses, and a three-byte sequence cut short by the end of the line.
    std::string line = "\xC3(" + E_ACUTE + "\xFF" "x\xE4\xB8";
    Session s(utf8_file(line + "\n"));
    ASSERT_TRUE(s.wait_for_row(0, "<C3>(" + E_ACUTE + "<FF>x<E4><B8>")) << s.screen();
    // The escape is shown in reverse video, which sets it apart from a literal "<C3>" in the text.
    // Column 4 is the ordinary "(" right after it.
    EXPECT_TRUE(s.reverse(0, 0));
    EXPECT_FALSE(s.reverse(0, 4));
    s.keys("^E");
    // Each escape takes four columns: four escapes plus "(", the accented letter and "x" give 16 +
    // 3 = 19.
    ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 19; })) << s.cursor_col();
    s.keys("!^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("t.txt"), line + "!\n");
}

TEST(UnicodeE2E, Utf8FileAndBufferNamesShowInTheModeLine)
{
    std::string name = "caf" + E_ACUTE + HAN + ".txt";
    SessionOptions o = utf8_file("text\n");
    o.args = {name};
    o.files = {{name, "text\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_row(0, "text")) << s.screen();
    EXPECT_NE(s.row(22).find(": " + name + " ()"), std::string::npos) << s.row(22);
}

// ---- Typed characters ---------------------------------------------------------

const std::string EURO = "\xE2\x82\xAC";  // its second byte is 0x82
// Taken alone, bytes 0x80 to 0x9F are control codes, so a character whose later bytes fall there
// shows whether input is handled as characters or byte by byte.
const std::string DASH = "\xE2\x80\x94";  // em dash, second byte 0x80

TEST(UnicodeE2E, TypedCharactersInsertWholeWithoutABeep)
{
    Session s(utf8_file("ab\n"));
    ASSERT_TRUE(s.wait_for_row(0, "ab")) << s.screen();
    s.keys("^F");
    s.send(EURO);
    s.send(DASH);
    s.send(HAN);
    s.send("\xC2\xA0");  // no-break space
    std::string expected = "a" + EURO + DASH + HAN + "\xC2\xA0" + "b";
    ASSERT_TRUE(s.wait_for_row(0, expected)) << s.screen();
    // One column for "a", then 1 + 1 + 2 + 1 for the four typed characters.
    EXPECT_EQ(s.cursor_col(), 6);
    EXPECT_EQ(s.output().find('\a'), std::string::npos);
    EXPECT_EQ(s.row(23), "");
    // Quoted, a character goes in whole too; the count repeats it.
    s.keys("^U3^Q");
    // The count of three must apply to the two-byte character as a unit, giving three whole
    // letters and not a repeated first byte.
    s.send(E_ACUTE);
    expected = "a" + EURO + DASH + HAN + "\xC2\xA0" + E_ACUTE + E_ACUTE + E_ACUTE + "b";
    ASSERT_TRUE(s.wait_for_row(0, expected)) << s.screen();
    s.keys("^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    EXPECT_EQ(s.read_file("t.txt"), expected + "\n");
}

TEST(UnicodeE2E, KeyboardMacrosRecordAndReplayCharacters)
{
    Session s(utf8_file("\n"));
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^X(");
    s.send(EURO + "x" + HAN);
    s.keys("^X)");
    ASSERT_TRUE(s.wait_for_row(0, EURO + "x" + HAN)) << s.screen();
    s.keys("^U2^XE");
    // The text was inserted once while recording, and the count of two replays it twice more,
    // hence three copies.
    ASSERT_TRUE(s.wait_for_row(0, repeat(EURO + "x" + HAN, 3))) << s.screen();
    EXPECT_EQ(s.output().find('\a'), std::string::npos);
}

TEST(UnicodeE2E, PromptsEchoAndEraseWholeCharacters)
{
    Session s(utf8_file("\n"));
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("M-Xwrite-message<CR>");
    ASSERT_TRUE(s.wait_for_text("Message to write")) << s.screen();
    s.send("a" + HAN + E_ACUTE + EURO);
    ASSERT_TRUE(s.wait_for_row(23, "Message to write: a" + HAN + E_ACUTE + EURO)) << s.row(23);
    int end = s.cursor_col();
    s.keys("^?");
    ASSERT_TRUE(s.wait_for_row(23, "Message to write: a" + HAN + E_ACUTE)) << s.row(23);
    EXPECT_EQ(s.cursor_col(), end - 1);
    s.keys("^?^?");
    ASSERT_TRUE(s.wait_for_row(23, "Message to write: a")) << s.row(23);
    // Erasing the euro sign moved back one column; the accented letter takes one more and HAN two,
    // so the cursor is now four columns left of its old end.
    EXPECT_EQ(s.cursor_col(), end - 4);
    s.send(DASH);
    s.keys("<CR>");
    // The finished message shows that the erased characters left no bytes behind in the reply, not
    // just on the screen.
    ASSERT_TRUE(s.wait_for_row(23, "a" + DASH)) << s.row(23);
}

TEST(UnicodeE2E, FileNamesCompleteWithWholeCharacters)
{
    std::string name = "caf" + E_ACUTE + HAN + ".txt";
    SessionOptions o = utf8_file("\n");
    // Added beside t.txt, which is still the file opened at the start, so this one is reached only
    // through the prompt.
    o.files.push_back({name, "inside\n"});
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
    s.keys("^X^F");
    ASSERT_TRUE(s.wait_for_text("Find file")) << s.screen();
    s.send("caf" + E_ACUTE);
    s.keys("<TAB>");
    ASSERT_TRUE(s.wait_for([&] { return s.row(23).find(name) != std::string::npos; })) << s.row(23);
    s.keys("<CR>");
    ASSERT_TRUE(s.wait_for_row(0, "inside")) << s.screen();
    EXPECT_NE(s.row(22).find(name), std::string::npos) << s.row(22);
}

// ---- No 8-bit control reaches the terminal ----------------------------------

// Bytes 0x80-0x9F that the terminal received outside a UTF-8 sequence (in a
// UTF-8 session), or at all (otherwise); and the code points U+0080-U+009F.
int raw_controls(const std::string &output, bool utf8)
{
    int found = 0;
    for (size_t i = 0; i < output.size(); ++i) {
        // Plain char may be signed, in which case bytes from 0x80 up would compare as negative and
        // none would be counted.
        auto c = static_cast<unsigned char>(output[i]);
        if (!utf8) {
            found += c >= 0x80 && c <= 0x9F;
            continue;
        }
        if (c < 0x80) continue;
        // The lead byte gives the sequence length, and 0x80 to 0xBF cannot lead, so they get 1.
        // For E2 82 AC the length is 3 and the 82 is skipped, not counted.
        int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (length == 1) {
            ++found;  // a stray byte: a C1 control to an 8-bit terminal
            continue;
        }
        // U+0080 to U+009F are encoded as C2 followed by 80 to 9F, so C2 9B counts once here even
        // though it is well-formed UTF-8.
        if (c == 0xC2 && i + 1 < output.size()) {
            auto next = static_cast<unsigned char>(output[i + 1]);
            found += next >= 0x80 && next <= 0x9F;
        }
        i += static_cast<size_t>(length - 1);
    }
    return found;
}

TEST(UnicodeE2E, EightBitControlsNeverReachTheTerminalRaw)
{
    for (bool utf8 : {false, true}) {
        SCOPED_TRACE(utf8 ? "UTF-8" : "C");
        // The same control characters in each encoding: one raw byte in the C locale, two bytes in
        // UTF-8. A terminal obeying them would set its title and clear the screen.
        std::string csi = utf8 ? "\xC2\x9B" : "\x9B";
        std::string osc = utf8 ? "\xC2\x9D" : "\x9D";
        std::string st = utf8 ? "\xC2\x9C" : "\x9C";
        std::string nasty = osc + "0;title" + st + csi + "2J";
        std::string name = "n" + csi + "2J.txt";
        SessionOptions o;
        o.utf8 = utf8;
        o.args = {name};
        // The controls sit in the text, the file name and the lock file's contents, so each route
        // to the screen is tried in one session.
        o.files = {{name, "a" + nasty + "b\n"}, {name + ".lock~", "someone" + csi + "2J@host"}};
        Session s(o);
        // The lock question, from the lock file's contents.
        ASSERT_TRUE(s.wait_for_text("File in use by someone\\x9B2J@host")) << s.screen();
        s.keys("y");
        // The text and the mode line (the file name).
        ASSERT_TRUE(s.wait_for_row(0, "a\\x9D0;title\\x9C\\x9B2Jb")) << s.screen();
        EXPECT_NE(s.row(22).find("n\\x9B2J.txt"), std::string::npos) << s.row(22);
        s.keys("^E");
        // Each control shows as four columns: 1 for "a", 4 + 7 for the first and "0;title", 4,
        // then 4 + 2, and 1 for "b" make 23.
        ASSERT_TRUE(s.wait_for([&] { return s.cursor_col() == 23; })) << s.cursor_col();
        // A message.
        s.keys("M-Xwrite-message<CR>");
        ASSERT_TRUE(s.wait_for_text("Message to write")) << s.screen();
        s.send("say" + csi + "2J");
        s.keys("<CR>");
        ASSERT_TRUE(s.wait_for_row(23, "say\\x9B2J")) << s.screen();
        // Checked over the whole output so far, after the question, text, mode line and message
        // have all been drawn.
        EXPECT_EQ(raw_controls(s.output(), utf8), 0);
        s.keys("!^X^S");
        ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
        // The escapes exist only on screen; the file keeps the original control bytes.
        EXPECT_EQ(s.read_file(name), "a" + nasty + "b!\n");
    }
}

}  // namespace
