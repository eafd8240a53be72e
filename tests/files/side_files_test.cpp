// A file written in place has a synced copy of its original on disk while it
// is written; temporary files and copies carry the editor's process id, so
// those left by a killed editor are reported on reading and removed by the
// next save.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "command/commands.hpp"
#include "files/file_commands.hpp"
#include "files/file_io.hpp"
#include "files/file_write.hpp"
#include "files/files_state.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

std::string message_line() { return fake.row(fake.rows - 1); }

// The names in `names` that begin with `prefix`.
std::set<std::string> starting_with(const std::set<std::string> &names, const std::string &prefix)
{
    std::set<std::string> found;
    for (const std::string &n : names)
        if (n.compare(0, prefix.size(), prefix) == 0) found.insert(n);
    return found;
}

// The id of a process that has ended.
pid_t dead_pid()
{
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

class SideFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor(24, 200);  // wide enough for the long names
        saved_umask = umask(022);
    }
    void TearDown() override { umask(saved_umask); }

    // A file with a second link, which is therefore written in place.
    std::string linked_file(const std::string &text)
    {
        std::string path = dir.file("f");
        put_file(path, text);
        EXPECT_EQ(link(path.c_str(), dir.file("other-name").c_str()), 0);
        return path;
    }

    TempDir dir;
    mode_t saved_umask = 0;
};

TEST_F(SideFilesTest, AFileWrittenInPlaceHasASyncedPrivateCopyUntilItIsWhole)
{
    std::string path = linked_file("original\n");
    ASSERT_EQ(file_open_write(path.c_str()), FILE_OK);
    ASSERT_EQ(write_method(), WriteMethod::in_place);
    std::string prefix = ".f.velmo-backup-" + std::to_string(getpid()) + "-";
    std::set<std::string> backups = starting_with(dir.entries(), prefix);
    ASSERT_EQ(backups.size(), 1u);
    std::string backup = dir.file(*backups.begin());
    EXPECT_EQ(get_file(backup), "original\n");
    EXPECT_EQ(mode_of(backup), 0600u);
    ASSERT_EQ(file_write_line("new", 3), FILE_OK);
    ASSERT_EQ(file_close(), FILE_OK);
    EXPECT_EQ(get_file(path), "new\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"f", "other-name"}));
}

// An editor killed half-way through writing in place leaves the copy; the
// next read of the file says where it is.
TEST_F(SideFilesTest, AKilledInPlaceSaveLeavesTheOriginalAndTheNextReadSaysSo)
{
    std::string original;
    for (int i = 0; i < 20000; ++i) original += "original line " + std::to_string(i) + "\n";
    std::string path = linked_file(original);
    pid_t child = fork();
    if (child == 0) {
        if (file_open_write(path.c_str()) != FILE_OK) _exit(1);
        for (int i = 0; i < 5000; ++i) file_write_line("new text that goes over the old", 31);
        kill(getpid(), SIGKILL);  // dies with the file half written
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::set<std::string> backups = starting_with(dir.entries(), ".f.velmo-backup-" + std::to_string(child) + "-");
    ASSERT_EQ(backups.size(), 1u);
    std::string backup = dir.file(*backups.begin());
    EXPECT_EQ(get_file(backup), original);
    EXPECT_NE(get_file(path), original);

    EXPECT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(A save was cut short: the file before it is in " + backup + ")");
    EXPECT_TRUE(files_state.read_warning);

    // A good save of the file removes what the dead editor left.
    current_buffer->flags |= BUFFER_CHANGED;
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"f", "other-name"}));
    EXPECT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line().substr(0, 6), "(Read ");
}

// Only what an editor that is gone left is reported or removed: the files of
// a live one (here process 1) are in use.
TEST_F(SideFilesTest, LeftoversOfDeadEditorsGoAtTheNextSaveAndThoseOfLiveOnesStay)
{
    std::string path = dir.file("f");
    put_file(path, "text\n");
    std::string dead = std::to_string(dead_pid());
    const std::string dead_temp = ".f.velmo-" + dead + "-Ab12Cd", live_temp = ".f.velmo-1-Ab12Cd";
    const std::string live_backup = ".f.velmo-backup-1-Zz9Yy8", unrelated = ".g.velmo-" + dead + "-Ab12Cd";
    for (const std::string &n : {dead_temp, live_temp, live_backup, unrelated}) put_file(dir.file(n), "left\n");

    EXPECT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    EXPECT_EQ(message_line(), "(Read 1 line)");  // a live editor's copy is no sign of a cut save

    current_buffer->flags |= BUFFER_CHANGED;
    ASSERT_EQ(save_file(FALSE, 1), TRUE);  // a rename save
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"f", live_temp, live_backup, unrelated}));
}

// The temporary file of a rename save and a rescue file's carry the process
// id too.
TEST_F(SideFilesTest, TemporaryFilesCarryTheProcessId)
{
    std::string path = dir.file("f");
    put_file(path, "old\n");
    ASSERT_EQ(file_open_write(path.c_str()), FILE_OK);
    ASSERT_EQ(write_method(), WriteMethod::replacement);
    EXPECT_EQ(starting_with(dir.entries(), ".f.velmo-" + std::to_string(getpid()) + "-").size(), 1u);
    file_close();
    ASSERT_EQ(file_open_new_private(dir.file("r.save").c_str()), FILE_OK);
    EXPECT_EQ(starting_with(dir.entries(), ".r.save.velmo-" + std::to_string(getpid()) + "-").size(), 1u);
    file_close();
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"f", "r.save"}));
}

// A directory that takes no new file has the copy made in $TMPDIR, named
// after the file and its inode so a later read finds it. The save runs under
// an ordinary user id, as root may write anywhere.
TEST_F(SideFilesTest, ACopyGoesToTmpdirWhenTheDirectoryTakesNoNewFile)
{
    const uid_t nobody = 65534;
    std::string sub = dir.file("ro"), path = dir.file("ro/f"), tmp = dir.file("tmp");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    ASSERT_EQ(mkdir(tmp.c_str(), 0777), 0);
    chmod(tmp.c_str(), 0777);
    put_file(path, "old\n");
    chmod(path.c_str(), 0666);
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(sub.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    pid_t child = fork();
    if (child == 0) {
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(100);
        setenv("TMPDIR", tmp.c_str(), 1);
        if (file_open_write(path.c_str()) != FILE_OK || write_method() != WriteMethod::in_place) _exit(1);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot take an ordinary user id here";
    ASSERT_TRUE(WIFSIGNALED(status)) << WEXITSTATUS(status);
    std::set<std::string> backups = dir.entries("tmp");
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_EQ(get_file(tmp + "/" + *backups.begin()), "old\n");
    setenv("TMPDIR", tmp.c_str(), 1);
    EXPECT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    unsetenv("TMPDIR");
    EXPECT_EQ(message_line(), "(A save was cut short: the file before it is in " + tmp + "/" + *backups.begin() + ")");
}

}  // namespace
