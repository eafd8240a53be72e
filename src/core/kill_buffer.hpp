// The kill buffer: killed bytes in chunks of 250, appended one at a time.
#pragma once

#include <cstdint>

constexpr int KILL_CHUNK_SIZE = 250;

struct KillChunk {
    KillChunk *next;             // next chunk; null for the last
    char text[KILL_CHUNK_SIZE];  // killed bytes in order
};

void kill_buffer_clear();
int kill_buffer_append(int byte);
// Appends n bytes in order, as n one-byte appends would, copying them a chunk
// at a time; FALSE when a chunk could not be allocated (the bytes before it
// stay appended).
int kill_buffer_append_bytes(const char *bytes, int32_t n);
// Starts a kill: clears the kill buffer unless the previous command killed,
// and marks this command as a killing one.
void kill_start();

