#pragma once
// The reversible cipher of CRYPT buffers.
void crypt_bytes(char *bytes, int count);
int prepare_crypt();
