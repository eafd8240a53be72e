// The history of changes of each buffer, for undo and redo.
//
// The line primitives report every change they make as an edit of the
// buffer's text seen as one string, each line followed by a line end: at
// (line number, offset) some bytes were removed and others put in their
// place. Edits are grouped into steps; undo applies a step's inverses in
// reverse order through the same primitives, so every window keeps its place
// as it does for any edit, and redo applies the step again.
//
// A step is what runs between the outermost undo_begin_step and its
// undo_end_step: the main loop brackets every command, and whatever must be
// one step although it runs as many commands (a keyboard-macro replay, a
// bracketed paste) brackets itself. Pairs nest; only the outermost counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/core_state.hpp"
#include "core/globals.hpp"

struct UndoHistory;
struct LinePiece;

// Above this many bytes of recorded history a buffer's oldest steps go.
constexpr size_t UNDO_LIMIT_BYTES = size_t{64} << 20;

void undo_open_bracket();       // the outermost bracket begins
void undo_close_bracket();      // ... and ends: its steps are done
inline void undo_begin_step()
{
    if (core_state.undo_bracket_depth++ == 0) undo_open_bracket();
}
inline void undo_end_step()
{
    if (core_state.undo_bracket_depth > 0 && --core_state.undo_bracket_depth == 0) undo_close_bracket();
}

// A bracket for the life of a scope.
struct UndoStepScope {
    UndoStepScope() { undo_begin_step(); }
    ~UndoStepScope() { undo_end_step(); }
    UndoStepScope(const UndoStepScope &) = delete;
    UndoStepScope &operator=(const UndoStepScope &) = delete;
};

// The self-insertion of c is about to run: it joins the previous step of
// the current buffer when that step was typing too, ran just before, and c
// does not start a new word (a blank after a word starts a new step).
void undo_typing(int c);

// Where a primitive is about to change the current buffer: the history that
// records it (null when nothing is recorded), the number of `line` and the
// number of lines in the buffer.
struct UndoSpot {
    UndoHistory *history = nullptr;
    long line = 0;
    long count = 0;
};
UndoSpot undo_spot(const Line *line);
// Records, at `offset` of the spot's line, `removed` replaced by `inserted`.
void undo_record(const UndoSpot &spot, int32_t offset, std::string_view removed, std::string_view inserted);
// Records the pieces of one rebuild of `line` (replace_pieces) before its
// text changes, in their order: each piece's offset is in the new text, its
// length in the old one.
void undo_record_pieces(const Line *line, const LinePiece *pieces, size_t count);

// An insertion (with nothing removed) of at least
// core_state.undo_lazy_insertion_bytes is not copied: its text stays in the
// buffer until it is undone.

// A deletion of n bytes begins: what it removes is kept in one piece of
// that size rather than one that grows as the pieces come.
void undo_expect_removal(size_t n);

// The current buffer is about to be changed from its read or saved state
// (the change notice): its history, made now if need be, knows that state.
void undo_note_unchanged(Buffer *b);

// The buffer's history is no longer true to its text (the text was replaced
// without the primitives): it starts afresh, with the text as it is now
// counted as the unchanged state.
void undo_forget(Buffer *b);
// Frees the history of a buffer about to be freed.
void undo_release(Buffer *b);
// The buffer's text was just read or written: this state is the unchanged one.
void undo_mark_saved(Buffer *b);
// A command that empties a buffer and fills it anew (filter-buffer) keeps
// the history and the old text aside first, and afterwards records the
// whole replacement as one edit.
struct UndoKeptText {
    UndoHistory *history = nullptr;
    std::string text;        // every line with its line end
    long point_line = 0;     // where point was
    int32_t point_offset = 0;
    bool unchanged = false;  // the buffer was in its read or saved state
};
UndoKeptText undo_keep_text(Buffer *b);
void undo_replaced_text(Buffer *b, UndoKeptText &kept);

// Undoes or redoes n steps of the current buffer in the current window,
// stopping at the first it cannot take; says why it stopped.
enum UndoOutcome : int {
    UNDO_TAKEN,    // all n steps were taken
    UNDO_NOTHING,  // the history has no (further) step that way
    UNDO_CUT,      // the older steps were dropped for room
    UNDO_BROKEN,   // a step could not be applied (no memory); the history is gone
};
UndoOutcome undo_steps(int n);
UndoOutcome redo_steps(int n);

// Bytes the buffer's history holds (steps, their texts and records).
size_t undo_history_bytes(const Buffer *b);
// Steps that undo / redo could take now.
size_t undo_count(const Buffer *b);
size_t redo_count(const Buffer *b);

// Start-up state of the step bracketing (tests).
void reset_undo_state();
