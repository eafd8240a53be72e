#pragma once
// Advisory lock files beside edited files.
int lock_file(const char *file_name);
int release_locks();
const char *take_lock(const char *file_name);
const char *remove_lock(const char *file_name);
