// Weak stand-ins for what other subsystems supply to the display. Each does
// nothing; the real definition replaces it at link time.
#include "command/keys.hpp"
#include "display/terminal.hpp"

#define WEAK __attribute__((weak))

WEAK void on_hangup() {}
WEAK void on_resume() {}
WEAK int keyboard_macro_state = MACRO_STOP;
