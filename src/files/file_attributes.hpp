// Extended attributes carried from a file to the new file that replaces it.
#pragma once

#include <string>

// Gives the file open as `fd` the extended attributes of `target` (an access
// control list among them) and removes those it has that target lacks (such
// as one taken from its directory's default list); false when that cannot be
// done.
bool copy_file_attributes(const std::string &target, int fd);
