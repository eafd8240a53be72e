// The files state record and its reset.
#include "files/files_state.hpp"

#include <cstdlib>

#include "files/lock.hpp"
#include "files/restricted_files.hpp"

FilesState files_state;

void reset_files_state()
{
    free(files_state.line_buffer);
    release_locks();
    forget_permitted_files();
    files_state = FilesState{};
}
