#pragma once
// The reversible cipher of CRYPT buffers.
extern int crypt_active;  // set while a CRYPT buffer's file is read or written
void crypt_bytes(char *bytes, int count);
int prepare_crypt();
