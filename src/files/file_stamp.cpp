// Stamps of buffer files. A stamp belongs to the file name it was taken
// under, so a buffer given another file name has none for the new one.
#include "files/file_stamp.hpp"

#include <sys/stat.h>

#include <cstring>

namespace {

FileStamp stamp_of(const struct stat &st)
{
    FileStamp stamp {};
    stamp.device = st.st_dev;
    stamp.inode = st.st_ino;
    stamp.size = st.st_size;
    stamp.modified_seconds = st.st_mtim.tv_sec;
    stamp.modified_nanoseconds = st.st_mtim.tv_nsec;
    return stamp;
}

bool same_file_state(const FileStamp &a, const FileStamp &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size &&
           a.modified_seconds == b.modified_seconds && a.modified_nanoseconds == b.modified_nanoseconds;
}

}  // namespace

void stamp_buffer_file(Buffer *b)
{
    struct stat st;
    b->disk = FileStamp{};
    if (b->file_name[0] == '\0' || stat(b->file_name, &st) != 0) return;
    b->disk = stamp_of(st);
    velmo::strncpy(b->disk.name, b->file_name, FILE_NAME_SIZE - 1);
}

bool file_changed_on_disk(const Buffer *b)
{
    struct stat st;
    if (b->disk.name[0] == '\0' || strcmp(b->disk.name, b->file_name) != 0) return false;
    if (stat(b->file_name, &st) != 0) return false;
    return !same_file_state(stamp_of(st), b->disk);
}
