// Restricted mode (-r) from command lines: every command and variable that
// could reach a file or the shell is refused before it does anything; what
// only answers questions (&fin, &env) still works.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "buffers/buffer.hpp"
#include "files/restricted_files.hpp"
#include "files/temp_dir.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Runs command lines with restricted mode on and checks after each one that the file name, the
// buffers, the text and the disk are as before. The fixture works in a temporary directory and
// creates its files while the mode is still off, then switches it on as its last step. A final
// test runs similar lines with the mode off, which shows that the refusals come from the mode and
// not from a broken set-up.
constexpr const char *REFUSED = "(That command is RESTRICTED)";

class RestrictedModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        reset_macro_state();
        ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        put_file("named.txt", "named\n");
        // Running this file would insert "ran", so the empty-text check after each case reveals an
        // execution.
        put_file("x.cmd", "insert-string ran\n");
        chmod("x.cmd", 0644);
        put_file("secret", "secret\n");
        permit_file("named.txt", FileUse::write);
        velmo::strncpy(current_buffer->file_name, "named.txt", FILE_NAME_SIZE - 1);
        restricted = TRUE;
    }
    // The mode and the permitted files are global and would reach later tests. The old directory
    // is restored here because dir is destroyed only after TearDown.
    void TearDown() override
    {
        restricted = FALSE;
        forget_permitted_files();
        reset_macro_state();
        EXPECT_EQ(chdir(saved_cwd), 0);
    }
    // Walks the buffer list; a higher count would show that a refused find-file or view-file had
    // already made a buffer.
    static int buffer_count()
    {
        int n = 0;
        for (const Buffer *b = buffer_list; b != nullptr; b = b->next) ++n;
        return n;
    }

    TempDir dir;
    char saved_cwd[4096];
};

TEST_F(RestrictedModeTest, CommandsAndVariablesThatReachFilesAreRefused)
{
    struct Case {
        const char *line;
        int status;
        const char *message;  // null: whatever the command says
    } cases[] = {
        {"read-file secret", FALSE, REFUSED},
        {"insert-file secret", FALSE, REFUSED},
        {"find-file secret", FALSE, REFUSED},
        {"view-file secret", FALSE, REFUSED},
        {"write-file victim", FALSE, REFUSED},
        {"change-file-name victim", FALSE, REFUSED},
        {"execute-file x.cmd", FALSE, REFUSED},
        {"execute-file secret", FALSE, REFUSED},
        {"shell-command \"echo x >victim\"", FALSE, REFUSED},
        {"pipe-command \"cat secret\"", FALSE, REFUSED},
        {"filter-buffer \"cat secret\"", FALSE, REFUSED},
        {"execute-program \"touch victim\"", FALSE, REFUSED},
        {"i-shell", FALSE, REFUSED},
        {"set $cfname victim", FALSE, REFUSED},
        {"set $cfname secret", FALSE, REFUSED},
        // Through a variable that names the variable.
        {"set &ind %which victim", FALSE, REFUSED},
        // Questions about files are still answered; other variables are set.
        {"set %found &fin x.cmd", TRUE, nullptr},
        {"set %home &env HOME", TRUE, nullptr},
        {"set %exists &exi secret", TRUE, nullptr},
        {"set $cbufname renamed", TRUE, nullptr},
        {"set $fillcol 40", TRUE, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        // Gives %which the name "$cfname" again for every case; through it, "set &ind %which
        // victim" aims at $cfname without naming it.
        ASSERT_EQ(execute_line("set %which \"$cfname\""), TRUE);
        int buffers = buffer_count();
        fake.clear_log();
        EXPECT_EQ(execute_line(c.line), c.status);
        if (c.message != nullptr) {
            EXPECT_EQ(fake.row(fake.rows - 1), c.message);
        }
        EXPECT_STREQ(current_buffer->file_name, "named.txt");
        EXPECT_EQ(buffer_count(), buffers);
        EXPECT_EQ(buffer_text(), "");
        // -1 means that no file "victim" exists, so neither a write nor a shell command got
        // through.
        EXPECT_EQ(access("victim", F_OK), -1);
    }
    EXPECT_EQ(std::string(read_user_variable("found")), "x.cmd");
    // An unset HOME is expected as an empty value; building a std::string from a null pointer is
    // not allowed.
    EXPECT_EQ(std::string(read_user_variable("home")), getenv("HOME") != nullptr ? getenv("HOME") : "");
}

TEST_F(RestrictedModeTest, WithoutRestrictedModeTheSameLinesWork)
{
    restricted = FALSE;
    EXPECT_EQ(execute_line("execute-file x.cmd"), TRUE);
    EXPECT_EQ(buffer_text(), "ran");
    EXPECT_EQ(execute_line("set $cfname other.txt"), TRUE);
    EXPECT_STREQ(current_buffer->file_name, "other.txt");
}

}  // namespace
