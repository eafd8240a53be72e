// What a file held before it is written in place, kept so that a write that
// fails half-way can put it back.
#pragma once

#include <cstddef>

class KeptContents {
public:
    KeptContents() = default;
    KeptContents(const KeptContents &) = delete;
    KeptContents &operator=(const KeptContents &) = delete;
    ~KeptContents() { clear(); }

    // Reads all `size` bytes of the regular file open on `fd`; false (and
    // nothing kept) when there is no memory for them or the read fails.
    bool take(int fd, size_t size);
    // Writes them back over the start of `fd`, cuts the file after them and
    // syncs it; true when all of that succeeded.
    bool put_back(int fd) const;
    // Writes them to the start of another file open on `fd` (a backup).
    bool copy_to(int fd) const;
    bool kept() const { return kept_; }
    void clear();

private:
    char *bytes_ = nullptr;  // the old contents (null for an empty file)
    size_t size_ = 0;        // their length
    bool kept_ = false;      // take() succeeded
};
