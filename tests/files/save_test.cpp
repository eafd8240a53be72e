// Saving never loses the file it replaces: a failed save leaves the original
// and the changed buffer, and a good one keeps permissions, owner, group and
// symbolic links.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "command/commands.hpp"
#include "files/file_commands.hpp"
#include "files/file_io.hpp"
#include "files/file_write.hpp"
#include "files/temp_dir.hpp"
#include "support/fake_terminal.hpp"
#include "support/test_editor.hpp"

namespace {

// Runs `body` in a child process and gives its exit status (-1 if it did not
// exit normally within the time allowed).
int in_child(const std::function<int()> &body)
{
    pid_t pid = fork();
    if (pid == 0) _exit(body());
    for (int waited = 0; waited < 200; ++waited) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        usleep(50000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

class SaveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fresh_editor();
        saved_umask = umask(022);
    }
    void TearDown() override { umask(saved_umask); }

    // The current buffer holds `text` and names `path` as its changed file.
    void edit(const std::string &path, const std::string &text)
    {
        set_text(text);
        velmo::strncpy(current_buffer->file_name, path.c_str(), FILE_NAME_SIZE - 1);
        current_buffer->flags |= BUFFER_CHANGED;
    }

    TempDir dir;
    mode_t saved_umask = 0;
};

TEST_F(SaveTest, NewFileGetsMode0666LessUmask)
{
    edit(dir.file("new"), "one\ntwo");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(get_file(dir.file("new")), "one\ntwo\n");
    EXPECT_EQ(mode_of(dir.file("new")), 0644u);
    EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, 0);
    EXPECT_EQ(fake.row(23), "(Wrote 2 lines)");
}

TEST_F(SaveTest, ReplacementKeepsPermissionsAndLeavesNoTemporaryFile)
{
    std::string path = dir.file("f");
    put_file(path, "old\n");
    chmod(path.c_str(), 0751);
    ino_t before = inode_of(path);
    edit(path, "new");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(get_file(path), "new\n");
    EXPECT_EQ(mode_of(path), 0751u);
    EXPECT_NE(inode_of(path), before);  // a new file took the old one's place
    EXPECT_EQ(dir.entries(), std::set<std::string>{"f"});
    EXPECT_EQ(fake.row(23), "(Wrote 1 line)");
}

