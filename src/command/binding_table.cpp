// The live binding table and lookups by key, by function and by name.
#include <cstdint>
#include <cstring>

#include "command/bindings.hpp"
#include "command/command_state.hpp"

namespace {

// An index of the live table by key code, so that a key, bound or not, is
// looked up in a probe or two: open addressing over twice as many places as
// there are slots, each holding a slot number plus one (0: empty). The table
// is written in place (and by tests directly), so the index keeps a copy of
// the entries it was built from, up to and with the ending empty one, and
// is built afresh when the table no longer matches it; the comparison costs
// far less than a walk along the table.
constexpr unsigned INDEX_PLACES = 2 * BINDING_SLOTS;
static_assert((INDEX_PLACES & (INDEX_PLACES - 1)) == 0, "the index wraps by masking");
uint16_t binding_index[INDEX_PLACES];
KeyBinding indexed[BINDING_SLOTS];  // the entries the index was built from
int indexed_entries = -1;           // ... and their number; -1: never built

unsigned index_place(int code) { return (static_cast<uint32_t>(code) * 2654435761u >> 16) & (INDEX_PLACES - 1); }

void rebuild_index()
{
    memset(binding_index, 0, sizeof binding_index);
    int i = 0;
    for (; i < BINDING_SLOTS && command_state.bindings[i].function != nullptr; ++i) {
        unsigned at = index_place(command_state.bindings[i].code);
        while (binding_index[at] != 0) at = (at + 1) & (INDEX_PLACES - 1);
        binding_index[at] = static_cast<uint16_t>(i + 1);
    }
    indexed_entries = i < BINDING_SLOTS ? i + 1 : i;
    memcpy(indexed, command_state.bindings, sizeof(KeyBinding) * static_cast<size_t>(indexed_entries));
}

void keep_index_current()
{
    if (indexed_entries < 0 ||
        memcmp(indexed, command_state.bindings, sizeof(KeyBinding) * static_cast<size_t>(indexed_entries)) != 0)
        rebuild_index();
}

}  // namespace

void reset_bindings()
{
    for (KeyBinding &b : command_state.bindings) b = KeyBinding{0, nullptr};
    for (int i = 0; i < default_binding_count && i < BINDING_SLOTS - 1; ++i)
        command_state.bindings[i] = default_bindings[i];
}

int binding_count()
{
    int n = 0;
    while (n < BINDING_SLOTS && command_state.bindings[n].function != nullptr) ++n;
    return n;
}

KeyBinding *find_binding_slot(int code)
{
    keep_index_current();
    for (unsigned at = index_place(code); binding_index[at] != 0; at = (at + 1) & (INDEX_PLACES - 1)) {
        KeyBinding *b = &command_state.bindings[binding_index[at] - 1];
        if (b->code == code && b->function != nullptr) return b;
    }
    return nullptr;
}

CommandFunction find_binding(int code)
{
    const KeyBinding *b = find_binding_slot(code);
    return b != nullptr ? b->function : nullptr;
}

int bind_key(int code, CommandFunction function)
{
    if (KeyBinding *b = find_binding_slot(code)) {
        b->function = function;
        return TRUE;
    }
    int n = binding_count();
    if (n >= BINDING_SLOTS - 1) return FALSE;
    command_state.bindings[n] = KeyBinding{code, function};
    command_state.bindings[n + 1] = KeyBinding{0, nullptr};
    return TRUE;
}

int unbind(int code)
{
    KeyBinding *b = find_binding_slot(code);
    if (b == nullptr) return FALSE;
    KeyBinding *last = command_state.bindings + binding_count() - 1;
    *b = *last;
    *last = KeyBinding{0, nullptr};
    return TRUE;
}

void unbind_function(CommandFunction function)
{
    int i = 0;
    while (i < BINDING_SLOTS && command_state.bindings[i].function != nullptr) {
        // unbind moves the last binding into slot i, so look at slot i again.
        if (command_state.bindings[i].function == function)
            unbind(command_state.bindings[i].code);
        else
            ++i;
    }
}

const char *command_name(CommandFunction function)
{
    // If several names share a function, the first in table order wins.
    for (const CommandEntry *e = command_table; e->function != nullptr; ++e)
        if (e->function == function) return e->name;
    return nullptr;
}

CommandFunction find_command(const char *name)
{
    for (const CommandEntry *e = command_table; e->function != nullptr; ++e)
        if (strcmp(e->name, name) == 0) return e->function;
    return nullptr;
}

const char *bound_command_name(const char *key_text)
{
    CommandFunction function = find_binding(parse_key_name(key_text));
    const char *name = function != nullptr ? command_name(function) : nullptr;
    // An unbound key and a function without a table name both give "ERROR".
    return name != nullptr ? name : "ERROR";
}
