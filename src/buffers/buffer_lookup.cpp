// Finding a buffer by name, creating it when asked.
#include <cstdlib>
#include <cstring>

#include "buffers/buffer.hpp"
#include "core/line.hpp"

namespace {

// Returns the buffer still outside buffer_list; find_buffer links it in. If the header line can't
// be allocated, the half-made buffer is freed and null comes back.
Buffer *new_buffer(const char *name, int flags)
{
    auto *b = static_cast<Buffer *>(calloc(1, sizeof(Buffer)));
    if (b == nullptr) return nullptr;
    Line *header = allocate_line(0);
    if (header == nullptr) {
        free(b);
        return nullptr;
    }
    // A header linked to itself is an empty buffer. Walks over the lines end on reaching the
    // header again, so the ring must be closed before anyone uses it.
    header->next = header->prev = header;
    b->header = header;
    b->dot_line = header;
    // Marked active so that switch_buffer does not try to read a file into it.
    b->active = 1;
    b->flags = flags;
    b->modes = global_modes;
    velmo::strncpy(b->name, name, BUFFER_NAME_SIZE - 1);
    return b;
}

// Links b into buffer_list in front of the first buffer whose name is greater.
void insert_sorted(Buffer *b)
{
    Buffer **link = &buffer_list;
    while (*link != nullptr && strcmp((*link)->name, b->name) <= 0) link = &(*link)->next;
    b->next = *link;
    *link = b;
}

}  // namespace

// `flags` matters only for a buffer made here; one that already exists is returned with its flags
// untouched.
Buffer *find_buffer(const char *name, int create, int flags)
{
    for (Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (strcmp(b->name, name) == 0) return b;
    if (!create) return nullptr;
    Buffer *b = new_buffer(name, flags);
    if (b == nullptr) return nullptr;
    insert_sorted(b);
    return b;
}

bool buffer_holds_line(const Buffer *b, const Line *line)
{
    // The test comes before the step, so the header itself is compared and an empty buffer ends
    // after one pass.
    const Line *l = b->header;
    do {
        if (l == line) return true;
        l = l->next;
    } while (l != b->header);
    return false;
}
