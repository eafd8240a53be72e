// A file read into a buffer and written back unchanged is the same file, byte
// for byte, whatever bytes it holds and whichever reading mode read it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/commands.hpp"
#include "display/screen.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// The bytes of a string literal, NUL bytes included.
template <size_t N>
std::string raw(const char (&literal)[N])
{
    return std::string(literal, N - 1);
}

struct Original {
    const char *name;
    std::string bytes;  // the file, ending with a line break (or empty)
};

// Lines of every length from 0 to 199, some across the boundaries of the
// blocks the file is read in.
std::string lines_of_every_length()
{
    std::string text;
    for (int i = 0; text.size() < 300000; ++i) text += std::string(static_cast<size_t>(i % 200), 'a' + i % 26) + "\n";
    return text;
}

std::vector<Original> originals()
{
    std::string high;
    for (int c = 0x80; c <= 0xFF; ++c) high += static_cast<char>(c);
    return {
        {"NUL bytes", raw("\0start\nmid\0dle\n\0\0\nend\0\n")},
        {"CR LF lines", "one\r\ntwo\r\n\r\n"},
        {"bytes 0x80 to 0xFF", high + "\n" + high.substr(64) + "\n"},
        {"invalid UTF-8", "\xc3(\n\xe2\x82\n\xed\xa0\x80\xc0\xaf\n\xff\xfe\n"},
        {"1 MiB line", std::string(1 << 20, 'm') + "\nshort\n"},
        {"empty file", ""},
        {"lines of every length", lines_of_every_length()},
        {"mixed", raw("\t\x01\x1b[2J\x7f\0\xc2\x9b\r\n")},
    };
}

class RoundTrip : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        fresh_editor();
        read_by_char = GetParam();
    }
    void TearDown() override { read_by_char = 0; }

    // Reads `path` into the current buffer, which is then marked changed as
    // after an edit that was taken back.
    void read_as_edited(const std::string &path)
    {
        ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
        current_buffer->flags |= BUFFER_CHANGED;
    }

    TempDir dir;
};

TEST_P(RoundTrip, SaveFileWritesBackTheSameBytes)
{
    for (const Original &o : originals()) {
        SCOPED_TRACE(o.name);
        std::string path = dir.file("f");
        put_file(path, o.bytes);
        read_as_edited(path);
        ASSERT_EQ(save_file(FALSE, 1), TRUE);
        EXPECT_EQ(get_file(path), o.bytes);
    }
}

TEST_P(RoundTrip, WriteFileWritesTheSameBytesUnderAnotherName)
{
    for (const Original &o : originals()) {
        SCOPED_TRACE(o.name);
        put_file(dir.file("in"), o.bytes);
        read_as_edited(dir.file("in"));
        ASSERT_EQ(execute_line(("write-file " + dir.file("out")).c_str()), TRUE);
        EXPECT_EQ(get_file(dir.file("out")), o.bytes);
        EXPECT_EQ(get_file(dir.file("in")), o.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RoundTrip, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "CharacterMode" : "BlockMode"; });

// A NUL byte in the text shows as ^@, two columns, like the other control
// bytes.
TEST(NulDisplay, NulByteShowsAsCaretAt)
{
    fresh_editor();
    set_text(raw("a\0b\x01"));
    update(TRUE);
    EXPECT_EQ(fake.row(0), "a^@b^A");
}

}  // namespace
