// The records of the undo history, shared by the recording and the replay.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/undo.hpp"

// A place in a buffer's text: a line number (the line count for the end of
// the buffer) and an offset in that line.
struct UndoPlace {
    long line = 0;
    int32_t offset = 0;
};

// One step: its edits, encoded one after the other in the order they were
// made, and where point was before and after it.
struct UndoStep {
    std::string records;
    UndoPlace before, after;
    UndoPlace base;             // place of the last encoded edit; the next is stored relative to it
    size_t texts_at = 0;        // where the texts of the last encoded edit start in `records`
    size_t removed_size = 0, inserted_size = 0;  // ... and their sizes
    UndoPlace inserted_span;    // ... and the lines and the last line's length of the inserted text
    bool last_lazy = false;     // ... whose inserted text was left in the buffer
    unsigned long serial = 0;   // the bracket the step was last open in
    bool typing = false;        // made by typed characters alone
    bool blank_last = false;    // ... and the last of them was a blank
};

// The newest edit of a history, kept apart while the edits that follow may
// still merge into it: at `place`, `removed` replaced by `inserted`.
struct PendingEdit {
    bool active = false;
    UndoPlace place;
    UndoPlace end;              // where `inserted` ends
    std::string removed, inserted;
    bool repeats = false;       // the texts are those of the last encoded edit and are not copied
    // A large insertion (with nothing removed) is not copied: its text stays
    // in the buffer, from `place` to `end`, and is read out when it is undone.
    bool lazy = false;
    size_t lazy_size = 0;       // ... the bytes it inserted
    // The places of the repeated edits encoded before this one, not yet at
    // the end of the step's records: a replace of many matches writes them
    // here, a few bytes each, and into the records a batch at a time.
    char staged[64];
    unsigned staged_size = 0;
};

struct UndoHistory {
    Buffer *buffer = nullptr;
    std::vector<UndoStep> steps;
    size_t done = 0;            // steps [0, done) are applied; the rest can be redone
    long saved = 0;             // `done` at the state of the last read or save; -1 when gone
    bool cut = false;           // older steps were dropped for room
    bool open = false;          // steps.back() takes the edits of the running bracket
    size_t bytes = 0;           // recorded bytes, pending edit included
    PendingEdit pending;        // belongs to steps.back()
};

// One decoded edit of a step.
struct UndoEdit {
    UndoPlace place;
    std::string_view removed, inserted;
    size_t in_buffer = 0;  // the inserted text is not held: this many bytes of the buffer at `place`
};

// Encodes the pending edit into its step.
void flush_pending(UndoHistory *h);
// Ends the open step of h: records where point is now. False when the step
// held no edit and is gone.
bool close_step(UndoHistory *h);
// Ends the open step of h before the bracket ends, and encodes its edits.
void seal_step(UndoHistory *h);
// The edits of a step, in the order they were made.
std::vector<UndoEdit> decode_step(const UndoStep &step);
// Encodes `edits` as the whole of the step's records (the texts they see
// may lie in the records being replaced).
void encode_step(UndoStep &step, const std::vector<UndoEdit> &edits);
// Drops the oldest steps of h while it holds more than its bound.
void keep_history_bound(UndoHistory *h);
// The place after `text` put at `from`.
UndoPlace place_after(UndoPlace from, std::string_view text);
// Point of b in the window that would show it: the current window when it
// shows b, else the first window on b, else b's saved point.
void buffer_point(const Buffer *b, Line **line, int32_t *offset);
// Nothing is recorded while a step is applied; the bracket's start is forgotten.
void set_applying(bool on);
// Whether the text of b is now in its read or saved state.
void show_changed_state(UndoHistory *h);
