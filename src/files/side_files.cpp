// Names of temporary and backup files, and finding those whose editor is gone.
#include "files/side_files.hpp"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Many file systems limit a name to 255 bytes. A backup beside its file uses 1 for the dot, up to
// 200 for the name, 14 for ".velmo-backup-" and 7 for the dash and random part, which leaves 33
// for the process id.
constexpr size_t BASE_MAX = 200;  // bytes of the file's name kept in a side file's name

std::string directory_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string base_of(const std::string &path)
{
    size_t slash = path.rfind('/');
    return (slash == std::string::npos ? path : path.substr(slash + 1)).substr(0, BASE_MAX);
}

// The shape made here is the one made_by_dead_process() takes apart, so the two must change
// together. mkostemp replaces the six X's.
std::string with_pid(const std::string &stem) { return stem + std::to_string(getpid()) + "-XXXXXX"; }

// For "notes" this is ".notes.velmo-", which also begins the backup stem ".notes.velmo-backup-".
// The search for temporary files still passes over backups, because a digit must follow the stem
// and theirs has a "b" there.
std::string temp_stem(const std::string &target) { return "." + base_of(target) + ".velmo-"; }
std::string backup_stem(const std::string &target) { return "." + base_of(target) + ".velmo-backup-"; }
// Files of the same name from different directories may share one temporary directory, so the
// device and inode tell their backups apart.
std::string backup_stem_in(const std::string &target, const struct stat &st)
{
    return "." + base_of(target) + "." + std::to_string(st.st_dev) + "-" + std::to_string(st.st_ino) +
           ".velmo-backup-";
}

// True when `name` is `stem`, a process id, "-" and six characters, and that
// process is gone.
bool made_by_dead_process(const std::string &name, const std::string &stem)
{
    if (name.compare(0, stem.size(), stem) != 0) return false;
    size_t at = stem.size(), digits = at;
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9') ++digits;
    // For the stem ".a.velmo-" and the name ".a.velmo-412-Ab3dEf", `at` is 9, `digits` stops at 12
    // and the size is 19, which is 12 + 7: the dash and six characters.
    if (digits == at || digits >= name.size() || name[digits] != '-' || name.size() != digits + 7) return false;
    long pid = strtol(name.c_str() + at, nullptr, 10);
    // Files with this process's own id may be in use by a save now, and kill() would take 0 as the
    // whole process group.
    if (pid <= 0 || pid == getpid()) return false;
    // Signal 0 sends nothing and only tests for the process. EPERM means that it exists under
    // another user, so ESRCH alone counts as gone. An id that a new process has taken over keeps
    // the file.
    return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// The names in `directory` that `stem` made by editors that are gone.
std::vector<std::string> dead_files(const std::string &directory, const std::string &stem)
{
    // The names are gathered before a caller unlinks them, so the directory does not change while
    // it is being read. They come in readdir's order, which is not sorted.
    std::vector<std::string> found;
    DIR *d = opendir(directory.c_str());
    if (d == nullptr) return found;
    while (const struct dirent *e = readdir(d))
        if (made_by_dead_process(e->d_name, stem)) found.push_back(directory + "/" + e->d_name);
    closedir(d);
    return found;
}

// Where the backups of `target` may be: (directory, stem) pairs.
std::vector<std::pair<std::string, std::string>> backup_places(const std::string &target)
{
    // The place beside the file must stay first, since dead_backup_of() tells the two places apart
    // by their order.
    std::vector<std::pair<std::string, std::string>> places = {{directory_of(target), backup_stem(target)}};
    struct stat st;
    // Writing in place keeps the inode, so the stem worked out now matches the one made before the
    // write. Without the file there is no inode to look for, and this place is left out.
    if (stat(target.c_str(), &st) == 0) places.emplace_back(temporary_directory(), backup_stem_in(target, st));
    return places;
}

}  // namespace

std::string temp_file_pattern(const std::string &target)
{
    // The temporary file must be in the target's own directory, because rename() cannot move a
    // file to another file system.
    return directory_of(target) + "/" + with_pid(temp_stem(target));
}

std::string backup_pattern_beside(const std::string &target)
{
    return directory_of(target) + "/" + with_pid(backup_stem(target));
}

std::string backup_pattern_in(const std::string &directory, const std::string &target, const struct stat &st)
{
    return directory + "/" + with_pid(backup_stem_in(target, st));
}

std::string temporary_directory()
{
    const char *tmp = getenv("TMPDIR");
    // A relative TMPDIR is passed over, as it would mean another place after each change of
    // directory. Backups are looked for under the present setting, so one made under a different
    // TMPDIR is not found.
    return tmp != nullptr && tmp[0] == '/' ? std::string(tmp) : std::string("/tmp");
}

void remove_dead_temp_files(const std::string &target)
{
    for (const std::string &name : dead_files(directory_of(target), temp_stem(target))) unlink(name.c_str());
}

void remove_dead_backups(const std::string &target)
{
    for (const auto &[directory, stem] : backup_places(target))
        for (const std::string &name : dead_files(directory, stem)) unlink(name.c_str());
}

std::string dead_backup_of(const char *file_name)
{
    if (file_name[0] == '\0') return std::string();
    // Side files are named after the real file, so links are followed first. When realpath() fails
    // the name is used as typed, and free() accepts the null.
    char *resolved = realpath(file_name, nullptr);
    std::string target = resolved != nullptr ? resolved : file_name;
    free(resolved);
    bool beside = true;
    for (const auto &[directory, stem] : backup_places(target)) {
        std::vector<std::string> found = dead_files(directory, stem);
        if (found.empty()) {
            beside = false;
            continue;
        }
        // A backup in the temporary directory has no relation to the typed path, so its full name
        // is returned.
        if (!beside) return found.front();
        // Named as the file was, from the same directory.
        std::string name = found.front().substr(directory.size() + 1);
        std::string typed(file_name);
        size_t slash = typed.rfind('/');
        return slash == std::string::npos ? name : typed.substr(0, slash + 1) + name;
    }
    return std::string();
}
