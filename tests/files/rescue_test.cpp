// Rescue files: where a changed buffer's text goes when the editor must leave
// unasked, and the notice a later read gives when one waits beside the file.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>

#include "files/file_commands.hpp"
#include "files/files_state.hpp"
#include "files/rescue_file.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string message_line() { return fake.row(fake.rows - 1); }

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const std::string &value) : name_(name)
    {
        const char *old = getenv(name);
        had_ = old != nullptr;
        if (had_) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char *name_;
    bool had_ = false;
    std::string old_;
};

// Works in `directory` for the life of the object.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::string &directory)
    {
        char *here = getcwd(nullptr, 0);
        old_ = here;
        free(here);
        EXPECT_EQ(chdir(directory.c_str()), 0);
    }
    ~ScopedCwd() { EXPECT_EQ(chdir(old_.c_str()), 0); }

private:
    std::string old_;
};

class RescueTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_editor(); }

    // The current buffer holds `text`, changed, with the file `name`.
    Buffer *changed(const std::string &text, const std::string &name)
    {
        set_text(text);
        velmo::strncpy(current_buffer->file_name, name.c_str(), FILE_NAME_SIZE - 1);
        current_buffer->flags |= BUFFER_CHANGED;
        return current_buffer;
    }

    TempDir dir;
};

TEST_F(RescueTest, TextGoesBesideItsFileInAPrivateFileAndTheFileIsUntouched)
{
    put_file(dir.file("notes.txt"), "good\n");
    chmod(dir.file("notes.txt").c_str(), 0644);
    ASSERT_TRUE(rescue_buffer(changed("half\ndone", dir.file("notes.txt"))));
    EXPECT_EQ(get_file(dir.file("notes.txt")), "good\n");
    EXPECT_EQ(get_file(dir.file("notes.txt.save")), "half\ndone\n");
    EXPECT_EQ(mode_of(dir.file("notes.txt.save")), 0600u);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"notes.txt", "notes.txt.save"}));  // no temporary file left
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
}

TEST_F(RescueTest, TakenNamesAreNeverWrittenOver)
{
    put_file(dir.file("f.save"), "first rescue\n");
    put_file(dir.file("f.save.1"), "second rescue\n");
    ASSERT_TRUE(rescue_buffer(changed("third", dir.file("f"))));
    EXPECT_EQ(get_file(dir.file("f.save")), "first rescue\n");
    EXPECT_EQ(get_file(dir.file("f.save.1")), "second rescue\n");
    EXPECT_EQ(get_file(dir.file("f.save.2")), "third\n");
}

// Where no file of its own can go, the text goes to "velmo.save" in the
// current directory, else in $HOME, else in $TMPDIR.
TEST_F(RescueTest, FallsBackToTheCurrentDirectoryThenHomeThenTmpdir)
{
    struct Case {
        const char *what;
        const char *file;  // the buffer's file name
        bool cwd_gone;     // the current directory has been removed
        bool home_gone;    // $HOME names no directory
        const char *where; // the rescue file, below dir
    } cases[] = {
        {"no file name", "", false, false, "cwd/velmo.save"},
        {"file in a missing directory", "/nonexistent-dir/x.txt", false, false, "cwd/velmo.save"},
        {"current directory gone too", "/nonexistent-dir/x.txt", true, false, "home/velmo.save"},
        {"no file name, nothing but TMPDIR", "", true, true, "tmp/velmo.save"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *sub : {"cwd", "home", "tmp"}) {
            std::filesystem::remove_all(dir.file(sub));
            ASSERT_EQ(mkdir(dir.file(sub).c_str(), 0755), 0);
        }
        ScopedEnv home("HOME", c.home_gone ? dir.file("no-home") : dir.file("home"));
        ScopedEnv tmp("TMPDIR", dir.file("tmp"));
        ScopedCwd cwd(dir.file("cwd"));
        if (c.cwd_gone) {
            ASSERT_EQ(rmdir(dir.file("cwd").c_str()), 0);
        }
        ASSERT_TRUE(rescue_buffer(changed("kept", c.file)));
        EXPECT_EQ(get_file(dir.file(c.where)), "kept\n");
        EXPECT_EQ(mode_of(dir.file(c.where)), 0600u);
    }
}

void set_age(const std::string &path, time_t seconds_ago)
{
    struct timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds_ago;
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Reading a file says so when a rescue file newer than the file is beside it
// (the newest, when there are several); an older one is not mentioned.
TEST_F(RescueTest, ReadingAFileTellsOfANewerRescueFile)
{
    std::string file = dir.file("notes.txt");
    put_file(file, "old\n");
    set_age(file, 100);
    put_file(file + ".save", "rescued\n");
    set_age(file + ".save", 50);
    EXPECT_EQ(read_into_buffer(file.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(A rescued version was saved as " + file + ".save)");
    EXPECT_TRUE(files_state.read_warning);

    put_file(file + ".save.1", "rescued later\n");
    set_age(file + ".save.1", 10);
    EXPECT_EQ(read_into_buffer(file.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(A rescued version was saved as " + file + ".save.1)");

    put_file(file, "saved since\n");  // newer than both
    EXPECT_EQ(read_into_buffer(file.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(Read 1 line)");
    EXPECT_FALSE(files_state.read_warning);
}

}  // namespace
