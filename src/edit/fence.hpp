// Fence matching shared by goto-matching-fence and the CMODE helpers.
#pragma once

#include "core/globals.hpp"

enum class ScanDirection { FORWARD, BACKWARD };

// Scans from point, the byte at point included, for the `sought` fence that
// balances one unmatched `start` fence, stepping one character at a time
// (a line end reads as '\n'). The scan gives up when point reaches `limit`
// (null for none) or the end of the buffer. TRUE with point on the match;
// FALSE with point wherever the scan stopped.
int scan_for_fence(int start, int sought, ScanDirection direction, const Line *limit);

// The opening fence for a closing one: '(' for ')', '[' for ']', '{' for '}';
// 0 for any other byte.
int opener_of(int closer);
