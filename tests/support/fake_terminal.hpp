// A recording stand-in for the terminal: it keeps every operation in order,
// counts the bytes a real terminal would receive, keeps a grid of what such a
// terminal would show, and hands out queued input bytes as keys.
#pragma once

#include <deque>
#include <string>
#include <vector>

struct FakeTerminal {
    int rows = 24;
    int cols = 80;
    bool can_scroll = true;             // install a scroll operation
    std::vector<std::string> grid;      // what the screen shows
    std::vector<std::string> reverse;   // 'R' where a cell was written in reverse video
    int cursor_row = 0, cursor_col = 0;
    bool reverse_on = false;
    std::string ops;                    // readable log of operations, one per line
    long bytes_sent = 0;                // bytes a terminal would receive (estimate per op)
    int beeps = 0;
    int flushes = 0;
    int scrolls = 0;
    std::deque<int> input;              // bytes handed out by get_char
    int input_exhausted = 0;            // get_char calls made with no input left
    std::string output;                 // every byte given to put_char, in order
    std::vector<int> row_writes;        // characters put on each row
    int overflows = 0;                  // characters put with the cursor past the last column
    int bottom_right_writes = 0;        // characters put in the last cell (a real terminal may scroll)

    void clear_log();
    std::string row(int r) const;       // grid row, trailing spaces trimmed
    std::string reverse_row(int r) const;  // 'R' per reverse-video cell, trailing spaces trimmed
    void queue(const std::string &bytes);
    int count(const std::string &op) const;  // lines of `ops` that start with `op`
    int rows_written() const;           // rows that received at least one character
};

extern FakeTerminal fake;

// Installs the fake into `term` with the given size (last_row = rows - 1).
void install_fake_terminal(int rows = 24, int cols = 80, bool can_scroll = true);
