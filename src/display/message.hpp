// The message line (bottom row) and its printf-like formatter.
#pragma once

void message_write(const char *format, ...);
void message_force(const char *text);
void message_erase();
void message_put_string(const char *s);
void message_put_int(int value, int radix);
void message_put_long(long value, int radix);
void message_put_fixed(int value);
