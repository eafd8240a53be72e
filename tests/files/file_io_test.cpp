// Line I/O: lines come out of a file exactly as they went in, whatever their
// length or bytes, in both reading modes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "files/crypt.hpp"
#include "files/file_io.hpp"
#include "files/files_state.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// The lines of a file, read into line_buffer or, with `in_place`, where
// the reader holds them.
std::vector<std::string> read_lines(const std::string &path, int *last_status = nullptr, bool in_place = false)
{
    std::vector<std::string> lines;
    EXPECT_EQ(file_open_read(path.c_str()), FILE_OK);
    int s;
    // Any status but FILE_OK ends the loop, so the caller has to look at last_status to tell the
    // end of the file from an error.
    while ((s = in_place ? file_read_line_in_place() : file_read_line()) == FILE_OK) {
        if (in_place) {
            // Copied by length before the next read, so the result does not depend on the reader
            // keeping its bytes in place.
            lines.emplace_back(files_state.line_text, static_cast<size_t>(files_state.line_length));
            continue;
        }
        // A line in line_buffer must end in a NUL beyond its counted length. The length still
        // decides what is copied, since the line may hold NUL bytes of its own.
        EXPECT_EQ(files_state.line_buffer[files_state.line_length], '\0');
        lines.emplace_back(files_state.line_buffer, static_cast<size_t>(files_state.line_length));
    }
    if (last_status != nullptr) *last_status = s;
    EXPECT_EQ(file_close(), FILE_OK);
    return lines;
}

// Lines are given without their line breaks, which file_write_line adds. The function returns void
// because the ASSERT macros need that; a failure leaves only this helper, and the calling test
// goes on.
void write_lines(const std::string &path, const std::vector<std::string> &lines)
{
    ASSERT_EQ(file_open_write(path.c_str()), FILE_OK);
    for (const std::string &l : lines)
        ASSERT_EQ(file_write_line(l.data(), static_cast<int32_t>(l.size())), FILE_OK);
    ASSERT_EQ(file_close(), FILE_OK);
}

// The bytes of a string literal, NUL bytes included.
template <size_t N>
std::string raw(const char (&literal)[N])
{
    // N counts the NUL that ends the literal, hence N - 1. Building the string from the pointer
    // alone would stop at the first NUL inside it.
    return std::string(literal, N - 1);
}

std::string high_bytes()
{
    std::string s;
    // The counter is an int because a char could not count past 0xFF to end the loop.
    for (int c = 0x80; c <= 0xFF; ++c) s += static_cast<char>(c);
    return s;
}

// The written bytes differ from the file only where the last line has no break: "a\nb" is written
// back as "a\nb\n".
struct RoundTrip {
    const char *name;
    std::string file;                 // bytes on disk
    std::vector<std::string> lines;   // lines read from it
    std::string written;              // bytes the lines write back
};

// Only "\n" ends a line, so a CR before it stays in the text and comes back on writing. An empty
// file has no lines and writes nothing, while "\n\n" is two empty lines.
std::vector<RoundTrip> round_trips()
{
    std::string l127(127, 'q'), l300(300, 'r'), mib(1 << 20, 'm');
    std::string ff127 = std::string(126, 'f') + "\xff";
    return {
        {"two lines", "a\nb\n", {"a", "b"}, "a\nb\n"},
        {"no final line break", "a\nb", {"a", "b"}, "a\nb\n"},
        {"empty file", "", {}, ""},
        {"empty lines", "\n\n", {"", ""}, "\n\n"},
        {"CR LF lines", "x\r\ny\r\n", {"x\r", "y\r"}, "x\r\ny\r\n"},
        {"127-byte line", l127 + "\nz\n", {l127, "z"}, l127 + "\nz\n"},
        {"300-byte line", l300 + "\n", {l300}, l300 + "\n"},
        {"127th byte 0xFF", ff127 + "\nnext\n", {ff127, "next"}, ff127 + "\nnext\n"},
        {"1 MiB line", mib + "\nafter\n", {mib, "after"}, mib + "\nafter\n"},
        {"bytes 0x80-0xFF", high_bytes() + "\n\xff\n", {high_bytes(), "\xff"}, high_bytes() + "\n\xff\n"},
        {"NUL bytes", raw("a\0b\n\0\0\n\0"), {raw("a\0b"), raw("\0\0"), raw("\0")}, raw("a\0b\n\0\0\n\0\n")},
        {"NUL as the 127th byte", std::string(126, 'n') + '\0' + "tail\n", {std::string(126, 'n') + '\0' + "tail"},
         std::string(126, 'n') + '\0' + "tail\n"},
        {"invalid UTF-8", "\xc3\n\xe2\x82\n\xc0\xaf\xed\xa0\x80\xf8\n", {"\xc3", "\xe2\x82", "\xc0\xaf\xed\xa0\x80\xf8"},
         "\xc3\n\xe2\x82\n\xc0\xaf\xed\xa0\x80\xf8\n"},
    };
}

