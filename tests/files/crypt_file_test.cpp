// CRYPT buffers on disk: enciphered files keep their line structure and read
// back with the same key.
#include <gtest/gtest.h>

#include <string>

#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/loop.hpp"
#include "files/crypt.hpp"
#include "files/file_commands.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

void give_key(const char *key)
{
    current_buffer->modes |= MODE_CRYPT;
    fake.queue(std::string(key) + "\r");
}

class CryptFileTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { fresh_editor(); }
};

TEST_F(CryptFileTest, AFileWrittenWithAKeyReadsBackWithIt)
{
    const std::string plain = "Dear diary,\n\tindented \x01 line \xe9\xff\n\nlast words";
    std::string path = dir.file("secret.txt");
    set_text(plain);
    give_key("open sesame");
    ASSERT_EQ(write_buffer(path.c_str()), TRUE);
    std::string on_disk = get_file(path);
    ASSERT_EQ(on_disk.size(), plain.size() + 1);  // the last line gains its line end
    EXPECT_NE(on_disk.substr(0, plain.size()), plain);
    for (size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        if (c < 0x20 || c >= 0x7F) {
            EXPECT_EQ(on_disk[i], plain[i]) << "byte " << i;
        }
    }

    fresh_editor();
    give_key("open sesame");
    ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    EXPECT_EQ(buffer_text(), plain);
}

TEST_F(CryptFileTest, AWrongKeyGivesOtherPrintableTextWithoutAnError)
{
    std::string path = dir.file("secret.txt");
    set_text("attack at dawn");
    give_key("right");
    ASSERT_EQ(write_buffer(path.c_str()), TRUE);
    fresh_editor();
    give_key("a wrong key");  // keys of one length can prime the same state: the cipher is weak
    ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    std::string text = buffer_text();
    EXPECT_NE(text, "attack at dawn");
    ASSERT_EQ(text.size(), 14u);
    for (char c : text) EXPECT_TRUE(c >= 0x20 && c <= 0x7E);
}

TEST_F(CryptFileTest, AnEmptyKeyReplyCancelsTheWriteAndTheRead)
{
    std::string path = dir.file("never.txt");
    set_text("text");
    give_key("");
    EXPECT_NE(write_buffer(path.c_str()), TRUE);
    EXPECT_EQ(dir.entries().count("never.txt"), 0u);
    put_file(path, "plain\n");
    give_key("");
    EXPECT_NE(read_into_buffer(path.c_str(), FALSE), TRUE);
    EXPECT_EQ(buffer_text(), "text");
}

// From a command line the key is the next argument; a line that has run out
// of arguments gives no key, and the file must not be written or read under
// an empty key that nobody could ever type again.
TEST_F(CryptFileTest, ACommandLineWithoutAKeyNeitherWritesNorReads)
{
    std::string path = dir.file("secret.txt");
    struct Case {
        std::string line;
        int result;
        bool written;
    } cases[] = {
        {"write-file \"" + path + "\"", FALSE, false},
        {"write-file \"" + path + "\" \"\"", FALSE, false},
        {"write-file \"" + path + "\" \"right\"", TRUE, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        fresh_editor();
        unlink(path.c_str());
        set_text("attack at dawn");
        current_buffer->modes |= MODE_CRYPT;
        EXPECT_EQ(execute_line(c.line.c_str()), c.result);
        EXPECT_EQ(dir.entries().count("secret.txt"), c.written ? 1u : 0u);
        EXPECT_EQ(current_buffer->crypt_key[0] != '\0', c.written);
    }
    fresh_editor();
    set_text("kept");
    current_buffer->modes |= MODE_CRYPT;
    EXPECT_EQ(execute_line(("read-file \"" + path + "\"").c_str()), FALSE);
    EXPECT_EQ(buffer_text(), "kept");
    EXPECT_EQ(execute_line(("read-file \"" + path + "\" \"right\"").c_str()), TRUE);
    EXPECT_EQ(buffer_text(), "attack at dawn");
}

// A read hook that reads a command file of its own into a plain buffer,
// as running a command file does.
std::string hook_file;
bool in_hook = false;
int read_another_file(int, int)
{
    if (in_hook) return TRUE;  // the nested read runs the hook too
    in_hook = true;
    Buffer *saved = current_buffer;
    current_buffer = find_buffer("hook", TRUE, 0);
    int status = read_into_buffer(hook_file.c_str(), FALSE);
    current_buffer = saved;
    in_hook = false;
    return status;
}

TEST_F(CryptFileTest, AReadHookThatReadsAnotherFileLeavesTheCipherSet)
{
    std::string path = dir.file("secret.txt");
    hook_file = dir.file("hook.cmd");
    put_file(hook_file, "plain words\n");
    set_text("attack at dawn\nsecond line");
    give_key("right");
    ASSERT_EQ(write_buffer(path.c_str()), TRUE);
    fresh_editor();
    give_key("right");
    ASSERT_EQ(bind_key(HOOK_READ, read_another_file), TRUE);
    EXPECT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    reset_bindings();
    EXPECT_EQ(buffer_text(), "attack at dawn\nsecond line");
    EXPECT_EQ(buffer_text(find_buffer("hook", FALSE, 0)), "plain words");
}

}  // namespace
