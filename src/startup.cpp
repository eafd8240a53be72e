// Start-up: the screen, the first buffers and window, the command line, the
// start-up file, then the main loop.
#include "startup.hpp"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "buffers/buffer.hpp"
#include "command/bindings.hpp"
#include "command/commands.hpp"
#include "command/loop.hpp"
#include "core/chars.hpp"
#include "core/globals.hpp"
#include "display/message.hpp"
#include "display/screen.hpp"
#include "display/terminal.hpp"
#include "files/crypt.hpp"
#include "files/exit_commands.hpp"
#include "files/file_commands.hpp"
#include "files/file_search.hpp"
#include "files/files_state.hpp"
#include "files/restricted_files.hpp"
#include "files/trusted_file.hpp"
#include "macro/macro_run.hpp"
#include "macro/value.hpp"
#include "search/search.hpp"
#include "search/search_state.hpp"

namespace {

// A start-up file passed over as unsafe, or the error that stopped one, said
// once the screen is drawn (the first redraw blanks the message line).
char startup_notice[2 * TEXT_SIZE] = "";

void keep_startup_notice(const char *text, size_t length)
{
    if (startup_notice[0] != '\0' || length == 0) return;
    if (length > sizeof startup_notice - 1) length = sizeof startup_notice - 1;
    memcpy(startup_notice, text, length);
    startup_notice[length] = '\0';
}

[[noreturn]] void fail_start() { fatal_exit(1); }

// The key as a CRYPT buffer stores it: the typed key run through the cipher
// from a reset state.
void store_crypt_key(Buffer *b, const char *key)
{
    char prepared[TEXT_SIZE];
    velmo::strncpy(prepared, key, TEXT_SIZE - 1);
    crypt_bytes(nullptr, 0);
    crypt_bytes(prepared, static_cast<int>(strlen(prepared)));
    velmo::strncpy(b->crypt_key, prepared, TEXT_SIZE - 1);
    explicit_bzero(prepared, sizeof prepared);
}

// Creates the unread buffer of a file named on the command line. A name that
// does not fit a buffer's file name, or a buffer that cannot be made, is
// refused rather than opened under a different name.
void add_file(const char *file_name, StartupOptions *options)
{
    char name[BUFFER_NAME_SIZE];
    Buffer *b = nullptr;
    if (strlen(file_name) < FILE_NAME_SIZE) {
        make_buffer_name(name, file_name);
        if (make_unique_name(name)) b = find_buffer(name, TRUE, 0);
    }
    if (b == nullptr) {
        ++options->refused_files;
        return;
    }
    velmo::strncpy(b->file_name, file_name, FILE_NAME_SIZE - 1);
    permit_file(file_name, FileUse::write);
    b->active = 0;
    if (options->first_file == nullptr) options->first_file = b;
    if (options->view) b->modes |= MODE_VIEW;
    if (options->crypt) {
        b->modes |= MODE_CRYPT;
        store_crypt_key(b, options->key);
    }
}

void set_option(char *argument, StartupOptions *options)
{
    char *value = argument + 2;
    switch (toupper(static_cast<unsigned char>(argument[1]))) {
    case 'A': options->error_file = TRUE; break;
    case 'E': options->view = FALSE; break;
    case 'G':
        options->go_to = TRUE;
        options->go_to_line = velmo::atoi(value);
        break;
    case 'K':
        options->crypt = TRUE;
        velmo::strncpy(options->key, value, TEXT_SIZE - 1);
        // The key must not show in process listings: wipe it from the arguments.
        explicit_bzero(value, strlen(value));
        break;
    case 'N': read_by_char = TRUE; break;
    case 'R': restricted = TRUE; break;
    case 'S':
        options->search = TRUE;
        velmo::strncpy(search_state.search_pattern, value, TEXT_SIZE - 1);
        break;
    case 'V': options->view = TRUE; break;
    default: break;  // unknown letters are ignored
    }
}

bool still_exists(const Buffer *wanted)
{
    for (const Buffer *b = buffer_list; b != nullptr; b = b->next)
        if (b == wanted) return true;
    return false;
}

// True when the message line tells why the first file went in wrong: it
// could not be locked, which drops its name (so a save would only say "No
// file name"), it was read only in part or not at all, or a rescue file
// waits beside it.
bool first_read_went_wrong(const Buffer *first)
{
    if ((first->flags & BUFFER_TRUNCATED) || files_state.read_warning) return true;
    MessageLineText said = message_line_text();
    return first->file_name[0] == '\0' && said.length >= 4 && strncmp(said.text, "LOCK", 4) == 0;
}

// Step 8: show the first file (reading it) in place of "main", or give
// "main" the global modes. A start-up file may have deleted the first file's
// buffer; then there is no file to show. True when the read's message must
// outlast the first redraw, which blanks the whole screen.
bool show_first_buffer(const StartupOptions &options)
{
    Buffer *first = options.first_file;
    if (first != nullptr && !still_exists(first)) first = nullptr;
    if (first != nullptr && (global_flags & 0x01)) {
        switch_buffer(first);
        bool went_wrong = still_exists(first) && first_read_went_wrong(first);
        if (Buffer *main_buffer = find_buffer("main", FALSE, 0)) free_buffer(main_buffer);
        return went_wrong;
    }
    if (Buffer *main_buffer = find_buffer("main", FALSE, 0)) main_buffer->modes |= global_modes;
    return false;
}

void keep_message_through_first_redraw()
{
    MessageLineText said = message_line_text();
    update(FALSE);
    repaint_message_line(said);
}

// Step 9: +N or -gN, or -sTEXT.
void go_to_start_position(const StartupOptions &options)
{
    if (options.go_to) {
        if (options.search) {
            update(FALSE);
            message_write("(Can not search and goto at the same time!)");
        } else if (goto_line(TRUE, options.go_to_line) != TRUE) {
            update(FALSE);
            message_write("(Bogus goto argument)");
        }
    } else if (options.search && hunt_forward(FALSE, 0) != TRUE) {
        // The first redraw blanks the whole screen: the search's reason for
        // failing is shown again after it.
        keep_message_through_first_redraw();
    }
}

void run_startup_files(StartupOptions *options)
{
    if (options->error_file && run_startup_file("error.cmd") == TRUE) options->startup_file_run = TRUE;
    if (!options->startup_file_run) run_startup_file(".velmorc");
    display_commands = TRUE;
}

}  // namespace

