// The state of the display: the screen images, the update in progress and what
// the terminal can do.
#pragma once

#include "core/globals.hpp"

struct VideoRow;

// Each field starts at its start-up value.
struct DisplayState {
    VideoRow **virtual_screen = nullptr;   // what rows 0 to last_row - 1 should show
    VideoRow **physical_screen = nullptr;  // what the terminal shows there (cells only)
    int virtual_row = 0;                   // write row in the virtual screen
    int virtual_column = 0;                // write column; may be negative or past the edge
    int physical_row = 1000;               // terminal cursor row as last moved or advanced
    int physical_column = 1000;            // terminal cursor column; 1000, 999 or -1 mean unknown
    int cursor_row = 0;                    // screen row of point in current_window
    int cursor_column = 0;                 // display column of point, before any shift
    int left_bound = 0;                    // line column shown in screen column 0 of a shifted line
    int tab_offset = 0;                    // added to virtual_column for tab stops while shifting
    int scroll_flags = 0;                  // WINDOW_KILLS/WINDOW_INSERTS collected in one update
    int scroll_jump = 1;                   // lines a window moves when point leaves by one ($jump)
    int displaying = TRUE;                 // an update is running
    int pending_rows = 0;                  // rows of a size change that arrived during an update
    int pending_columns = 0;               // columns of that size change
    int eol_exists = TRUE;                 // the terminal can erase to end of line
    int reverse_exists = FALSE;            // the terminal shows reverse video
    char screen_resolution[16] = "";       // value of $sres
    int scroll_allowed = TRUE;             // FALSE once $scroll was set false: open installs no scroll
    bool resize_held = false;              // a recorded size change waits (the screen shows what a child wrote)
    bool rows_shifted = false;             // some virtual row may show a line shifted left (ROW_EXTENDED)
};
extern DisplayState display_state;

// Puts the record above, the signal flags and emergency_mode back to their
// start-up values; the screen images are kept (they live as long as the
// process) and blanked.
void reset_display_state();
