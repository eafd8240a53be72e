#pragma once
// Reports that a command is not part of this build and fails.
int command_unavailable(const char *name);
