// A fresh editor for unit tests: core state reset, a recording fake terminal,
// the buffer "main" shown in one window that fills the screen.
#pragma once

#include <string>

#include "core/globals.hpp"

void fresh_editor(int rows = 24, int cols = 80);

// Replaces the current buffer's text; '\n' separates lines, so "a\nb" is two
// lines, "a\n" is "a" and an empty line, and "" leaves the buffer empty. Point goes to the first line,
// offset 0; no mark; the buffer is unchanged.
void set_text(const std::string &text);

// The current buffer's text, lines joined with '\n' (no final '\n').
std::string buffer_text();
std::string buffer_text(const Buffer *buffer);

// Puts point of the current window at (line number from 1, offset).
void set_point(int line_number, int offset);
int point_line_number();  // 1-based; the end-of-buffer position counts after the last line

// Makes a second buffer/window layout easy: a window showing `buffer`.
Line *nth_line(const Buffer *buffer, int line_number);  // 1-based; header when past the end

// A place in the current buffer as (line number from 1, offset); the end of
// the buffer counts after the last line.
struct Place {
    int line;
    int32_t offset;
    bool operator==(const Place &) const = default;
};
int line_number_of(const Line *line);  // of the current buffer's line, from 1

// Gives the current buffer this text and a file name, and marks it changed.
Buffer *changed_file_buffer(const std::string &text, const std::string &file_name);
