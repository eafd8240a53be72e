// Prompts on the message line.
#pragma once

int ask_yes_no(const char *question);
int reply(const char *prompt, char *buffer, int size);
int reply_with_terminator(const char *prompt, char *buffer, int size, int terminator);
int next_argument(const char *prompt, char *buffer, int size, int terminator);
int get_string(const char *prompt, char *buffer, int size, int terminator);
int (*get_command_name())(int, int);
void echo_command(const char *text);
void echo_input(const char *text);
