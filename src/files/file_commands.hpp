// Reading buffers from files and writing them back.
#pragma once

int read_into_buffer(const char *file_name, int lock);
int write_buffer(const char *file_name);
int insert_file_text(const char *file_name);
int find_file_buffer(const char *file_name, int lock);
void make_buffer_name(char *destination, const char *file_name);  // destination: 16 bytes
int make_unique_name(char *name);  // changes name in place; FALSE when no unique name exists
