// Advisory lock files: "<file>.lock~" beside an edited file names the user
// and host editing it. Locks this editor took are removed when it quits.
#include "files/lock.hpp"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "command/prompt.hpp"
#include "core/chars.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"

namespace {

constexpr int LOCK_TABLE_SIZE = 100;
constexpr int IDENTITY_READ_MAX = 128;
// The question is "File in use by <identity>, override? (y/n)? " and must fit
// the prompt's 128 bytes, so a longer identity is shortened.
constexpr size_t IDENTITY_SHOWN_MAX = 90;

char *lock_table[LOCK_TABLE_SIZE];
int lock_count = 0;
char holder_text[IDENTITY_READ_MAX + 1];  // the identity take_lock last read from a lock file

// Closes a file descriptor when it goes out of scope.
struct FileDescriptor {
    int fd;
    explicit FileDescriptor(int f) : fd(f) {}
    ~FileDescriptor()
    {
        if (fd >= 0) close(fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
};

std::string lock_name(const char *file_name) { return std::string(file_name) + ".lock~"; }

// "user@host" of this process, the host part at most 64 bytes.
std::string identity()
{
    const char *login = getlogin();
    if (login == nullptr) {
        const struct passwd *pw = getpwuid(geteuid());
        login = pw != nullptr ? pw->pw_name : "unknown";
    }
    char host[65] = "";
    if (gethostname(host, sizeof host) != 0) host[0] = '\0';  // a 64-byte name fits whole
    host[64] = '\0';
    return std::string(login) + "@" + host;
}

// A lock file's content may be anything: keep it printable and short, so it
// can neither drive the terminal nor overflow the question.
std::string shown_identity(const char *raw)
{
    std::string out;
    for (const char *p = raw; *p != '\0'; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        out += (c < 0x20 || c == 0x7F) ? '?' : static_cast<char>(c);
    }
    if (out.size() > IDENTITY_SHOWN_MAX) {
        // Cut between whole characters.
        size_t cut = 0;
        while (cut < out.size()) {
            auto next = static_cast<size_t>(next_char_offset(out, static_cast<int32_t>(cut)));
            if (next > IDENTITY_SHOWN_MAX - 3) break;
            cut = next;
        }
        out = out.substr(0, cut) + "...";
    }
    return out;
}

// Why the last lock operation failed: the system's message for the error
// it met (taken at once, so no later call can change it), or what was found
// in place of a lock file.
const char *failure_reason = nullptr;

const char *system_message(int error)
{
    // strerror invents a text for a number it does not know; this does not.
    const char *system = strerrordesc_np(error);
    return system != nullptr ? system : "(can not get system error message)";
}

const char *fail(const char *text, int error)
{
    failure_reason = system_message(error);
    return text;
}

// What stands at the lock path instead of a regular file.
const char *not_regular(mode_t mode)
{
    if (S_ISLNK(mode)) failure_reason = "it is a symbolic link";
    else if (S_ISFIFO(mode)) failure_reason = "it is a FIFO";
    else if (S_ISDIR(mode)) failure_reason = "it is a directory";
    else if (S_ISSOCK(mode)) failure_reason = "it is a socket";
    else failure_reason = "it is a device";
    return "LOCK ERROR: not a regular file";
}

void show_lock_error(const char *text)
{
    message_write("%s - %s", text, failure_reason != nullptr ? failure_reason : "(can not get system error message)");
}

// Reads a lock file's content into holder_text; false when it holds nothing.
bool read_identity(int fd)
{
    ssize_t got = read(fd, holder_text, IDENTITY_READ_MAX);
    if (got <= 0) return false;
    holder_text[got] = '\0';
    return true;
}

// The holder named by a lock file that may be read but not written, or null
// when there is none (no such file, nothing in it, not readable either).
const char *read_holder(const std::string &name)
{
    FileDescriptor lock(open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (lock.fd < 0 || fstat(lock.fd, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    return read_identity(lock.fd) ? holder_text : nullptr;
}

bool refusal_means_unlockable(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// Asks for the lock: TRUE held, FALSE overridden by the user, ABORT refused.
int ask_for_lock(const char *file_name)
{
    const char *holder = take_lock(file_name);
    if (holder == nullptr) return TRUE;
    // Error texts begin with "LOCK", but so may a lock file's content: only
    // what was read from the file is a holder's identity.
    if (holder != holder_text) {
        show_lock_error(holder);
        return ABORT;
    }
    std::string question = "File in use by " + shown_identity(holder) + ", override?";
    return ask_yes_no(question.c_str()) == TRUE ? FALSE : ABORT;
}

}  // namespace

const char *take_lock(const char *file_name)
{
    failure_reason = nullptr;
    std::string name = lock_name(file_name);
    struct stat st;
    if (lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return not_regular(st.st_mode);
    mode_t old_mask = umask(0);
    // Non-blocking, and checked again once open: something put in place of
    // the lock file since the test above (a pipe, a device) must not hang us.
    FileDescriptor lock(open(name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666));
    int error = errno;
    umask(old_mask);
    if (lock.fd < 0) {
        if (error == ELOOP) return not_regular(S_IFLNK);
        if (!refusal_means_unlockable(error)) return fail("LOCK ERROR: cannot access lock file", error);
        // No lock can be taken here; but a lock file we may only read still
        // names somebody who is editing the file.
        return read_holder(name);
    }
    if (fstat(lock.fd, &st) != 0) return fail("LOCK ERROR: cannot access lock file", errno);
    if (!S_ISREG(st.st_mode)) return not_regular(st.st_mode);
    if (read_identity(lock.fd)) return holder_text;
    // A lock file that cannot be filled (a full disk) is held all the same:
    // it is removed at the end like any other, and an empty lock file is
    // taken over silently by the next editor.
    std::string me = identity();
    if (lseek(lock.fd, 0, SEEK_SET) == 0) {
        ssize_t written = write(lock.fd, me.data(), me.size());
        (void)written;
    }
    return nullptr;
}

const char *remove_lock(const char *file_name)
{
    failure_reason = nullptr;
    std::string name = lock_name(file_name);
    if (unlink(name.c_str()) == 0) return nullptr;
    if (errno == ENOENT || refusal_means_unlockable(errno)) return nullptr;
    return fail("LOCK ERROR: cannot remove lock file", errno);
}

int lock_file(const char *file_name)
{
    for (int i = 0; i < lock_count; ++i)
        if (strcmp(lock_table[i], file_name) == 0) return TRUE;
    if (lock_count >= LOCK_TABLE_SIZE) {
        message_write("LOCK ERROR: Lock table full");
        return ABORT;
    }
    int status = ask_for_lock(file_name);
    if (status == ABORT) return ABORT;
    if (status == FALSE) return TRUE;
    char *copy = strdup(file_name);
    if (copy == nullptr) {
        remove_lock(file_name);
        message_write("Cannot lock, out of memory");
        return ABORT;
    }
    lock_table[lock_count++] = copy;
    return TRUE;
}

int release_locks()
{
    int status = TRUE;
    for (int i = 0; i < lock_count; ++i) {
        const char *error = remove_lock(lock_table[i]);
        if (error != nullptr) {
            show_lock_error(error);
            status = FALSE;
        }
        free(lock_table[i]);
        lock_table[i] = nullptr;
    }
    lock_count = 0;
    return status;
}
