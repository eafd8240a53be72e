// undo and redo: taking back the changes of the current buffer a step at a
// time, and making them again.
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"

namespace {

// Reports why fewer steps than asked were taken.
int report(UndoOutcome outcome, const char *nothing)
{
    switch (outcome) {
    case UNDO_TAKEN: return TRUE;
    case UNDO_NOTHING: message_write(nothing); return FALSE;
    case UNDO_CUT: message_write("(No further undo information)"); return FALSE;
    case UNDO_BROKEN: message_write("(Undo information lost)"); return FALSE;
    }
    return FALSE;
}

// A negative count goes the other way.
int take(int n, bool back)
{
    if (current_buffer->modes & MODE_VIEW) return refuse_in_view_mode();
    if (n < 0) {
        n = negate_count(n);
        back = !back;
    }
    if (back) return report(undo_steps(n), "(Nothing to undo)");
    return report(redo_steps(n), "(Nothing to redo)");
}

}  // namespace

int undo(int f, int n) { return take(n, true); }

int redo(int f, int n) { return take(n, false); }