// The parameter is the value of read_by_char, so each test of this fixture runs once per reading
// mode.
class FileIoTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        fresh_editor();
        // Set after fresh_editor, so that a reset done there cannot undo it.
        read_by_char = GetParam();
        // With encryption on, the bytes on disk would not be those that the tests compare.
        files_state.crypt_active = 0;
    }
    // The mode is a global; later tests outside this fixture expect it to be 0.
    void TearDown() override { read_by_char = 0; }
    TempDir dir;
};

TEST_P(FileIoTest, LinesRoundTripByteForByte)
{
    for (const RoundTrip &c : round_trips()) {
        SCOPED_TRACE(c.name);
        put_file(dir.file("in"), c.file);
        int last = -1;
        std::vector<std::string> lines = read_lines(dir.file("in"), &last);
        EXPECT_EQ(last, FILE_EOF);
        EXPECT_EQ(lines, c.lines);
        // The in-place read must give the same lines and end in the same way as the copying read
        // above.
        EXPECT_EQ(read_lines(dir.file("in"), &last, true), c.lines);
        EXPECT_EQ(last, FILE_EOF);
        write_lines(dir.file("out"), lines);
        EXPECT_EQ(get_file(dir.file("out")), c.written);
    }
}

// A NUL byte is a byte of the line like any other: the line goes on after
// it, also when it ends a block of the reader.
TEST_P(FileIoTest, NulBytesAreKept)
{
    // These are 10 bytes, so 65536 - 1 - 10 = 65525 x's follow and the NUL lands at offset 65535.
    // The "y" then opens the second block, and the reader must join it to the same line.
    std::string front = raw("a\0b\n\0\0\nc\0\n");
    // The reader's blocks are 64 KiB: this NUL is the last byte of the first.
    std::string around_block = std::string((1 << 16) - 1 - front.size(), 'x') + '\0' + "y\n";
    put_file(dir.file("nul"), front + around_block);
    std::vector<std::string> expected{raw("a\0b"), raw("\0\0"), raw("c\0"), around_block.substr(0, around_block.size() - 1)};
    EXPECT_EQ(read_lines(dir.file("nul")), expected);
    EXPECT_EQ(read_lines(dir.file("nul"), nullptr, true), expected);
}

TEST_P(FileIoTest, LineBufferReturnsToBaseSizeAfterLongLine)
{
    put_file(dir.file("long"), std::string(5000, 'x') + "\nshort\n");
    ASSERT_EQ(file_open_read(dir.file("long").c_str()), FILE_OK);
    ASSERT_EQ(file_read_line(), FILE_OK);
    EXPECT_EQ(files_state.line_length, 5000);
    // The 5000 bytes of the line and its closing NUL need at least 5001.
    EXPECT_GE(files_state.line_capacity, 5001u);
    ASSERT_EQ(file_read_line(), FILE_OK);
    EXPECT_STREQ(files_state.line_buffer, "short");
    // The room gained for a long line is given up at the next read, so one long line does not keep
    // its memory for the rest of the file.
    EXPECT_EQ(files_state.line_capacity, LINE_BUFFER_BASE);
    EXPECT_EQ(file_read_line(), FILE_EOF);
    // Reading on after the end reports the end again.
    EXPECT_EQ(file_read_line(), FILE_EOF);
    EXPECT_EQ(file_close(), FILE_OK);
    // Closing gives up the line buffer, so a line still needed must be copied before that.
    EXPECT_EQ(files_state.line_buffer, nullptr);
}

// The function at the end names the two runs, so a failure shows which reading mode it came from.
INSTANTIATE_TEST_SUITE_P(Modes, FileIoTest, ::testing::Values(0, 1),
                         [](const auto &info) { return info.param ? "CharacterMode" : "BlockMode"; });

