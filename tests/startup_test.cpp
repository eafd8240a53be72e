// Start-up reads the command line: options set their state, and every file
// named gets an unread buffer with the modes of the options before it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buffers/buffer.hpp"
#include "core/globals.hpp"
#include "files/crypt.hpp"
#include "search/search_state.hpp"
#include "startup.hpp"
#include "support/test_editor.hpp"

class StartupArguments : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }

    // Calls process_arguments as a program's main would. The vector is taken by value so that the
    // program name can go in front and each string can lend writable characters. Those strings die
    // on return, so nothing the tests read afterwards may point into them.
    StartupOptions walk(std::vector<std::string> args)
    {
        // The insertion can move the strings, so it has to come before their addresses are
        // collected.
        args.insert(args.begin(), "velmo");
        std::vector<char *> argv;
        for (auto &a : args) argv.push_back(a.data());
        StartupOptions options;
        process_arguments(static_cast<int>(argv.size()), argv.data(), &options);
        return options;
    }
};

TEST_F(StartupArguments, FilesGetUnreadBuffersWithTheModesOfTheOptionsBeforeThem)
{
    StartupOptions o = walk({"-v", "one.txt", "-e", "two.txt"});
    Buffer *one = find_buffer("one.txt", FALSE, 0);
    Buffer *two = find_buffer("two.txt", FALSE, 0);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(o.first_file, one);
    EXPECT_STREQ(one->file_name, "one.txt");
    EXPECT_EQ(one->active, 0);
    EXPECT_EQ(two->active, 0);
    EXPECT_NE(one->modes & MODE_VIEW, 0);
    // The bit must be clear although -v came first, because -e stands between the two names.
    EXPECT_EQ(two->modes & MODE_VIEW, 0);
}

TEST_F(StartupArguments, OneKeyGivesEveryFollowingFileTheSameStoredKey)
{
    walk({"-ksecret", "a.txt", "b.txt"});
    Buffer *a = find_buffer("a.txt", FALSE, 0);
    Buffer *b = find_buffer("b.txt", FALSE, 0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    char expected[TEXT_SIZE] = "secret";
    crypt_bytes(nullptr, 0);
    // The 6 is the length of "secret": the text is changed in place and the terminator is left
    // alone.
    crypt_bytes(expected, 6);
    EXPECT_STREQ(a->crypt_key, expected);
    EXPECT_STREQ(b->crypt_key, expected);
    EXPECT_STRNE(a->crypt_key, "secret");
    EXPECT_NE(a->modes & MODE_CRYPT, 0);
}

TEST_F(StartupArguments, OptionsSetTheirState)
{
    StartupOptions o = walk({"+12", "-R", "-n", "-x", "-sneedle"});
    EXPECT_TRUE(o.go_to);
    EXPECT_EQ(o.go_to_line, 12);
    EXPECT_TRUE(restricted);
    EXPECT_TRUE(read_by_char);
    EXPECT_TRUE(o.search);
    EXPECT_STREQ(search_state.search_pattern, "needle");
    // All five arguments start with + or -, so none of them counts as a file name.
    EXPECT_EQ(o.first_file, nullptr);

    // This walk fills a new StartupOptions, so the 7 cannot be confused with the 12 above.
    o = walk({"-g7", "-a"});
    EXPECT_EQ(o.go_to_line, 7);
    EXPECT_TRUE(o.error_file);
}

TEST_F(StartupArguments, LongValuesKeepTheirFirst127Characters)
{
    std::string pattern(200, 'p');
    walk({"-s" + pattern});
    EXPECT_EQ(std::string(search_state.search_pattern), pattern.substr(0, 127));
    StartupOptions o = walk({"-k" + std::string(200, 'k')});
    EXPECT_EQ(std::string(o.key), std::string(127, 'k'));
}

TEST_F(StartupArguments, AMissingAtFileCountsAsRun)
{
    StartupOptions o = walk({"@no-such-startup-file-here.cmd"});
    EXPECT_TRUE(o.startup_file_run);
}

TEST_F(StartupArguments, AFileNameTooLongForABufferIsRefused)
{
    // A name of FILE_NAME_SIZE characters leaves no room for a terminator in an array of that
    // size. Refusing it must not end the walk: ok.txt still becomes the first file.
    StartupOptions o = walk({std::string(FILE_NAME_SIZE, 'f'), "ok.txt"});
    EXPECT_EQ(o.refused_files, 1);
    ASSERT_NE(o.first_file, nullptr);
    EXPECT_STREQ(o.first_file->file_name, "ok.txt");
}
