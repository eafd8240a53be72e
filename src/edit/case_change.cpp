/*
 * Replaces the character at point with its other-case form, by overwriting its bytes or by a
 * delete followed by an insert.
 */
#include "edit/case_change.hpp"

#include "core/line.hpp"

int apply_case_change(const CaseChange &change)
{
    if (!change.changed) return TRUE;
    Window *w = current_window;
    Line *line = w->dot_line;
    const int32_t offset = w->dot_offset;
    if (change.new_length == change.length) {
        mark_changed(WINDOW_HARD);
        change_bytes(line, offset, change.bytes, change.length);
        return TRUE;
    }
    // Going from 2 bytes to 3, for example, this deletes 2, inserts 3 and moves point back 3.
    if (delete_chars(change.length, FALSE) != TRUE) return FALSE;
    int status = insert_bytes(change.bytes, change.new_length);
    w->dot_offset -= change.new_length;
    return status;
}
