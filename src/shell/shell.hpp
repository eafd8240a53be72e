#pragma once
// Subprocess commands' shared entry.
void resume_handler(int signo);
