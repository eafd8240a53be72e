// The yes/no question and the reply prompts: typed, or taken from the
// command line being run.
#include <cstring>

#include "command/keys.hpp"
#include "command/prompt.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"

int ask_yes_no(const char *question)
{
    if (emergency_mode) return FALSE;  // nobody is there to answer
    constexpr const char *suffix = " (y/n)? ";
    char text[TEXT_SIZE];
    velmo::strncpy(text, question, TEXT_SIZE - 1 - static_cast<int>(strlen(suffix)));
    strcat(text, suffix);
    update(FALSE);  // keys typed ahead may have put off the redraw: the question asks over the current text
    for (;;) {
        message_write("%s", text);
        int c = read_prompt_key(get_raw_key);
        if (emergency_mode) return FALSE;
        if (c == key_to_char(abort_key)) return ABORT;
        if (c == 'y' || c == 'Y') return TRUE;
        if (c == 'n' || c == 'N') return FALSE;
    }
}

int (*command_line_reply)(char *buffer, int size) = nullptr;

int next_argument(const char *prompt, char *buffer, int size, int terminator)
{
    if (!command_line_mode || command_line_reply == nullptr) return get_string(prompt, buffer, size, terminator);
    if (size <= 0) return FALSE;
    return command_line_reply(buffer, size);
}

int next_command_line_token(char *buffer, int size)
{
    int saved = command_line_mode;
    command_line_mode = TRUE;
    int status = next_argument("", buffer, size, char_to_key('\n'));
    command_line_mode = saved;
    return status;
}

int reply(const char *prompt, char *buffer, int size)
{
    return next_argument(prompt, buffer, size, char_to_key('\n'));
}

int reply_with_terminator(const char *prompt, char *buffer, int size, int terminator)
{
    return next_argument(prompt, buffer, size, terminator);
}
