// The old contents of a file written in place. Writing over the start of a
// file reuses the blocks it already has, so putting back what it held needs
// no new room on a disk that has just filled up.
#include "files/kept_contents.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool read_all(int fd, char *bytes, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t got = pread(fd, bytes + done, n - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

bool write_all_at_start(int fd, const char *bytes, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t put = pwrite(fd, bytes + done, n - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

}  // namespace

bool KeptContents::take(int fd, size_t size)
{
    clear();
    if (size > 0) {
        bytes_ = static_cast<char *>(malloc(size));
        if (bytes_ == nullptr) return false;
        if (!read_all(fd, bytes_, size)) {
            clear();
            return false;
        }
    }
    size_ = size;
    kept_ = true;
    return true;
}

bool KeptContents::put_back(int fd) const
{
    if (!kept_) return false;
    bool ok = write_all_at_start(fd, bytes_, size_);
    ok = ftruncate(fd, static_cast<off_t>(size_)) == 0 && ok;
    return (fsync(fd) == 0 || errno == EINVAL) && ok;
}

bool KeptContents::copy_to(int fd) const
{
    return kept_ && write_all_at_start(fd, bytes_, size_);
}

void KeptContents::clear()
{
    free(bytes_);
    bytes_ = nullptr;
    size_ = 0;
    kept_ = false;
}
