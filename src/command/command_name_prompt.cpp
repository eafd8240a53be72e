// Reading a command name, with completion from the command-name table.
#include <cstring>

#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "display/terminal.hpp"

namespace {

constexpr int NAME_LIMIT = TEXT_SIZE - 1;  // longest name that can be typed

bool begins_with(const char *name, const char *prefix, size_t length)
{
    return strncmp(name, prefix, length) == 0;
}

// The typed name and what of it is on the screen.
struct TypedName {
    char text[TEXT_SIZE] = "";
    size_t length = 0;
    PromptEcho echo;

    void add_byte(int c)
    {
        text[length++] = static_cast<char>(c);
        text[length] = '\0';
        echo_plain(echo, c);
    }
    void erase_last()
    {
        text[--length] = '\0';
        erase_char(echo, ' ');
    }
};

// Completes the typed name as far as the names that begin with it agree.
// Returns the command when only one name begins so.
CommandFunction complete(TypedName &t)
{
    const CommandEntry *first = command_table;
    while (first->function != nullptr && !begins_with(first->name, t.text, t.length)) ++first;
    if (first->function == nullptr) {
        term.beep();
        return nullptr;
    }
    const CommandEntry *end = first + 1;
    while (end->function != nullptr && begins_with(end->name, t.text, t.length)) ++end;
    if (end == first + 1) {
        for (const char *p = first->name + t.length; *p != '\0' && t.length < NAME_LIMIT; ++p)
            t.add_byte(static_cast<unsigned char>(*p));
        return first->function;
    }
    while (t.length < NAME_LIMIT) {
        char c = first->name[t.length];
        if (c == '\0') break;
        for (const CommandEntry *e = first + 1; e < end; ++e)
            if (e->name[t.length] != c) return nullptr;
        t.add_byte(static_cast<unsigned char>(c));
    }
    return nullptr;
}

CommandFunction command_name_from_line()
{
    char name[TEXT_SIZE];
    if (next_command_line_token(name, TEXT_SIZE) != TRUE) return nullptr;
    return find_command(name);
}

// Reads the name at the keyboard; sets *status to ABORT on the abort key.
CommandFunction read_command_name(int *status)
{
    if (command_line_mode) return command_name_from_line();
    if (emergency_mode) return nullptr;
    TypedName t;
    for (;;) {
        int c = read_prompt_key(get_raw_key);
        if (emergency_mode) return nullptr;
        if (c == 0x0D) return find_command(t.text);
        if (c == key_to_char(abort_key)) {
            abort_command(FALSE, 1);
            term.flush();
            *status = ABORT;
            return nullptr;
        }
        if (c == 0x7F || c == 0x08) {
            if (t.length > 0) t.erase_last();
        } else if (c == 0x15) {
            while (t.length > 0) t.erase_last();
        } else if (c == ' ' || c == 0x1B || c == '\t') {
            CommandFunction function = complete(t);
            term.flush();
            if (function != nullptr) return function;
            continue;
        } else if (c > 0x20) {
            if (t.length < NAME_LIMIT) t.add_byte(c);
        } else {
            continue;  // other control characters do nothing
        }
        term.flush();
    }
}

}  // namespace

CommandFunction get_command_name(int *status)
{
    int ignored;
    if (status == nullptr) status = &ignored;
    *status = FALSE;
    CommandFunction command = read_command_name(status);
    if (command != nullptr) *status = TRUE;
    return command;
}
