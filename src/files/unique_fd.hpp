// Owners of a file descriptor and of a temporary file's name, so that every
// path out of a file operation closes the one and removes the other.
#pragma once

#include <unistd.h>

#include <string>
#include <utility>

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept
    {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }
    void reset(int fd = -1)
    {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    // Closes the descriptor and reports whether the close succeeded.
    bool close()
    {
        int fd = release();
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_ = -1;
};

// A file created under a temporary name: removed when the owner goes away,
// unless commit() says it has been renamed to its final name.
class TempFile {
public:
    TempFile() = default;
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    TempFile(TempFile &&other) noexcept : path_(std::exchange(other.path_, std::string())) {}
    TempFile &operator=(TempFile &&other) noexcept
    {
        if (this != &other) {
            remove();
            path_ = std::exchange(other.path_, std::string());
        }
        return *this;
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;
    ~TempFile() { remove(); }

    const std::string &path() const { return path_; }
    bool empty() const { return path_.empty(); }
    void commit() { path_.clear(); }
    void remove()
    {
        if (!path_.empty()) ::unlink(path_.c_str());
        path_.clear();
    }

private:
    std::string path_;
};
