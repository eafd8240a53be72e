// The cipher: its own inverse, printable bytes only, and the key preparation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "command/commands.hpp"
#include "files/crypt.hpp"
#include "files/files_state.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Exercises crypt_bytes, which changes bytes in place and carries its state from one call to the
// next, and the functions that prime it from a buffer's key. A call with a null pointer and length
// 0 starts the state afresh. The helper here does that and then returns an enciphered copy, and as
// the cipher is its own inverse it deciphers as well. Tests of prepare_crypt and
// set_encryption_key work on current_buffer, so they call fresh_editor first.
std::string crypt_from_reset(std::string text)
{
    crypt_bytes(nullptr, 0);
    crypt_bytes(text.data(), static_cast<int>(text.size()));
    return text;
}

TEST(CryptTest, IsItsOwnInverseAndKeepsNonPrintableBytes)
{
    // The space after \xff matters: a hex escape takes every hex digit that follows, and the e of
    // "end" is one.
    const std::string plain = "Hello, World! ~{}|\tTab\x01\x7f\x80\xe9\xff end";
    std::string secret = crypt_from_reset(plain);
    EXPECT_NE(secret, plain);
    ASSERT_EQ(secret.size(), plain.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(plain[i]);
        // The cipher maps 0x20 to 0x7E onto itself: 'H' (0x48) must stay in that range, while 0x7F
        // and 0xE9 must come back unchanged.
        if (c < 0x20 || c >= 0x7F)
            EXPECT_EQ(secret[i], plain[i]) << i;
        else
            EXPECT_TRUE(secret[i] >= 0x20 && secret[i] <= 0x7E) << i;
    }
    EXPECT_EQ(crypt_from_reset(secret), plain);
}

TEST(CryptTest, BytesOutsideTheRangeLeaveTheStateAlone)
{
    std::string a = "\t\t\x90\xff";
    crypt_bytes(nullptr, 0);
    crypt_bytes(a.data(), static_cast<int>(a.size()));
    std::string after = "abc";
    // No reset comes before this call, so had the four bytes above moved the state, "abc" would
    // encipher differently than from a reset.
    crypt_bytes(after.data(), 3);
    EXPECT_EQ(a, "\t\t\x90\xff");
    EXPECT_EQ(after, crypt_from_reset("abc"));
}

TEST(CryptTest, AStreamDecipheredInOtherPiecesGivesTheSameText)
{
    // The file is one stream: lines enciphered one after another must decipher
    // the same way, whatever the split.
    std::string plain = "first line of text and a second one";
    std::string secret = crypt_from_reset(plain);
    crypt_bytes(nullptr, 0);
    // Cuts after "first line ", giving pieces of 11 and 24 bytes; the second call continues from
    // the state the first one left.
    std::string a = secret.substr(0, 11), b = secret.substr(11);
    crypt_bytes(a.data(), static_cast<int>(a.size()));
    crypt_bytes(b.data(), static_cast<int>(b.size()));
    EXPECT_EQ(a + b, plain);
}

TEST(CryptTest, PrepareCryptKeepsTheStoredKeyAndPrimesTheSameStateEachTime)
{
    fresh_editor();
    current_buffer->modes |= MODE_CRYPT;
    strcpy(current_buffer->crypt_key, "k3y!");
    ASSERT_EQ(prepare_crypt(), TRUE);
    EXPECT_TRUE(files_state.crypt_active);
    std::string first = "same text";
    crypt_bytes(first.data(), static_cast<int>(first.size()));
    // Without priming again, the second text would continue from the state left by the first and
    // come out different.
    ASSERT_EQ(prepare_crypt(), TRUE);
    std::string second = "same text";
    crypt_bytes(second.data(), static_cast<int>(second.size()));
    EXPECT_EQ(first, second);
    // As crypt_bytes overwrites its input, priming must not run on the stored key itself, or the
    // next call would start from another key.
    EXPECT_STREQ(current_buffer->crypt_key, "k3y!");
}

TEST(CryptTest, PlainBuffersAreNotEnciphered)
{
    fresh_editor();
    files_state.crypt_active = TRUE;
    // TRUE means the caller may go on, not that a cipher is in use; the flag left set above must
    // be cleared.
    EXPECT_EQ(prepare_crypt(), TRUE);
    EXPECT_FALSE(files_state.crypt_active);
}

TEST(CryptTest, SetEncryptionKeyStoresTheEncipheredKeyWithoutEcho)
{
    fresh_editor();
    fake.queue("secret\r");
    ASSERT_EQ(set_encryption_key(FALSE, 1), TRUE);
    // The key is kept enciphered, not as typed. Printable bytes stay printable, so no zero byte
    // can cut the stored string short.
    EXPECT_EQ(std::string(current_buffer->crypt_key), crypt_from_reset("secret"));
    EXPECT_EQ(fake.row(23).find("secret"), std::string::npos);
    EXPECT_EQ(display_input, 1);
}

TEST(CryptTest, AnEmptyKeyReplyCancels)
{
    fresh_editor();
    current_buffer->modes |= MODE_CRYPT;
    fake.queue("\r");
    EXPECT_EQ(prepare_crypt(), FALSE);
    EXPECT_FALSE(files_state.crypt_active);
    EXPECT_STREQ(current_buffer->crypt_key, "");
}

TEST(CryptTest, PrepareCryptLeavesTheStateOfOnePassOverTheStoredKey)
{
    fresh_editor();
    current_buffer->modes |= MODE_CRYPT;
    strcpy(current_buffer->crypt_key, "stored key");
    ASSERT_EQ(prepare_crypt(), TRUE);
    std::string primed = "some text";
    crypt_bytes(primed.data(), static_cast<int>(primed.size()));

    // Only the state left by the pass over this copy of the key matters, not its enciphered bytes.
    std::string key = "stored key", expected = "some text";
    crypt_bytes(nullptr, 0);
    crypt_bytes(key.data(), static_cast<int>(key.size()));
    crypt_bytes(expected.data(), static_cast<int>(expected.size()));
    EXPECT_EQ(primed, expected);
}

TEST(CryptTest, TheKeyPromptIsClearedAfterwardsAndEchoComesBackOnEveryPath)
{
    struct Case {
        const char *keys;
        // The replies are a key, an empty line, and an abort after three typed characters.
        int result;
    } cases[] = {{"secret\r", TRUE}, {"\r", FALSE}, {"sec\x07", ABORT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        fresh_editor();
        fake.queue(c.keys);
        EXPECT_EQ(set_encryption_key(FALSE, 1), c.result);
        EXPECT_NE(fake.output.find("Encryption String: "), std::string::npos);
        EXPECT_EQ(display_input, 1);
        if (c.result == TRUE) {
            EXPECT_EQ(fake.row(23), "");
        } else {
            EXPECT_STREQ(current_buffer->crypt_key, "");
        }
    }
}

}  // namespace
