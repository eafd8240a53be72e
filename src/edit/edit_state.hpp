// The state of the editing commands.
#pragma once

// Each field starts at its start-up value.
struct EditState {
    int page_overlap = 0;  // lines kept on screen by paging on a scrolling terminal ($overlap)
    int justify_mode = 0;  // 1 while justify-paragraph runs: only empty lines end a paragraph
};
extern EditState edit_state;

void reset_edit_state();  // the record above back to its start-up values
