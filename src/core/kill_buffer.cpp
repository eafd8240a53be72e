// The kill buffer, and yank, which inserts it again.
#include "core/kill_buffer.hpp"

#include <cstdlib>

#include "core/globals.hpp"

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