// An access control list as the kernel stores it: a version word, then
// entries of tag, permissions and id (all ones for entries without one).
std::string access_list(std::initializer_list<std::array<uint32_t, 3>> entries)
{
    std::string bytes;
    auto put = [&bytes](uint32_t value, int size) {
        for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    for (const auto &e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return bytes;
}

bool has_attribute(const std::string &path, const char *name) { return getxattr(path.c_str(), name, nullptr, 0) >= 0; }

// The replacement carries the original's extended attributes, its access
// control list among them, and none that a default list of the directory
// would give a new file.
TEST_F(SaveTest, ReplacementKeepsExtendedAttributesAndAccessList)
{
    const char *acl = "system.posix_acl_access";
    // Owner rw, user 65534 rw, group r, mask rw, others r.
    const uint32_t none = 0xFFFFFFFF;
    std::string list =
        access_list({{0x01, 6, none}, {0x02, 6, 65534}, {0x04, 4, none}, {0x10, 6, none}, {0x20, 4, none}});
    std::string listed = dir.file("listed"), plain = dir.file("plain");
    put_file(listed, "old\n");
    put_file(plain, "old\n");
    if (setxattr(listed.c_str(), "user.note", "kept", 4, 0) != 0 ||
        setxattr(listed.c_str(), acl, list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "no extended attributes or access lists here";
    ASSERT_EQ(setxattr(dir.path().c_str(), "system.posix_acl_default", list.data(), list.size(), 0), 0);

    edit(listed, "new");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    char note[8] = {};
    EXPECT_EQ(getxattr(listed.c_str(), "user.note", note, sizeof note), 4);
    EXPECT_STREQ(note, "kept");
    std::string got(64, '\0');
    got.resize(static_cast<size_t>(std::max<ssize_t>(0, getxattr(listed.c_str(), acl, got.data(), got.size()))));
    EXPECT_EQ(got, list);

    edit(plain, "new");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_FALSE(has_attribute(plain, acl)) << "took the directory's default list";
    EXPECT_EQ(get_file(plain), "new\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"listed", "plain"}));
}

TEST_F(SaveTest, SymbolicLinkIsFollowedAndKept)
{
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
    std::string target = dir.file("real/t.txt"), link = dir.file("link.txt");
    put_file(target, "old\n");
    chmod(target.c_str(), 0600);
    ASSERT_EQ(symlink("real/t.txt", link.c_str()), 0);
    edit(link, "through the link");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    struct stat st {};
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(get_file(target), "through the link\n");
    EXPECT_EQ(mode_of(target), 0600u);
    EXPECT_EQ(dir.entries("real"), std::set<std::string>{"t.txt"});
}

TEST_F(SaveTest, FileWithTwoLinksIsWrittenInPlace)
{
    std::string path = dir.file("a"), other = dir.file("b");
    put_file(path, "old\n");
    ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
    ino_t before = inode_of(path);
    edit(path, "shared");
    ASSERT_EQ(file_open_write(path.c_str()), FILE_OK);
    EXPECT_EQ(write_method(), WriteMethod::in_place);
    file_close();
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(inode_of(path), before);
    EXPECT_EQ(get_file(other), "shared\n");
}

// Written in place, the file ends where the new text ends: a shorter text
// leaves nothing of the old one behind it.
TEST_F(SaveTest, InPlaceSaveCutsTheFileAfterTheNewText)
{
    struct Case {
        const char *old_text;
        const char *text;
        const char *expected;
    } cases[] = {
        {"a much longer old line\nand another\n", "short", "short\n"},
        {"old\n", "", ""},
        {"", "new", "new\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.old_text);
        std::string path = dir.file("a"), other = dir.file("b");
        put_file(path, c.old_text);
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        current_buffer->disk = FileStamp{};  // a new file, not the one the last case saved
        edit(path, c.text);
        ASSERT_EQ(save_file(FALSE, 1), TRUE);
        EXPECT_EQ(get_file(path), c.expected);
        EXPECT_EQ(get_file(other), c.expected);
        unlink(path.c_str());
        unlink(other.c_str());
    }
}

// A file written in place that the disk cannot take in full still holds
// what it held before the save, plain or enciphered; the save fails and the
// buffer stays changed. Once there is room, saving again asks nothing: the
// failed save's own writes are no change by somebody else.
TEST_F(SaveTest, FailedInPlaceSaveKeepsTheOriginal)
{
    struct Case {
        const char *what;
        bool crypt;
    } cases[] = {
        {"plain text", false},
        {"CRYPT buffer", true},
    };
    std::string big;
    for (int i = 0; i < 4000; ++i) big += "a line of forty characters or so.......\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.file("keep"), other = dir.file("other");
        put_file(path, "precious\nand more\n");
        ASSERT_EQ(link(path.c_str(), other.c_str()), 0);
        ino_t before = inode_of(path);
        current_buffer->flags &= ~BUFFER_CHANGED;  // the last case's buffer is not kept
        current_buffer->modes &= ~MODE_CRYPT;
        ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
        edit(path, big);
        if (c.crypt) {
            current_buffer->modes |= MODE_CRYPT;
            velmo::strncpy(current_buffer->crypt_key, "sesame", TEXT_SIZE - 1);
        }
        int status = in_child([&] {
            signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            rlim_t room = limit.rlim_cur;
            limit.rlim_cur = 4096;  // only the soft limit, so that it can be lifted again
            setrlimit(RLIMIT_FSIZE, &limit);
            int code = save_file(FALSE, 1) == FALSE ? 0 : 1;
            if (!(current_buffer->flags & BUFFER_CHANGED)) code |= 2;
            if (fake.row(23) != "Write I/O error") code |= 4;
            if (get_file(path) != "precious\nand more\n" || get_file(other) != get_file(path)) code |= 8;
            limit.rlim_cur = room;
            setrlimit(RLIMIT_FSIZE, &limit);
            int asked = fake.input_exhausted;
            if (save_file(FALSE, 1) != TRUE || fake.input_exhausted != asked) code |= 16;
            return code;
        });
        EXPECT_EQ(status, 0) << "1: save reported success, 2: buffer unchanged, 4: wrong message, "
                                "8: original not kept, 16: saving with room failed or asked";
        EXPECT_GE(get_file(path).size(), big.size());  // the second save wrote the buffer
        EXPECT_EQ(get_file(other), get_file(path));
        EXPECT_EQ(inode_of(path), before);
        EXPECT_EQ(dir.entries(), (std::set<std::string>{"keep", "other"}));
        unlink(path.c_str());
        unlink(other.c_str());
    }
}

// A file that something else wrote, replaced or cut after the buffer read
// it is not overwritten unasked: only a yes saves the buffer over it; no, or
// the abort key, keeps both the file and the changed buffer.
TEST_F(SaveTest, FileChangedOnDiskIsOverwrittenOnlyAfterAYes)
{
    struct Case {
        const char *what;
        const char *keys;  // typed to the question
        int result;
        const char *file;  // what the file holds after the save
    } cases[] = {
        {"yes", "y", TRUE, "mine\n"},
        {"no", "n", FALSE, "theirs, longer\n"},
        {"abort", "\x07", FALSE, "theirs, longer\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.file("shared");
        put_file(path, "first\n");
        current_buffer->flags &= ~BUFFER_CHANGED;  // the last case's buffer is not kept
        ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
        edit(path, "mine");
        put_file(path, "theirs, longer\n");
        fake.queue(c.keys);
        EXPECT_EQ(save_file(FALSE, 1), c.result);
        EXPECT_EQ(get_file(path), c.file);
        EXPECT_EQ(current_buffer->flags & BUFFER_CHANGED, c.result == TRUE ? 0 : BUFFER_CHANGED);
        if (c.result != TRUE) {
            EXPECT_EQ(fake.row(23), "(Aborted)");
        }
        unlink(path.c_str());
    }
}

// The buffer's own saves, and a file it has never read, ask nothing.
TEST_F(SaveTest, FileUnchangedSinceReadOrSavedIsWrittenWithoutAsking)
{
    std::string path = dir.file("own"), other = dir.file("other");
    put_file(path, "first\n");
    ASSERT_EQ(read_into_buffer(path.c_str(), FALSE), TRUE);
    for (const char *text : {"second", "third, longer"}) {
        SCOPED_TRACE(text);
        edit(path, text);
        ASSERT_EQ(save_file(FALSE, 1), TRUE);
        EXPECT_EQ(get_file(path), std::string(text) + "\n");
    }
    put_file(other, "not read by the buffer\n");
    edit(other, "renamed");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    EXPECT_EQ(get_file(other), "renamed\n");
}

TEST_F(SaveTest, DeviceIsWrittenInPlace)
{
    edit("/dev/null", "into the void");
    ASSERT_EQ(file_open_write("/dev/null"), FILE_OK);
    EXPECT_EQ(write_method(), WriteMethod::in_place);
    file_close();
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    struct stat st {};
    ASSERT_EQ(stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(SaveTest, RegularFileIsReplaced)
{
    std::string path = dir.file("r");
    put_file(path, "x\n");
    ASSERT_EQ(file_open_write(path.c_str()), FILE_OK);
    EXPECT_EQ(write_method(), WriteMethod::replacement);
    EXPECT_EQ(dir.entries().size(), 2u);  // the original and the replacement
    ASSERT_EQ(file_write_line("y", 1), FILE_OK);
    ASSERT_EQ(file_close(), FILE_OK);
    EXPECT_EQ(get_file(path), "y\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"r"});
}

TEST_F(SaveTest, FailedSaveLeavesOriginalAndChangedBuffer)
{
    std::string path = dir.file("keep");
    put_file(path, "precious\n");
    std::string big;
    for (int i = 0; i < 4000; ++i) big += "a line of forty characters or so.......\n";
    edit(path, big);
    int status = in_child([] {
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit = {4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        int result = save_file(FALSE, 1);
        int code = 0;
        if (result != FALSE) code |= 1;
        if (!(current_buffer->flags & BUFFER_CHANGED)) code |= 2;
        if (fake.row(23) != "Write I/O error") code |= 4;
        return code;
    });
    EXPECT_EQ(status, 0) << "1: save reported success, 2: buffer unchanged, 4: wrong message";
    EXPECT_EQ(get_file(path), "precious\n");
    EXPECT_EQ(dir.entries(), std::set<std::string>{"keep"});
}

// The system can refuse a write with a signal whose default action ends the
// process: a file grown past the size limit, a pipe whose reader has gone.
// The save fails and says so; the editor goes on with the buffer changed.
TEST_F(SaveTest, WriteRefusedBySignalFailsTheSaveInsteadOfEndingTheEditor)
{
    struct Case {
        const char *what;
        bool fifo;  // the file is a pipe whose reader closes at once
    } cases[] = {
        {"file size limit", false},
        {"pipe without a reader", true},
    };
    std::string big;
    for (int i = 0; i < 6000; ++i) big += "a line of forty characters or so.......\n";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir.file(c.fifo ? "fifo" : "keep");
        if (c.fifo) {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            put_file(path, "precious\n");
        }
        edit(path, big);
        int status = in_child([&] {
            signal(SIGXFSZ, SIG_DFL);
            signal(SIGPIPE, SIG_DFL);
            if (c.fifo && fork() == 0) {
                // A reader that goes away before it has read the text.
                int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
                usleep(200000);
                _exit(close(fd) == 0 ? 0 : 1);
            }
            // The save opens the pipe without waiting: let the reader come first.
            for (int tries = 0; c.fifo && tries < 200; ++tries) {
                int probe = open(path.c_str(), O_WRONLY | O_NONBLOCK);
                if (probe >= 0) {
                    close(probe);
                    break;
                }
                usleep(5000);
            }
            struct rlimit limit = {4096, 4096};
            if (!c.fifo) setrlimit(RLIMIT_FSIZE, &limit);
            int result = save_file(FALSE, 1);
            int code = 0;
            if (result != FALSE) code |= 1;
            if (!(current_buffer->flags & BUFFER_CHANGED)) code |= 2;
            if (fake.row(23) != "Write I/O error") code |= 4;
            struct sigaction now {};
            sigaction(SIGPIPE, nullptr, &now);
            if (now.sa_handler != SIG_DFL) code |= 8;
            return code;
        });
        EXPECT_EQ(status, 0) << "-1: editor ended, 1: success reported, 2: buffer unchanged, 4: wrong message, "
                                "8: signal left ignored";
        if (!c.fifo) {
            EXPECT_EQ(get_file(path), "precious\n");
        }
        EXPECT_EQ(dir.entries().size(), 1u);
        unlink(path.c_str());
    }
}

TEST_F(SaveTest, FileThatCannotBeOpenedKeepsBufferChanged)
{
    edit(dir.file("missing/dir/f"), "text");
    EXPECT_EQ(save_file(FALSE, 1), FALSE);
    EXPECT_EQ(fake.row(23), "Cannot open file for writing");
    EXPECT_NE(current_buffer->flags & BUFFER_CHANGED, 0);
}

// A directory that takes no new file: made read-only and, since root may
// write anywhere, the save runs under an ordinary user id in a child.
TEST_F(SaveTest, FileInReadOnlyDirectoryIsWrittenInPlace)
{
    const uid_t nobody = 65534;
    std::string sub = dir.file("ro"), path = dir.file("ro/f");
    ASSERT_EQ(mkdir(sub.c_str(), 0755), 0);
    put_file(path, "old\n");
    chmod(path.c_str(), 0644);
    bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(chown(sub.c_str(), nobody, nobody), 0);
        ASSERT_EQ(chown(path.c_str(), nobody, nobody), 0);
    }
    ASSERT_EQ(chmod(sub.c_str(), 0555), 0);
    ino_t before = inode_of(path);
    edit(path, "new text");
    int status = in_child([&] {
        if (root && (setgid(nobody) != 0 || setuid(nobody) != 0)) return 100;
        int probe = open((sub + "/probe").c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (probe >= 0) return 101;
        if (file_open_write(path.c_str()) != FILE_OK) return 1;
        int method = write_method() == WriteMethod::in_place ? 0 : 2;
        file_close();
        edit(path, "new text");
        return method | (save_file(FALSE, 1) == TRUE ? 0 : 4);
    });
    if (status == 100) GTEST_SKIP() << "cannot take an ordinary user id here";
    ASSERT_NE(status, 101) << "the directory still takes new files";
    EXPECT_EQ(status, 0) << "1: open failed, 2: not written in place, 4: save failed";
    EXPECT_EQ(get_file(path), "new text\n");
    EXPECT_EQ(inode_of(path), before);
}

// A file somebody else owns but lets us write: a new file could not keep its
// owner, so it is written in place and keeps owner and inode.
TEST_F(SaveTest, FileWhoseOwnerCannotBeKeptIsWrittenInPlace)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to set up a file of another owner";
    const uid_t nobody = 65534;
    std::string sub = dir.file("open"), path = dir.file("open/f");
    ASSERT_EQ(mkdir(sub.c_str(), 0777), 0);
    ASSERT_EQ(chmod(sub.c_str(), 0777), 0);
    put_file(path, "old\n");
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    ino_t before = inode_of(path);
    edit(path, "written by another user");
    int status = in_child([&] {
        if (setgid(nobody) != 0 || setuid(nobody) != 0) return 100;
        if (file_open_write(path.c_str()) != FILE_OK) return 1;
        int method = write_method() == WriteMethod::in_place ? 0 : 2;
        file_close();
        edit(path, "written by another user");
        return method | (save_file(FALSE, 1) == TRUE ? 0 : 4) | (dir.entries("open").size() == 1 ? 0 : 8);
    });
    if (status == 100) GTEST_SKIP() << "cannot take an ordinary user id here";
    EXPECT_EQ(status, 0) << "1: open failed, 2: not written in place, 4: save failed, 8: files left";
    EXPECT_EQ(get_file(path), "written by another user\n");
    EXPECT_EQ(inode_of(path), before);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 0u);
}

// A file mounted over another (as containers mount their /etc/hosts) cannot
// have a new file renamed over it; it is written in place, and so saved.
TEST_F(SaveTest, FileMountedOverAnotherIsWrittenInPlace)
{
    std::string source = dir.file("source"), path = dir.file("mounted");
    put_file(source, "old\n");
    put_file(path, "hidden\n");
    edit(path, "new text");
    int status = in_child([&] {
        if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            return 100;
        int code = save_file(FALSE, 1) == TRUE ? 0 : 1;
        if (fake.row(23) != "(Wrote 1 line)") code |= 2;
        return code;
    });
    if (status == 100) GTEST_SKIP() << "cannot mount a file here";
    EXPECT_EQ(status, 0) << "1: save failed, 2: wrong message";
    EXPECT_EQ(get_file(source), "new text\n");
    EXPECT_EQ(get_file(path), "hidden\n");
    EXPECT_EQ(dir.entries(), (std::set<std::string>{"mounted", "source"}));
}

TEST_F(SaveTest, ReplacementKeepsOwnerAndGroup)
{
    if (geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
    std::string path = dir.file("owned");
    put_file(path, "old\n");
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    edit(path, "new");
    ASSERT_EQ(save_file(FALSE, 1), TRUE);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(get_file(path), "new\n");
}

}  // namespace
