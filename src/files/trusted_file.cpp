// The safety check of command files found by searching, and the match of
// the file read against the file checked.
#include "files/trusted_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "display/message.hpp"
#include "files/unique_fd.hpp"

namespace {

// The read that must find a checked file: its name and that file.
std::string expected_path;
FileIdentity expected_identity;

FileIdentity identity_of(const struct stat &st) { return {st.st_dev, st.st_ino, true}; }

}  // namespace

const char *untrusted_reason(const char *path, FileIdentity *identity)
{
    *identity = FileIdentity{};
    // Not blocking: a FIFO planted under the name must not hang the search.
    UniqueFd fd(::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat st;
    if (!fd.valid() || fstat(fd.get(), &st) != 0) return "cannot be checked";
    if (st.st_uid != getuid() && st.st_uid != geteuid() && st.st_uid != 0) return "not owned by you";
    if (st.st_mode & (S_IWGRP | S_IWOTH)) return "writable by others";
    *identity = identity_of(st);
    return nullptr;
}

void describe_untrusted(char *out, int size, const char *path, const char *reason)
{
    snprintf(out, static_cast<size_t>(size), "(Start-up file %s skipped: %s)", path, reason);
}

TrustedRead::TrustedRead(const char *path, const FileIdentity *identity)
    : saved_path_(expected_path), saved_identity_(expected_identity)
{
    expected_path = path;
    expected_identity = identity != nullptr ? *identity : FileIdentity{};
}

TrustedRead::~TrustedRead()
{
    expected_path = saved_path_;
    expected_identity = saved_identity_;
}

bool opened_other_than_checked(int fd, const char *path)
{
    if (!expected_identity.known || expected_path != path) return false;
    struct stat st;
    if (fstat(fd, &st) == 0 && st.st_dev == expected_identity.device && st.st_ino == expected_identity.inode)
        return false;
    char text[256];
    describe_untrusted(text, sizeof text, path, "changed after it was checked");
    message_write("%s", text);
    return true;
}
