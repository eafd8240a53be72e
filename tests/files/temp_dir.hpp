// A scratch directory for file tests, removed with everything in it, and
// small helpers to put bytes in files and get them back.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

class TempDir {
public:
    TempDir()
    {
        char pattern[] = "/tmp/velmo-files-XXXXXX";
        char *made = mkdtemp(pattern);
        path_ = made != nullptr ? made : "";
        chmod(path_.c_str(), 0755);  // lets a test child with another user id in
    }
    ~TempDir()
    {
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }

    // Names of the entries of a directory below this one ("" for this one).
    std::set<std::string> entries(const std::string &sub = "") const
    {
        std::set<std::string> names;
        for (const auto &e : std::filesystem::directory_iterator(sub.empty() ? path_ : file(sub)))
            names.insert(e.path().filename().string());
        return names;
    }

private:
    std::string path_;
};

inline void put_file(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string get_file(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline ino_t inode_of(const std::string &path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_ino;
}

inline mode_t mode_of(const std::string &path)
{
    struct stat st {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}
