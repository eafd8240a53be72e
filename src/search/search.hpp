// The search state shared by the search commands and the macro language.
#pragma once

#include "core/globals.hpp"

extern char search_pattern[TEXT_SIZE];   // last search pattern ($search)
extern char replace_pattern[TEXT_SIZE];  // last replacement ($replace)
