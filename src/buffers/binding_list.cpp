// The binding list: every command (or those whose names contain a word) with
// its keys, shown in a window of its own in the buffer "*Binding list*".
#include <cstring>
#include <string>

#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/command_state.hpp"
#include "command/commands.hpp"
#include "command/prompt.hpp"
#include "core/line.hpp"
#include "core/undo.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"

namespace {

constexpr size_t KEY_COLUMN = 28;  // keys start in this column of the list

// Takes the current window off its buffer and shows the empty list buffer in it.
void show_list_buffer(Buffer *list)
{
    Window *w = current_window;
    Buffer *old = w->buffer;
    if (--old->window_count == 0) {
        old->dot_line = w->dot_line;
        old->dot_offset = w->dot_offset;
        old->mark_line = w->mark_line;
        old->mark_offset = w->mark_offset;
    }
    current_buffer = list;
    list->modes = 0;
    ++list->window_count;
    w->buffer = list;
    w->top_line = list->header;
    w->flags |= WINDOW_FORCE | WINDOW_HARD;
    w->force_row = 0;
    w->dot_line = list->dot_line;
    w->dot_offset = list->dot_offset;
    w->mark_line = nullptr;
    w->mark_offset = 0;
}

// Inserts the lines of one command: its name, then its keys from the key column on.
int insert_command_lines(const CommandEntry &entry)
{
    std::string line = entry.name;
    bool bound = false;
    char name[KEY_NAME_SIZE];
    for (const KeyBinding *b = command_state.bindings;
         b < command_state.bindings + BINDING_SLOTS && b->function != nullptr; ++b) {
        if (b->function != entry.function) continue;
        bound = true;
        if (line.size() < KEY_COLUMN) line.resize(KEY_COLUMN, ' ');
        line += key_name(b->code, name);
        line += '\n';
        if (insert_text(line.c_str()) != TRUE) return FALSE;
        line.clear();
    }
    if (bound) return TRUE;
    line += '\n';
    return insert_text(line.c_str());
}

// Builds and shows the list of the commands whose names contain `word`
// (every command when word is empty).
int show_binding_list(const char *word)
{
    if (split_current_window(FALSE, 1) != TRUE) return FALSE;
    Buffer *list = find_buffer("*Binding list*", TRUE, 0);
    if (list == nullptr || clear_buffer(list) != TRUE) {
        message_write("Can not display binding list");
        return FALSE;
    }
    message_write("(Building binding list)");
    show_list_buffer(list);
    for (const CommandEntry *e = command_table; e->function != nullptr; ++e)
        if (strstr(e->name, word) != nullptr && insert_command_lines(*e) != TRUE) return FALSE;
    list->modes |= MODE_VIEW;
    list->flags &= ~BUFFER_CHANGED;
    undo_mark_saved(list);
    current_window->dot_line = list->header->next;
    current_window->dot_offset = 0;
    current_window->flags |= WINDOW_MOVE;
    mark_mode_lines();
    message_erase();
    return TRUE;
}

}  // namespace

int describe_bindings(int f, int n)
{
    return show_binding_list("");
}

int apropos(int f, int n)
{
    char word[TEXT_SIZE];
    int status = reply("Apropos string: ", word, TEXT_SIZE);
    if (status != TRUE) return status;
    return show_binding_list(word);
}
