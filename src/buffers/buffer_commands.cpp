// The buffer commands: select-buffer, next-buffer, delete-buffer,
// name-buffer and unmark-buffer.
#include <cstring>

#include "buffers/buffer.hpp"
#include "core/undo.hpp"
#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"

namespace {

// The buffer after `b` in buffer_list that is not invisible, wrapping round;
// null when the walk comes back to `b`.
Buffer *next_visible(Buffer *b)
{
    Buffer *at = b;
    for (;;) {
        at = at->next != nullptr ? at->next : buffer_list;
        if (at == b) return nullptr;
        if (!(at->flags & BUFFER_INVISIBLE)) return at;
    }
}

int count_visible()
{
    int count = 0;
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (!(b->flags & BUFFER_INVISIBLE)) ++count;
    return count;
}

}  // namespace

int select_buffer(int f, int n)
{
    char name[BUFFER_NAME_SIZE];
    int s = reply("Use buffer: ", name, BUFFER_NAME_SIZE);
    if (s != TRUE) return s;
    Buffer *b = find_buffer(name, TRUE, 0);
    if (b == nullptr) return FALSE;
    return switch_buffer(b);
}

int next_buffer(int f, int n)
{
    if (!f) n = 1;
    if (n <= 0) return FALSE;
    Buffer *b = next_visible(current_buffer);
    if (b == nullptr) return FALSE;
    // From a visible buffer the walk goes round the visible buffers, so only
    // the steps past whole rounds matter; a lone visible buffer has nowhere
    // to go.
    int rest = n - 1;
    if (rest > 0) {
        int round = count_visible();
        if (round == 1) return FALSE;
        rest %= round;
    }
    while (rest-- > 0) b = next_visible(b);
    return switch_buffer(b);
}

int delete_buffer(int f, int n)
{
    char name[BUFFER_NAME_SIZE];
    int s = reply("Kill buffer: ", name, BUFFER_NAME_SIZE);
    if (s != TRUE) return s;
    Buffer *b = find_buffer(name, FALSE, 0);
    // The list's buffer is internal even when a file read into it has made
    // it visible: it is never deleted.
    if (b == nullptr || (b->flags & BUFFER_INVISIBLE) || b == list_buffer) return TRUE;
    return free_buffer(b);
}

int name_buffer(int f, int n)
{
    char name[BUFFER_NAME_SIZE];
    for (;;) {
        // A command line that has run out of arguments answers with an empty
        // name: taken as no answer, so the question cannot repeat forever.
        if (reply("Change buffer name to: ", name, BUFFER_NAME_SIZE) != TRUE || name[0] == '\0') return FALSE;
        Buffer *other = find_buffer(name, FALSE, 0);
        if (other == nullptr || other == current_buffer) break;
    }
    velmo::strncpy(current_buffer->name, name, BUFFER_NAME_SIZE - 1);
    current_window->flags |= WINDOW_MODE;
    message_erase();
    return TRUE;
}

int unmark_buffer(int f, int n)
{
    current_buffer->flags &= ~BUFFER_CHANGED;
    undo_mark_saved(current_buffer);  // undo coming back here shows the buffer unchanged
    current_window->flags |= WINDOW_MODE;
    return TRUE;
}
