// The CMODE helpers that the command loop calls while typing.
#pragma once

int insert_closing_brace(int n, int c);
int insert_pound();
int flash_matching_fence(int c);
