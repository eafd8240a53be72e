// Stepping a window's line pointers through its buffer's ring.
#include "buffers/window.hpp"

Line *lines_back(const Buffer *b, Line *line, int n)
{
    while (n-- > 0 && line->prev != b->header) line = line->prev;
    return line;
}

Line *lines_forward(const Buffer *b, Line *line, int n)
{
    while (n-- > 0 && line != b->header) line = line->next;
    return line;
}
