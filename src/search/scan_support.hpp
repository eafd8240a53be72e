// Case folding shared by the literal scanner and the MAGIC matcher.
#pragma once

// The folding table in force for the current window's buffer: identity with
// EXACT mode, otherwise 0x61-0x7D and 0xE0-0xFC have bit 0x20 inverted.
const unsigned char *fold_table();
