// Copying a macro buffer and pairing its loop directives.
#include "macro/macro_text.hpp"

#include <cstdlib>
#include <cstring>

#include "display/message.hpp"

// Also cleans up after a copy that failed halfway: the pointers start as null, which free accepts.
MacroText::~MacroText()
{
    free(lines);
    free(partner);
    free(block);
}

const char *skip_blanks(const char *s)
{
    while (*s == ' ' || *s == '\t') ++s;
    return s;
}

// Measures all lines first, then fills one shared block. `text` must be fresh, since arrays it
// already held would be overwritten without being freed.
int copy_macro_text(const Buffer *buffer, MacroText *text)
{
    size_t bytes = 0;
    int count = 0;
    for (const Line *l = buffer->header->next; l != buffer->header; l = l->next) {
        bytes += static_cast<size_t>(l->used) + 1;
        ++count;
    }
    // The spare element keeps the size above zero for an empty buffer, where malloc(0) may return
    // null and pass for exhausted memory.
    text->lines = static_cast<char **>(malloc(sizeof(char *) * (count + 1)));
    text->partner = static_cast<int *>(malloc(sizeof(int) * (count + 1)));
    text->block = static_cast<char *>(malloc(bytes + 1));
    // Arrays already obtained stay in `text` for its destructor to free.
    if (text->lines == nullptr || text->partner == nullptr || text->block == nullptr) return FALSE;
    char *out = text->block;
    int i = 0;
    for (const Line *l = buffer->header->next; l != buffer->header; l = l->next, ++i) {
        memcpy(out, l->text, static_cast<size_t>(l->used));
        // The added NUL is the extra byte counted per line above.
        out[l->used] = '\0';
        text->lines[i] = out;
        text->partner[i] = -1;
        out += l->used + 1;
    }
    text->count = count;
    return TRUE;
}

namespace {

// One open record of the loop scan.
struct OpenLoop {
    int line;       // the "!while" or "!break" line
    bool is_while;  // a loop rather than a break inside one
};

bool starts_with(const char *s, const char *prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// Pairs the "!endwhile" at line `end` with the innermost open loop, and
// sends every break inside that loop to it; they leave the stack.
void close_loop(MacroText *text, const OpenLoop *stack, int *depth, int end)
{
    while (*depth > 0) {
        OpenLoop open = stack[--*depth];
        text->partner[open.line] = end;
        if (open.is_while) {
            text->partner[end] = open.line;
            return;
        }
    }
}

}  // namespace

int scan_loops(MacroText *text, const char *buffer_name)
{
    // A line pushes at most one record, so count entries suffice.
    OpenLoop *stack = static_cast<OpenLoop *>(malloc(sizeof(OpenLoop) * (text->count + 1)));
    if (stack == nullptr) {
        message_write("%%Out of memory during while scan");
        return FALSE;
    }
    int depth = 0;
    int status = TRUE;
    for (int i = 0; i < text->count && status == TRUE; ++i) {
        const char *s = skip_blanks(text->lines[i]);
        if (s[0] != '!' || s[1] == '\0') continue;
        if (starts_with(s + 1, "wh")) {
            stack[depth++] = {i, true};
        } else if (starts_with(s + 1, "br")) {
            // Refusing a break on an empty stack keeps a while at the bottom, so close_loop finds
            // one whenever depth is above 0.
            if (depth == 0) {
                message_write("%%!BREAK outside of any !WHILE loop");
                status = FALSE;
            } else {
                stack[depth++] = {i, false};
            }
        } else if (starts_with(s + 1, "endw")) {
            if (depth == 0) {
                message_write("%%!ENDWHILE with no preceding !WHILE in '%s'", buffer_name);
                status = FALSE;
            }
            close_loop(text, stack, &depth, i);
        }
    }
    // Breaks leave only with their loop, so any record left means an unclosed while.
    if (status == TRUE && depth > 0) {
        message_write("%%!WHILE with no matching !ENDWHILE in '%s'", buffer_name);
        status = FALSE;
    }
    free(stack);
    return status;
}
