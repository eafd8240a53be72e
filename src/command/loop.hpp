// The command loop's entry points that other subsystems call.
#pragma once

int execute_key(int c, int f, int n);
int refuse_in_view_mode();
int refuse_restricted();
void emergency_exit(int signo);
int quit(int f, int n);  // leave the editor (exit-velmo without the question when f is TRUE)

// Hook keys, executed by the program itself through the binding table.
constexpr int HOOK_COMMAND = 0xA43;  // M-FNC, top of every main-loop pass
constexpr int HOOK_WRAP = 0xA57;     // M-FNW, word wrap
constexpr int HOOK_READ = 0xA52;     // M-FNR, before a file is read
constexpr int HOOK_BUFFER = 0xA58;   // M-FNX, the current window or buffer changed
int run_hook(int key);               // execute_key(key, FALSE, 1)
