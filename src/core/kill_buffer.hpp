// The kill buffer: killed bytes kept in order in a list of chunks. Each new
// chunk is twice the size of the one before (up to a limit), so a large kill
// takes a few dozen allocations rather than one per few hundred bytes, and
// a kill of a known size takes its room in one piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

constexpr size_t KILL_FIRST_CHUNK = 256;                 // room of the first chunk
constexpr size_t KILL_LARGEST_CHUNK = size_t{64} << 20;  // chunks stop doubling here

struct Line;

// The lines a kill of whole lines took out of a buffer, kept rather than
// freed: their texts, each followed by a line end, are the `bytes` bytes at
// `text` in the kill buffer. The next yank links them in instead of making
// new lines.
struct KillLines {
    Line *first = nullptr;  // chained by their links; null when none are kept
    Line *last = nullptr;
    const char *text = nullptr;
    size_t bytes = 0;
};

struct KillChunk {
    KillChunk *next;  // next chunk; null for the last
    size_t size;      // room for text
    size_t used;      // bytes of text in it, in order
    bool mapped;      // its memory was mapped from the system rather than allocated
    char text[];      // the killed bytes
};

void kill_buffer_clear();
int kill_buffer_append(int byte);
// Appends n bytes in order, as n one-byte appends would; FALSE when a chunk
// could not be allocated (the bytes before it stay appended).
int kill_buffer_append_bytes(const char *bytes, int32_t n);
// Room for n more bytes in one piece at the end of the kill buffer, counted
// as appended: the caller fills it. Null when no memory is left (nothing is
// appended then).
char *kill_buffer_room(size_t n);
// The text of one chunk.
inline std::string_view kill_chunk_text(const KillChunk *chunk) { return {chunk->text, chunk->used}; }
// The first `limit` bytes of the kill buffer (all of it by default).
std::string kill_buffer_text(size_t limit = SIZE_MAX);
// Keeps the chain first..last (unlinked from any buffer) as the lines of
// the `bytes` bytes at `text`, just appended to the kill buffer; lines kept
// before are freed.
void kill_buffer_keep_lines(Line *first, Line *last, const char *text, size_t bytes);
// Hands over the kept lines from the one whose text starts at `at` on, when
// `at` is the start of one of them; those before it are freed. *bytes gets
// the size of their text. False when none is kept there.
bool kill_buffer_take_lines(const char *at, Line **first, Line **last, size_t *bytes);
// Starts a kill: clears the kill buffer unless the previous command killed,
// and marks this command as a killing one.
void kill_start();
