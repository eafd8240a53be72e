// Leaving the editor: exit-velmo and quick-exit (declared with the other
// commands), quit, and the emergency save after a hang-up or a termination
// signal.
#pragma once

// Writes the text of every changed buffer to a rescue file (its own file is
// left as it is) and exits; the path taken after a hang-up,
// a termination signal or the end of the keyboard input. Never returns.
void emergency_exit(int signo);
// Leaves the editor: asks first when changed buffers exist and f is FALSE;
// returns only when the user says no (FALSE or ABORT).
int quit(int f, int n);
// Installs the SIGHUP and SIGTERM handler: it records the signal for the key
// reader (which calls on_hangup), and exits at once on a second signal.
// on_hangup runs the emergency save; it is the terminal's hang-up action.
void on_hangup();
void install_emergency_signals();
void emergency_signal(int signo);
