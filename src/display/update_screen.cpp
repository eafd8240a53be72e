// update-screen: bring the terminal up to date now, even while a macro plays.
#include "command/commands.hpp"
#include "display/screen.hpp"

int update_screen(int f, int n)
{
    update(TRUE);
    return TRUE;
}
