// insert-space: opens room at point without moving it.
#include "command/commands.hpp"
#include "core/globals.hpp"
#include "core/line.hpp"

int insert_space(int f, int n)
{
    if (n < 0) return FALSE;
    int status = insert_chars(n, ' ');
    if (status != TRUE) return status;
    return backward_character(f, n);
}
