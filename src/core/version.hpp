// The program's name and version, as the mode line, $version and --version
// show them.
#pragma once

constexpr const char *PROGRAM_NAME = "VelmoEdit";
constexpr const char *PROGRAM_VERSION = "1.4.09";