TEST(FileIo, EncipheredLinesReadBackWithTheSameState)
{
    fresh_editor();
    TempDir dir;
    std::vector<std::string> plain = {"Secret text, line one", "\tline two\x01\xfe", ""};
    files_state.crypt_active = 1;
    // Called before the write and again before the read, so both start from the same cipher state.
    // Without the second call the read would go on from the state the write left behind.
    crypt_bytes(nullptr, 0);
    write_lines(dir.file("c"), plain);
    std::string disk = get_file(dir.file("c"));
    EXPECT_NE(disk.substr(0, 6), "Secret");
    // Three lines give exactly 3 breaks: the breaks stay readable on disk, and no enciphered byte
    // may turn into one, or the file would split in the wrong places.
    EXPECT_EQ(std::count(disk.begin(), disk.end(), '\n'), 3);
    crypt_bytes(nullptr, 0);
    EXPECT_EQ(read_lines(dir.file("c")), plain);
    // The switch is shared state; left on, it would encipher what later tests write.
    files_state.crypt_active = 0;
}

TEST(FileIo, OpenFailuresAndExistence)
{
    fresh_editor();
    TempDir dir;
    EXPECT_EQ(file_open_read(dir.file("missing").c_str()), FILE_NOT_FOUND);
    EXPECT_EQ(file_exists(dir.file("missing").c_str()), FALSE);
    put_file(dir.file("here"), "x\n");
    EXPECT_EQ(file_exists(dir.file("here").c_str()), TRUE);
    // A missing directory is a plain error for writing, while a missing file has a status of its
    // own for reading.
    EXPECT_EQ(file_open_write(dir.file("no/such/dir").c_str()), FILE_ERROR);
    EXPECT_EQ(fake.row(23), "Cannot open file for writing");
}

TEST(FileIo, ReadingADirectoryIsAReadError)
{
    fresh_editor();
    TempDir dir;
    // The open succeeds on a directory, so a caller must check the status of the first read too.
    ASSERT_EQ(file_open_read(dir.path().c_str()), FILE_OK);
    EXPECT_EQ(file_read_line(), FILE_ERROR);
    EXPECT_EQ(fake.row(23), "File read error");
    file_close();
}

TEST(FileIo, EmptyLineWritesOneLineBreak)
{
    fresh_editor();
    TempDir dir;
    // One empty line still gives a break, unlike a list of no lines, which leaves the file empty.
    write_lines(dir.file("e"), {""});
    EXPECT_EQ(get_file(dir.file("e")), "\n");
}

// A FIFO, a socket or a device is never read (it could block the editor or
// never end); the open says what it is and does not wait.
TEST(FileIo, FilesThatAreNotFilesAreRefusedWithoutBlocking)
{
    fresh_editor();
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    // The link is followed to judge the kind of file, but the message shows the path as it was
    // given.
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    struct sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::string sock_path = dir.file("sock");
    // The array in the address has a fixed size; strictly less leaves room for the NUL that strcpy
    // adds.
    ASSERT_LT(sock_path.size(), sizeof address.sun_path);
    strcpy(address.sun_path, sock_path.c_str());
    // Binding is what creates the socket file on disk.
    ASSERT_EQ(bind(sock, reinterpret_cast<struct sockaddr *>(&address), sizeof address), 0);
    struct Case {
        std::string path;
        std::string kind;
    } cases[] = {
        {dir.file("fifo"), "a FIFO"},
        {dir.file("zero"), "a character device"},
        {"/dev/null", "a character device"},
        {sock_path, "a socket"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(file_open_read(c.path.c_str()), FILE_ERROR);
        EXPECT_EQ(fake.row(23), "(" + c.path + " is " + c.kind + ", not read)");
        // Closing after a refused open is harmless and reports success.
        EXPECT_EQ(file_close(), FILE_OK);
    }
    close(sock);
    EXPECT_EQ(file_exists(dir.file("fifo").c_str()), TRUE);  // it does exist, and the test did not block
}

// Writing to a FIFO or a character device is allowed; a FIFO that nothing
// reads fails at once instead of waiting for a reader.
TEST(FileIo, WritingToAFifoOrADevice)
{
    fresh_editor();
    TempDir dir;
    std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    EXPECT_EQ(file_open_write(fifo.c_str()), FILE_ERROR);
    EXPECT_EQ(fake.row(23), "Cannot open file for writing");

    // A non-blocking open for reading succeeds without a writer. It has to come before the write,
    // which fails while nobody has the FIFO open.
    int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    // Both lines fit in the pipe, so the write finishes although nothing reads until afterwards.
    write_lines(fifo, {"through", "the pipe"});
    char got[64] = {};
    // "through" and its break are 8 bytes, "the pipe" and its break 9, together 17. Reading one
    // byte less than the array holds keeps a zero at the end for the string comparison.
    EXPECT_EQ(read(reader, got, sizeof got - 1), 17);
    EXPECT_STREQ(got, "through\nthe pipe\n");
    close(reader);

    // The same device is refused for reading; here the open, the write and the close must all
    // succeed.
    write_lines("/dev/null", {"gone"});
}

}  // namespace
