// Restricted mode's last check where files are opened: only the files named
// on the command line are written, and only those and the files the editor
// found itself are read, however a buffer came by its file name.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "buffers/buffer.hpp"
#include "command/commands.hpp"
#include "files/file_commands.hpp"
#include "files/file_io.hpp"
#include "files/restricted_files.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string message_line() { return fake.row(fake.rows - 1); }

// Works in the scratch directory, where "named" and "new" were named on the
// command line and "help" was found by the editor as its help file.
class RestrictedFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        put_file("named", "named text\n");
        put_file("help", "help text\n");
        put_file("other", "other text\n");
        put_file("secret", "secret text\n");
        mkdir("sub", 0755);
        ASSERT_EQ(symlink("named", "alias"), 0);
        permit_file("named", FileUse::write);
        permit_file("new", FileUse::write);
        permit_file("help", FileUse::read);
        restricted = TRUE;
    }
    void TearDown() override
    {
        restricted = FALSE;
        forget_permitted_files();
        EXPECT_EQ(chdir(saved_cwd), 0);
    }

    // Saves a changed buffer holding "saved" to `name`, as ^X^S would.
    static int save_as(const std::string &name)
    {
        set_text("saved");
        velmo::strncpy(current_buffer->file_name, name.c_str(), FILE_NAME_SIZE - 1);
        current_buffer->flags |= BUFFER_CHANGED;
        return save_file(FALSE, 1);
    }

    TempDir dir;
    char saved_cwd[4096];
};

TEST_F(RestrictedFilesTest, OnlyTheNamedFilesAreWritten)
{
    // Beside the scratch directory, under a name of its own.
    std::string outside = "../" + dir.path().substr(dir.path().rfind('/') + 1) + "-outside";
    struct Case {
        std::string name;    // the buffer's file name
        bool written;        // the save goes through
        std::string file;    // the file to look at afterwards
        std::string before;  // its contents before (empty: it did not exist)
    } cases[] = {
        {"named", true, "named", "named text\n"},
        {"./named", true, "named", "named text\n"},
        {dir.path() + "/sub/../named", true, "named", "named text\n"},
        {"alias", true, "named", "named text\n"},  // a link to a named file is that file
        {"new", true, "new", ""},                  // named, though it did not exist yet
        {"other", false, "other", "other text\n"},
        {"help", false, "help", "help text\n"},  // found by the editor, read only
        {"sub/named", false, "sub/named", ""},
        {outside, false, outside, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.before.empty()) put_file(c.file, c.before);
        fake.clear_log();
        EXPECT_EQ(save_as(c.name), c.written ? TRUE : FALSE);
        if (c.written) {
            EXPECT_EQ(get_file(c.file), "saved\n");
            EXPECT_EQ(message_line(), "(Wrote 1 line)");
            EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
        } else {
            EXPECT_EQ(message_line(), "(That file is RESTRICTED)");
            EXPECT_EQ(access(c.file.c_str(), F_OK) == 0, !c.before.empty());
            if (!c.before.empty()) {
                EXPECT_EQ(get_file(c.file), c.before);
            }
            EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
        }
    }
    // The new file, once written, is still the file that was named.
    EXPECT_EQ(save_as("new"), TRUE);
}

TEST_F(RestrictedFilesTest, OnlyTheNamedFilesAndTheEditorsOwnAreRead)
{
    struct Case {
        const char *name;
        bool read;
        const char *text;  // the buffer's text afterwards
    } cases[] = {
        {"named", true, "named text"},
        {"./alias", true, "named text"},
        {"help", true, "help text"},
        {"other", false, ""},
        {"secret", false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        set_text("");
        current_buffer->flags &= ~BUFFER_CHANGED;
        EXPECT_EQ(read_into_buffer(c.name, FALSE), c.read ? TRUE : FALSE);
        EXPECT_EQ(buffer_text(), c.text);
        if (!c.read) {
            EXPECT_EQ(message_line(), "(That file is RESTRICTED)");
        }
    }
    // The open itself refuses, whoever asks.
    EXPECT_EQ(file_open_read("secret"), FILE_ERROR);
    EXPECT_EQ(file_open_write("secret"), FILE_ERROR);
    EXPECT_EQ(get_file("secret"), "secret text\n");
}

TEST_F(RestrictedFilesTest, ALinkPutInPlaceOfANamedFileLeadsNowhere)
{
    ASSERT_EQ(unlink("named"), 0);
    ASSERT_EQ(symlink("secret", "named"), 0);
    set_text("");
    EXPECT_EQ(read_into_buffer("named", FALSE), FALSE);
    EXPECT_EQ(buffer_text(), "");
    EXPECT_EQ(save_as("named"), FALSE);
    EXPECT_EQ(message_line(), "(That file is RESTRICTED)");
    EXPECT_EQ(get_file("secret"), "secret text\n");
}

TEST_F(RestrictedFilesTest, WithoutRestrictedModeEveryFileIsReached)
{
    restricted = FALSE;
    EXPECT_EQ(save_as("other"), TRUE);
    EXPECT_EQ(get_file("other"), "saved\n");
    set_text("");
    EXPECT_EQ(read_into_buffer("secret", FALSE), TRUE);
    EXPECT_EQ(buffer_text(), "secret text");
}

}  // namespace
