// Reading buffers from files and writing them back.
#pragma once

int read_into_buffer(const char *file_name, int lock);
int write_buffer(const char *file_name);
// Writes the current buffer to a new file of that name, private (mode 0600),
// never over an existing file and never in part (see file_open_new_private).
int write_new_private_file(const char *file_name);
int insert_file_text(const char *file_name);
int find_file_buffer(const char *file_name, int lock);
void make_buffer_name(char *destination, const char *file_name);  // destination: 16 bytes
int make_unique_name(char *name);  // changes name in place; FALSE when no unique name exists
