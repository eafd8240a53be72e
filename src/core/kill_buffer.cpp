// The kill buffer, and yank, which inserts it again.
#include "core/kill_buffer.hpp"

#include <cstdlib>

#include "core/globals.hpp"
#include "core/line.hpp"

KillChunk *kill_head = nullptr;
KillChunk *kill_tail = nullptr;
int kill_used = KILL_CHUNK_SIZE;

void kill_buffer_clear()
{
    while (kill_head != nullptr) {
        KillChunk *next = kill_head->next;
        free(kill_head);
        kill_head = next;
    }
    kill_tail = nullptr;
    kill_used = KILL_CHUNK_SIZE;
}

int kill_buffer_append(int byte)
{
    if (kill_used >= KILL_CHUNK_SIZE) {
        auto *chunk = static_cast<KillChunk *>(malloc(sizeof(KillChunk)));
        if (chunk == nullptr) return FALSE;
        chunk->next = nullptr;
        if (kill_head == nullptr)
            kill_head = chunk;
        else
            kill_tail->next = chunk;
        kill_tail = chunk;
        kill_used = 0;
    }
    kill_tail->text[kill_used++] = static_cast<char>(byte);
    return TRUE;
}

void kill_start()
{
    if ((last_flags & CMDFLAG_KILL) == 0) kill_buffer_clear();
    this_flags |= CMDFLAG_KILL;
}

int insert_kill_buffer()
{
    for (KillChunk *chunk = kill_head; chunk != nullptr; chunk = chunk->next) {
        int count = chunk->next != nullptr ? KILL_CHUNK_SIZE : kill_used;
        for (int i = 0; i < count;) {
            if (chunk->text[i] == '\n') {
                if (split_line() != TRUE) return FALSE;
                ++i;
                continue;
            }
            int run = 1;  // the bytes up to the next line end go in at once
            while (i + run < count && chunk->text[i + run] != '\n') ++run;
            if (insert_bytes(chunk->text + i, run) != TRUE) return FALSE;
            i += run;
        }
    }
    return TRUE;
}

