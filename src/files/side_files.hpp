// The files a save makes beside the file it writes: a temporary file that is
// renamed over it, or a backup of what it held while it is written in place.
// Their names carry the process id of the editor that made them, so that one
// left behind by an editor that was killed can be told from one in use.
#pragma once

#include <sys/stat.h>

#include <string>

// mkostemp patterns: "<dir>/.<name>.velmo-<pid>-XXXXXX" for a temporary file
// beside `target`, "<dir>/.<name>.velmo-backup-<pid>-XXXXXX" for a backup
// beside it, and, for a backup in `directory` elsewhere (a temporary
// directory), ".<name>.<device>-<inode>.velmo-backup-<pid>-XXXXXX" there.
std::string temp_file_pattern(const std::string &target);
std::string backup_pattern_beside(const std::string &target);
std::string backup_pattern_in(const std::string &directory, const std::string &target, const struct stat &st);

// The directory for a backup when the file's own takes no new file.
std::string temporary_directory();

// Removes the temporary files beside `target` left by editors that are gone.
void remove_dead_temp_files(const std::string &target);
// Removes the backups of `target` (beside it or in the temporary directory)
// left by editors that are gone.
void remove_dead_backups(const std::string &target);
// A backup of `file_name` left by an editor that died while writing it in
// place (so the file may hold a part of a save); empty when there is none.
std::string dead_backup_of(const char *file_name);
