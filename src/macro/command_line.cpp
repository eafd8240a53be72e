// The command-line interpreter: tokens, prompts answered from the executing
// line, and running one command line with its count.
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "macro/command_line.hpp"
#include "macro/macro_state.hpp"
#include "macro/value.hpp"

namespace {

// The byte that "~" followed by `c` stands for.
char escaped(char c)
{
    switch (c) {
    case 'n': return '\n';
    case 't': return '\t';
    case 'r': return '\r';
    case 'b': return '\b';
    case 'f': return '\f';
    default: return c;
    }
}

}  // namespace

const char *next_token(const char *source, char *token, int size)
{
    const char *s = source;
    while (*s == ' ' || *s == '\t') ++s;
    int n = 0;
    bool quoted = false;
    bool step_over = false;  // the token ended at a blank or a closing quote
    auto store = [&](char c) {
        if (n < size - 1) token[n++] = c;
    };
    while (*s != '\0') {
        char c = *s;
        if (c == '~') {
            if (s[1] == '\0') {
                ++s;
                break;
            }
            store(escaped(s[1]));
            s += 2;
            continue;
        }
        if (quoted ? c == '"' : c == ' ' || c == '\t') {
            step_over = true;
            break;
        }
        if (c == '"') quoted = true;
        store(c);
        ++s;
    }
    if (step_over) ++s;
    token[n] = '\0';
    return s;
}

namespace {

// The reply of a prompt in command-line mode: the next token of the line
// being run, evaluated (at most size - 1 bytes).
int next_command_line_reply(char *buffer, int size)
{
    char token[TEXT_SIZE];
    int room = size < TEXT_SIZE ? size : TEXT_SIZE;
    macro_state.command_cursor =
        next_token(macro_state.command_cursor != nullptr ? macro_state.command_cursor : "", token, room);
    velmo::strncpy(buffer, evaluate(token), size - 1);
    return TRUE;
}

const bool command_line_replies_registered = [] {
    command_line_reply = next_command_line_reply;
    return true;
}();

}  // namespace

int read_argument(char *buffer)
{
    return next_command_line_token(buffer, TEXT_SIZE);
}

namespace {

// Reads the optional count and the command name of the line at
// command_cursor. Returns the reader's status.
int read_count_and_name(char *name, int *f, int *n)
{
    int status = read_argument(name);
    if (status != TRUE || token_kind(name) == TOKEN_COMMAND) return status;
    *f = TRUE;
    char count[TEXT_SIZE];
    velmo::strncpy(count, name, TEXT_SIZE - 1);
    *n = velmo::atoi(evaluate(count));
    return read_argument(name);
}

}  // namespace

int execute_line(const char *line)
{
    if (macro_state.skip_level > 0) return TRUE;
    const char *saved_cursor = macro_state.command_cursor;
    macro_state.command_cursor = line;
    int f = FALSE, n = 1;
    last_flags = this_flags;
    this_flags = 0;
    char name[TEXT_SIZE];
    int status = read_count_and_name(name, &f, &n);
    if (status != TRUE) {
        macro_state.command_cursor = saved_cursor;
        return status;
    }
    CommandFunction command = find_command(name);
    if (command == nullptr) {
        message_write("(No such Function)");
        macro_state.command_cursor = saved_cursor;
        return FALSE;
    }
    int saved_mode = command_line_mode;
    command_line_mode = TRUE;
    status = command(f, n);
    macro_state.command_status = status;
    command_line_mode = saved_mode;
    macro_state.command_cursor = saved_cursor;
    return status;
}

// The count of the command itself is not used: a count belongs on the line.
int execute_command_line(int f, int n)
{
    char line[TEXT_SIZE];
    int status = reply(": ", line, TEXT_SIZE);
    if (status != TRUE) return status;
    macro_state.skip_level = 0;
    return execute_line(line);
}

int execute_named_command(int f, int n)
{
    message_write(": ");
    int status;
    CommandFunction command = get_command_name(&status);
    if (status == ABORT) return ABORT;  // the reader said "(Aborted)"
    if (command == nullptr) {
        message_write("(No such function)");
        return FALSE;
    }
    return command(f, n);
}
