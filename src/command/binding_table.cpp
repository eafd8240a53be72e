// The live binding table and lookups by key, by function and by name.
#include <cstring>

#include "command/bindings.hpp"

// Lookups scan a packed array from the front, so used slots must stay contiguous: a null function
// in the middle would hide every binding behind it. New keys go at the end and a removal fills its
// gap from the end, so slot order is not stable. Until reset_bindings loads the defaults, the
// zeroed table is simply empty.
KeyBinding bindings[BINDING_SLOTS];

void reset_bindings()
{
    for (KeyBinding &b : bindings) b = KeyBinding{0, nullptr};
    // Stopping after slot 254 leaves slot 255 empty as the end mark.
    for (int i = 0; i < default_binding_count && i < BINDING_SLOTS - 1; ++i) bindings[i] = default_bindings[i];
}

int binding_count()
{
    int n = 0;
    while (n < BINDING_SLOTS && bindings[n].function != nullptr) ++n;
    return n;
}

KeyBinding *find_binding_slot(int code)
{
    for (KeyBinding *b = bindings; b < bindings + BINDING_SLOTS && b->function != nullptr; ++b)
        if (b->code == code) return b;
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
    bindings[n] = KeyBinding{code, function};
    // Here n is at most 254, so n + 1 is still inside the array.
    bindings[n + 1] = KeyBinding{0, nullptr};
    return TRUE;
}

int unbind(int code)
{
    KeyBinding *b = find_binding_slot(code);
    if (b == nullptr) return FALSE;
    // With three bindings, removing slot 0 copies slot 2 into it and clears slot 2.
    KeyBinding *last = bindings + binding_count() - 1;
    *b = *last;
    *last = KeyBinding{0, nullptr};
    return TRUE;
}

void unbind_function(CommandFunction function)
{
    int i = 0;
    while (i < BINDING_SLOTS && bindings[i].function != nullptr) {
        // unbind moves the last binding into slot i, so look at slot i again.
        if (bindings[i].function == function)
            unbind(bindings[i].code);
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
