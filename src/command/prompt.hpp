// Prompts on the message line: yes/no questions, one-line replies with
// file-name completion, and command names with completion. While a command
// runs from a command line, replies come from that line instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "command/loop.hpp"  // emergency_mode: prompts answer without reading keys
#include "core/globals.hpp"

int ask_yes_no(const char *question);
int reply(const char *prompt, char *buffer, int size);
int reply_with_terminator(const char *prompt, char *buffer, int size, int terminator);
// A reply: typed at the keyboard (get_string), or in command-line mode the
// next token of the command line being run, through command_line_reply.
int next_argument(const char *prompt, char *buffer, int size, int terminator);
// Reads the next token of the running command line into buffer (size > 0);
// the macro language registers it at start-up (null until then).
extern int (*command_line_reply)(char *buffer, int size);
int get_string(const char *prompt, char *buffer, int size, int terminator);
// A command name typed with completion (or the next token of the executing
// command line); null when no command has it. `status`, when given, tells
// an abort at the keyboard (ABORT, already reported) from a missing name.
int (*get_command_name(int *status = nullptr))(int, int);
void echo_input(const char *text);

// The next argument of the executing command line, evaluated, into buffer
// (at most size - 1 bytes), as a reply in command-line mode reads it; TRUE,
// FALSE or ABORT. The command-name and key readers and the macro language
// read their arguments so.
int next_command_line_token(char *buffer, int size);

// ---- Echo of typed text on the message line ---------------------------------
// The echo never reaches the last column of the message line; characters that
// would are kept in the reply but not shown (and so not erased). A size change
// may paint the line again cut to a narrower screen: erasing then blanks only
// what is still on the screen, and typing shows nothing more until the text is
// erased back to the cut. On a wider screen the hidden end shows again as soon
// as the next character is typed.
struct PromptEcho {
    int hidden = 0;            // characters at the end of the reply that were not shown
    std::vector<int> columns;  // the column where each shown character starts
    int end = 0;               // the column after the last shown character
};

// Replies are echoed by whole characters (a UTF-8 sequence, under a UTF-8
// locale, is one character); the forms with an int take a single byte.
int echo_width(int c);                     // columns the character takes when echoed
int echo_width_at(std::string_view text, int32_t offset);  // the same for the character at offset
void echo_char(PromptEcho &echo, int c);   // shows c (honouring display_input)
void echo_char_at(PromptEcho &echo, std::string_view text, int32_t offset);
// Shows what now fits of the hidden end of the reply `text` (its first
// `length` bytes), as after the screen has grown wider.
void show_hidden(PromptEcho &echo, const char *text, size_t length);
void erase_char(PromptEcho &echo, int c);  // takes c, the last shown character, off the screen
// Takes the character at `offset` of `text`, the last shown, off the screen.
void erase_char_at(PromptEcho &echo, std::string_view text, int32_t offset);
// Shows one character that takes one column, whatever the display flags.
void echo_plain(PromptEcho &echo, int c);
// Writes command text (a completion, a key name) at the cursor when
// display_commands is set, keeping physical_column; clipped like echo_char.
void echo_command_text(PromptEcho &echo, const char *text);
