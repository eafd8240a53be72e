// Lock files: taking, sharing, overriding and releasing them.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "files/lock.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

class LockTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        fresh_editor();
        release_locks();
        char pattern[] = "/tmp/velmo-lock-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override
    {
        release_locks();
        std::string cmd = "chmod -R u+w " + dir + " && rm -rf " + dir;
        ASSERT_EQ(system(cmd.c_str()), 0);
    }
    std::string path(const char *name) const { return dir + "/" + name; }
    static std::string slurp(const std::string &p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void put(const std::string &p, const std::string &text) { std::ofstream(p) << text; }
    static bool exists(const std::string &p) { return access(p.c_str(), F_OK) == 0; }
};

TEST_F(LockTest, TakesALockOnceAndRemovesItAtRelease)
{
    std::string file = path("a.txt");
    ASSERT_EQ(lock_file(file.c_str()), TRUE);
    std::string lock = file + ".lock~";
    ASSERT_TRUE(exists(lock));
    EXPECT_NE(slurp(lock).find('@'), std::string::npos);
    struct stat st;
    ASSERT_EQ(stat(lock.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);
    fake.clear_log();
    EXPECT_EQ(lock_file(file.c_str()), TRUE);  // held already: nothing asked
    EXPECT_EQ(fake.row(23), "");
    EXPECT_EQ(release_locks(), TRUE);
    EXPECT_FALSE(exists(lock));
}

TEST_F(LockTest, AnEmptyLockFileIsTakenSilently)
{
    std::string file = path("b.txt");
    put(file + ".lock~", "");
    EXPECT_EQ(lock_file(file.c_str()), TRUE);
    EXPECT_NE(slurp(file + ".lock~"), "");
}

TEST_F(LockTest, ALeftoverLockAsksAndYesEditsWithoutTakingIt)
{
    std::string file = path("c.txt");
    put(file + ".lock~", "someone@elsewhere");
    fake.queue("y");
    EXPECT_EQ(lock_file(file.c_str()), TRUE);
    EXPECT_NE(fake.row(23).find("File in use by someone@elsewhere, override?"), std::string::npos);
    release_locks();
    EXPECT_EQ(slurp(file + ".lock~"), "someone@elsewhere");  // the other lock stays
}

TEST_F(LockTest, NoOrAbortRefusesTheFile)
{
    std::string file = path("d.txt");
    put(file + ".lock~", "someone@elsewhere");
    for (const char *answer : {"n", "\x07"}) {
        SCOPED_TRACE(answer);
        fake.queue(answer);
        EXPECT_EQ(lock_file(file.c_str()), ABORT);
    }
}

TEST_F(LockTest, AHostileIdentityIsShownShortAndPrintable)
{
    fresh_editor(24, 127);  // wide enough to show the whole question
    std::string file = path("e.txt");
    put(file + ".lock~", "\x1b[2J" + std::string(120, 'x'));
    fake.queue("n");
    EXPECT_EQ(lock_file(file.c_str()), ABORT);
    std::string shown = fake.row(23);
    EXPECT_EQ(shown.find('\x1b'), std::string::npos);
    EXPECT_NE(shown.find("..., override?"), std::string::npos);
}

TEST_F(LockTest, ASymbolicLinkIsRefused)
{
    std::string file = path("f.txt");
    std::string target = path("elsewhere");
    ASSERT_EQ(symlink(target.c_str(), (file + ".lock~").c_str()), 0);
    EXPECT_EQ(lock_file(file.c_str()), ABORT);
    EXPECT_NE(fake.row(23).find("LOCK ERROR: not a regular file"), std::string::npos);
    EXPECT_FALSE(exists(target));
}

TEST_F(LockTest, APipeInPlaceOfTheLockFileIsRefusedWithoutWaiting)
{
    std::string file = path("pipe.txt");
    ASSERT_EQ(mkfifo((file + ".lock~").c_str(), 0666), 0);
    EXPECT_EQ(lock_file(file.c_str()), ABORT);
    EXPECT_NE(fake.row(23).find("LOCK ERROR: not a regular file"), std::string::npos);
}

// Somebody's lock file that this user may read but not write, in a directory
// this user may write: the holder is still asked about, and a lock that was
// never ours is not removed at the end. As root, a child with the
// unprivileged uid does the locking.
TEST_F(LockTest, AReadOnlyLockFileStillNamesItsHolder)
{
    ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
    std::string file = path("ro.txt");
    put(file + ".lock~", "someone@elsewhere");
    ASSERT_EQ(chmod((file + ".lock~").c_str(), 0444), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        fake.queue("n");
        if (lock_file(file.c_str()) != ABORT) _exit(11);
        if (fake.row(23).find("File in use by someone@elsewhere, override?") == std::string::npos) _exit(12);
        fake.queue("y");
        if (lock_file(file.c_str()) != TRUE) _exit(13);
        release_locks();
        _exit(exists(file + ".lock~") ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Run as a user who cannot write into the directory: as root, a child that
// drops to the unprivileged uid does the locking.
TEST_F(LockTest, ADirectoryWithoutWritePermissionReadsWithoutALock)
{
    ASSERT_EQ(chmod(dir.c_str(), 0555), 0);
    std::string file = path("g.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (geteuid() == 0 && setuid(65534) != 0) _exit(10);
        if (access(dir.c_str(), W_OK) == 0) _exit(11);  // the directory must refuse us
        if (lock_file(file.c_str()) != TRUE) _exit(12);
        if (fake.row(23) != "") _exit(13);
        if (release_locks() != TRUE) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(LockTest, TheTableHoldsAHundredLocks)
{
    for (int i = 0; i < 100; ++i) {
        std::string file = path(("f" + std::to_string(i)).c_str());
        ASSERT_EQ(lock_file(file.c_str()), TRUE) << i;
    }
    std::string first = path("f0"), more = path("one-more");
    EXPECT_EQ(lock_file(first.c_str()), TRUE);  // held already
    EXPECT_EQ(lock_file(more.c_str()), ABORT);
    EXPECT_EQ(fake.row(23), "LOCK ERROR: Lock table full");
    EXPECT_FALSE(exists(more + ".lock~"));
    EXPECT_EQ(release_locks(), TRUE);
    EXPECT_FALSE(exists(path("f99.lock~")));
    EXPECT_EQ(lock_file(more.c_str()), TRUE);  // the table is empty again
}

TEST_F(LockTest, LockErrorsShowTheSystemMessage)
{
    std::string plain = path("plain");
    put(plain, "");
    struct Case {
        std::string file;
        const char *shown;
    } cases[] = {
        {plain + "/inside", "LOCK ERROR: cannot access lock file - Not a directory"},
        {path(std::string(300, 'n').c_str()), "LOCK ERROR: cannot access lock file - File name too long"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(lock_file(c.file.c_str()), ABORT);
        EXPECT_EQ(fake.row(23), c.shown);
    }
}

// Whatever stands at the lock path in place of a regular file is named as
// the reason, not an error number left over from an earlier call.
TEST_F(LockTest, WhatStandsInPlaceOfALockFileIsTheReasonShown)
{
    struct Case {
        const char *file;
        const char *reason;
    } cases[] = {
        {"link.txt", "it is a symbolic link"},
        {"fifo.txt", "it is a FIFO"},
        {"dir.txt", "it is a directory"},
    };
    ASSERT_EQ(symlink(path("elsewhere").c_str(), path("link.txt.lock~").c_str()), 0);
    ASSERT_EQ(mkfifo(path("fifo.txt.lock~").c_str(), 0666), 0);
    ASSERT_EQ(mkdir(path("dir.txt.lock~").c_str(), 0755), 0);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        errno = ENOENT;  // as a failed look-up before would leave it
        EXPECT_EQ(lock_file(path(c.file).c_str()), ABORT);
        EXPECT_EQ(fake.row(23), std::string("LOCK ERROR: not a regular file - ") + c.reason);
    }
}

TEST_F(LockTest, AFailedRemovalIsShownAndTheOthersAreStillRemoved)
{
    std::string a = path("a"), b = path("b");
    ASSERT_EQ(lock_file(a.c_str()), TRUE);
    ASSERT_EQ(lock_file(b.c_str()), TRUE);
    ASSERT_EQ(unlink((a + ".lock~").c_str()), 0);
    ASSERT_EQ(mkdir((a + ".lock~").c_str(), 0755), 0);
    EXPECT_EQ(release_locks(), FALSE);
    EXPECT_EQ(fake.row(23), "LOCK ERROR: cannot remove lock file - Is a directory");
    EXPECT_FALSE(exists(b + ".lock~"));
    EXPECT_EQ(release_locks(), TRUE);  // the table was emptied
}

// Only the editor's own error texts begin with "LOCK" by design; a lock file
// may hold anything, and what it holds names the holder.
TEST_F(LockTest, ALockFileThatReadsLikeAnErrorStillNamesItsHolder)
{
    std::string file = path("i.txt");
    put(file + ".lock~", "LOCKSMITH@vault");
    fake.queue("y");
    EXPECT_EQ(lock_file(file.c_str()), TRUE);
    EXPECT_NE(fake.row(23).find("File in use by LOCKSMITH@vault, override?"), std::string::npos);
    EXPECT_EQ(slurp(file + ".lock~"), "LOCKSMITH@vault");
}

// In a child with its own host name: the longest name a host can have.
TEST_F(LockTest, TheIdentityKeepsAHostNameOfSixtyFourBytes)
{
    std::string file = path("j.txt");
    const std::string host(64, 'h');
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWUTS) != 0 || sethostname(host.data(), host.size()) != 0) _exit(10);
        _exit(lock_file(file.c_str()) == TRUE ? 0 : 11);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::string content = slurp(file + ".lock~");
    EXPECT_GE(content.size(), host.size() + 1);
    EXPECT_EQ(content.substr(content.size() - host.size() - 1), "@" + host);
}

// In a child that may not write a byte, as on a full disk: the lock file is
// made but stays empty, and the file is still edited.
TEST_F(LockTest, ALockThatCannotBeWrittenStillLetsTheFileBeEdited)
{
    std::string file = path("k.txt");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit none = {0, 0};
        if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(10);
        if (lock_file(file.c_str()) != TRUE) _exit(11);
        if (fake.row(23) != "") _exit(12);
        if (release_locks() != TRUE) _exit(13);
        if (exists(file + ".lock~")) _exit(14);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
