// The terminal description reader: the input becomes a compiled terminal
// description, which is loaded and then used to move, erase, scroll and
// highlight.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "display/terminal.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

constexpr size_t MAX_BOOLEANS = 44, MAX_NUMBERS = 39, MAX_STRINGS = 414;

void put_short(std::string &out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

size_t take_count(std::string_view *input, size_t width, size_t limit)
{
    size_t n = 0;
    for (size_t i = 0; i < width && !input->empty(); ++i) {
        n |= static_cast<size_t>(static_cast<unsigned char>((*input)[0])) << (8 * i);
        input->remove_prefix(1);
    }
    return n % (limit + 1);
}

// A well-formed entry in the legacy compiled form: header, names, booleans,
// padding to an even offset, numbers, string offsets, string table. The
// counts come from the first four input bytes, then the booleans and the
// numbers; the rest, split at NUL bytes, gives the strings in order (an
// empty piece is an absent capability). Booleans and numbers keep to the
// values a compiled entry holds: the library's reading of the form itself
// is not what is tried here (it trusts its compiler), only the values it
// hands on.
std::string compiled_entry(std::string_view input, const std::string &name)
{
    size_t booleans = take_count(&input, 1, MAX_BOOLEANS);
    size_t numbers = take_count(&input, 1, MAX_NUMBERS);
    size_t strings = take_count(&input, 2, MAX_STRINGS);
    const std::string names = name + "|fuzzed terminal";
    auto take = [&input](size_t n) {
        std::string bytes(input.substr(0, n));
        bytes.resize(n, '\0');
        input.remove_prefix(input.size() < n ? input.size() : n);
        return bytes;
    };
    std::string body = take(booleans);
    for (char &b : body) b = static_cast<char>(b & 1);  // a compiled boolean is 0 or 1
    if ((names.size() + 1 + booleans) % 2 != 0) body += '\0';  // numbers start at an even offset
    std::string values = take(2 * numbers);
    for (size_t i = 1; i < values.size(); i += 2)
        if (values[i] & 0x80) values[i - 1] = values[i] = '\xFF';  // a negative number is absent (-1)
    body += values;
    std::string table;
    for (size_t i = 0; i < strings; ++i) {
        size_t end = input.find('\0');
        std::string_view piece = input.substr(0, end);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
        if (piece.empty() || table.size() + piece.size() + 1 > 0x7FFF) {
            put_short(body, 0xFFFF);  // absent
            continue;
        }
        put_short(body, static_cast<unsigned>(table.size()));
        table += piece;
        table += '\0';
    }
    // The library's own compiler never writes an empty string table, and its
    // reader misreads one.
    if (table.empty()) table += '\0';
    std::string out;
    for (unsigned v : {0432u, static_cast<unsigned>(names.size() + 1), static_cast<unsigned>(booleans),
                       static_cast<unsigned>(numbers), static_cast<unsigned>(strings),
                       static_cast<unsigned>(table.size())})
        put_short(out, v);
    out += names;
    out += '\0';
    out += body;
    out += table;
    return out;
}

void load_and_use(std::string_view input)
{
    static unsigned serial = 0;
    char name_text[16];
    snprintf(name_text, sizeof name_text, "fz%08u", ++serial);  // no cached entry answers for it
    const std::string name = name_text;
    const std::string dir = fuzz_dir() + "/terminfo/f";
    mkdir((fuzz_dir() + "/terminfo").c_str(), 0700);
    mkdir(dir.c_str(), 0700);
    const std::string path = dir + "/" + name;
    const std::string entry = compiled_entry(input, name);
    std::ofstream(path, std::ios::binary).write(entry.data(), static_cast<long>(entry.size()));
    install_termcap_terminal();
    if (load_terminal_description(name.c_str()) == nullptr) {
        for (int row = 0; row < 3; ++row) {
            term.move(row, row * 7);
            term.erase_to_eol();
        }
        term.reverse_video(1);
        term.put_char('x');
        term.reverse_video(0);
        if (term.scroll != nullptr) {
            term.scroll(2, 1, 3);
            term.scroll(1, 2, 3);
        }
        scroll_by_region(3, 1, 2);
        scroll_by_lines(1, 3, 2);
        term.erase_page();
        term.beep();
        term.flush();
    }
    unlink(path.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_init();
    setenv("TERMINFO", (fuzz_dir() + "/terminfo").c_str(), 1);
    run_guarded(load_and_use, std::string_view(reinterpret_cast<const char *>(data), size));
    return 0;
}
