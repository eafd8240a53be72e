// Evaluation of one token of a command line to its value.
#include <cstdlib>
#include <cstring>

#include "buffers/buffer.hpp"
#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "macro/editor_variables.hpp"
#include "macro/value.hpp"

namespace {

constexpr int BUFFER_LINE_SIZE = TEXT_SIZE + 1;  // a "#" value: at most 128 bytes of a line

// The window whose point a "#" token reads and advances: the current window
// when it shows the buffer, else the first window that does, else none (the
// buffer's remembered point is used).
Window *reading_window(const Buffer *buffer)
{
    if (current_window != nullptr && current_window->buffer == buffer) return current_window;
    for (Window *w = window_list; w != nullptr; w = w->next)
        if (w->buffer == buffer) return w;
    return nullptr;
}

// The rest of the line at the buffer's point, which moves to the next line.
const char *read_buffer_line(const char *name)
{
    static char text[BUFFER_LINE_SIZE];
    Buffer *buffer = find_buffer(name, FALSE, 0);
    if (buffer == nullptr) return "ERROR";
    Window *w = reading_window(buffer);
    Line *line = w != nullptr ? w->dot_line : buffer->dot_line;
    int32_t offset = w != nullptr ? w->dot_offset : buffer->dot_offset;
    if (line == nullptr || line == buffer->header) return "ERROR";
    if (offset < 0 || offset > line->used) offset = line->used;
    int32_t count = line->used - offset;
    if (count > BUFFER_LINE_SIZE - 1) count = BUFFER_LINE_SIZE - 1;
    memcpy(text, line->text + offset, static_cast<size_t>(count));
    text[count] = '\0';
    buffer->dot_line = line->next;
    buffer->dot_offset = 0;
    if (w != nullptr) {
        w->dot_line = line->next;
        w->dot_offset = 0;
        w->flags |= WINDOW_MOVE;
    }
    return text;
}

// Asks the user at the keyboard, whatever is executing, with the prompt shown.
const char *ask_user(const char *prompt)
{
    static char answer[TEXT_SIZE];
    char shown[TEXT_SIZE];
    velmo::strncpy(shown, prompt, TEXT_SIZE - 1);
    int saved = display_commands;
    display_commands = 1;
    int status = get_string(shown, answer, TEXT_SIZE, char_to_key('\n'));
    display_commands = saved;
    if (status == ABORT) return "ERROR";
    if (status != TRUE) answer[0] = '\0';
    return answer;
}

// The value of the token that follows a one-byte prefix, copied out.
void evaluate_rest(const char *token, char *out)
{
    char rest[TEXT_SIZE];
    velmo::strncpy(rest, token + 1, TEXT_SIZE - 1);
    velmo::strncpy(out, evaluate(rest), TEXT_SIZE - 1);
}

}  // namespace

int token_kind(const char *token)
{
    switch (token[0]) {
    case '\0': return TOKEN_EMPTY;
    case '@': return TOKEN_ARGUMENT;
    case '#': return TOKEN_BUFFER;
    case '%': return TOKEN_USER_VARIABLE;
    case '$': return TOKEN_ENVIRONMENT;
    case '&': return TOKEN_FUNCTION;
    case '!': return TOKEN_DIRECTIVE;
    case '*': return TOKEN_LABEL;
    case '"': return TOKEN_STRING;
    default: return token[0] >= '0' && token[0] <= '9' ? TOKEN_NUMBER : TOKEN_COMMAND;
    }
}

const char *read_environment_variable(const char *name)
{
    int row = find_editor_variable(name);
    if (row >= 0) return read_editor_variable(row);
    const char *value = getenv(name);
    return value != nullptr ? value : "ERROR";
}

const char *evaluate(char *token)
{
    char operand[TEXT_SIZE];
    switch (token_kind(token)) {
    case TOKEN_EMPTY: return "";
    case TOKEN_ARGUMENT:
        evaluate_rest(token, operand);
        return ask_user(operand);
    case TOKEN_BUFFER:
        evaluate_rest(token, operand);
        return read_buffer_line(operand);
    case TOKEN_USER_VARIABLE: return read_user_variable(token + 1);
    case TOKEN_ENVIRONMENT: return read_environment_variable(token + 1);
    case TOKEN_FUNCTION: return call_function(token + 1);
    case TOKEN_DIRECTIVE:
    case TOKEN_LABEL: return "ERROR";
    case TOKEN_STRING: return token + 1;
    default: return token;
    }
}