int run_startup_file(const char *name)
{
    char why[sizeof startup_notice];
    FileIdentity checked;
    const char *found = find_startup_file(name, why, sizeof why, &checked);
    keep_startup_notice(why, strlen(why));
    if (found == nullptr) return TRUE;
    char path[TEXT_SIZE];
    velmo::strncpy(path, found, TEXT_SIZE - 1);  // the search result is overwritten by the next search
    permit_file(path, FileUse::read);  // the editor's own choice, read even in restricted mode
    int status = run_file(path, &checked);
    // A line that fails without a word (or with messages turned off) leaves
    // the report of the file's own read on the line: that is no error.
    MessageLineText said = message_line_text();
    bool read_report = said.length >= 6 && strncmp(said.text, "(Read ", 6) == 0;
    if (status != TRUE && display_commands && !read_report)
        keep_startup_notice(said.text, static_cast<size_t>(said.length));
    return status;
}

int create_first_window()
{
    Buffer *main_buffer = find_buffer("main", TRUE, 0);
    list_buffer = find_buffer("*List*", TRUE, BUFFER_INVISIBLE);
    auto *w = static_cast<Window *>(calloc(1, sizeof(Window)));
    if (main_buffer == nullptr || list_buffer == nullptr || w == nullptr) {
        free(w);
        return FALSE;
    }
    w->buffer = main_buffer;
    w->top_line = w->dot_line = main_buffer->header;
    w->rows = term.last_row - 1;
    w->flags = WINDOW_HARD | WINDOW_MODE;
    main_buffer->window_count = 1;
    window_list = current_window = w;
    current_buffer = main_buffer;
    return TRUE;
}

void process_arguments(int argc, char **argv, StartupOptions *options)
{
    for (int i = 1; i < argc; ++i) {
        char *argument = argv[i];
        switch (argument[0]) {
        case '\0': break;  // an empty argument names nothing
        case '+':
            options->go_to = TRUE;
            options->go_to_line = velmo::atoi(argument + 1);
            break;
        case '-': set_option(argument, options); break;
        case '@':
            if (run_startup_file(argument + 1) == TRUE) options->startup_file_run = TRUE;
            break;
        default: add_file(argument, options); break;
        }
    }
}

void editor_main(int argc, char **argv)
{
    chars_init_from_locale();
    install_size_signal();
    screen_init();
    reset_bindings();
    if (create_first_window() != TRUE) fail_start();
    clear_user_variables();
    StartupOptions options;
    process_arguments(argc, argv, &options);
    explicit_bzero(options.key, sizeof options.key);  // every file has its prepared key now
    install_emergency_signals();
    run_startup_files(&options);
    if (show_first_buffer(options)) keep_message_through_first_redraw();
    go_to_start_position(options);
    if (startup_notice[0] != '\0') {
        update(FALSE);
        message_write("%s", startup_notice);
    } else if (options.refused_files) {
        update(FALSE);
        message_write("%%Some file names could not be opened");
    }
    last_flags = 0;
    for (;;) main_loop_pass();
}
