// The -k option: every file after it gets the same key, and the key does not
// stay visible in the process's arguments.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/harness.hpp"

namespace {

std::string command_line_of(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(CryptE2E, TheKeyOptionCoversLaterFilesAndIsWipedFromTheArguments)
{
    Session s({.args = {"plain.txt", "-kswordfish", "one.txt", "two.txt"},
               .files = {{"plain.txt", "same words\n"}}});
    ASSERT_TRUE(s.wait_for_text("same words")) << s.screen();
    EXPECT_EQ(command_line_of(s.pid()).find("swordfish"), std::string::npos);
    // Type the same text into both enciphered files and save them.
    s.keys("^XXsame words^X^S");
    ASSERT_TRUE(s.wait_for_text("(Wrote 1 line)")) << s.screen();
    s.keys("^XXsame words^X^S");
    ASSERT_TRUE(s.wait_for([&] { return s.file_exists("two.txt"); })) << s.screen();
    s.settle();
    std::string one = s.read_file("one.txt"), two = s.read_file("two.txt");
    EXPECT_EQ(one, two);
    EXPECT_NE(one, "same words\n");
    EXPECT_EQ(one.size(), std::string("same words\n").size());
    EXPECT_NE(s.screen().find("Crypt"), std::string::npos) << s.screen();
}

}  // namespace
