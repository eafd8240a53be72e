// A seeded generator of key streams for fuzzing the editor: mostly real
// commands (every default binding but the ones that leave the editor, block
// or run a shell), with their prompts answered by short texts, numeric
// arguments (huge and negative ones too), named commands, keyboard macros,
// stray bytes and escape sequences. The same seed gives the same stream on
// every platform. Header-only, so that both the end-to-end and the unit
// fuzz tests use it.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "support/key_notation.hpp"

namespace key_fuzz {

// The seeds to run: VELMO_FUZZ_SEEDS=first-last (or one number) for a longer
// local hunt, else the first `count` seeds.
inline std::vector<uint64_t> fuzz_seeds(uint64_t count)
{
    std::vector<uint64_t> out;
    const char *range = getenv("VELMO_FUZZ_SEEDS");
    if (range == nullptr) {
        for (uint64_t s = 1; s <= count; s++) out.push_back(s);
        return out;
    }
    // "5-9" gives seeds 5 to 9 and "7" gives only 7. strtoull stops at the dash, so the first
    // number can be read from the whole text. A range that runs downwards, such as "9-5", gives an
    // empty list.
    std::string text = range;
    size_t dash = text.find('-');
    uint64_t first = std::strtoull(text.c_str(), nullptr, 10);
    uint64_t last = dash == std::string::npos ? first : std::strtoull(text.c_str() + dash + 1, nullptr, 10);
    for (uint64_t s = first; s <= last; s++) out.push_back(s);
    return out;
}

// Actions per seed: VELMO_FUZZ_STEPS, else `steps`.
inline int fuzz_steps(int steps)
{
    const char *text = getenv("VELMO_FUZZ_STEPS");
    // atoi turns text without a leading number into 0, which means no actions at all.
    return text != nullptr ? atoi(text) : steps;
}

// The bytes of a key notation (support/key_notation.hpp).
inline std::string fuzz_key_bytes(std::string_view n) { return key_notation::bytes(n); }

// Works on uint64_t throughout, where overflow wraps by definition, and avoids the standard
// distributions, whose results differ between libraries. Each draw moves the state on, so adding
// or removing one anywhere changes everything generated after it for the same seed.
struct Rng {
    uint64_t state;
    explicit Rng(uint64_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next()  // splitmix64: the same stream on every platform
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Gives 0 to n - 1. n must be positive: zero would divide by zero.
    int below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }
    // percent(10) holds for the draws 0 to 9, so 0 never holds and 100 always does.
    bool percent(int p) { return below(100) < p; }
    // Returns a reference into the array, which must outlive its use. A braced list passed here
    // lives only until the end of the full expression. The array size is deduced, so adding
    // entries to a table needs no other change.
    template <typename T, size_t N> const T &pick(const T (&a)[N]) { return a[below(static_cast<int>(N))]; }
    // The vector must not be empty, since below() needs a positive range.
    template <typename T> const T &pick(const std::vector<T> &v) { return v[below(static_cast<int>(v.size()))]; }
};

// What follows a key once its command runs.
enum class After {
    nothing,
    reply,        // one reply prompt
    two_replies,  // pattern and replacement
    query,        // query-replace: pattern, replacement, then answers
    isearch,      // incremental search keys
    key,          // one key is read (describe-key, unbind-key, quote)
    bind,         // a command name, then a key
    set,          // a variable name, then a value
    named,        // M-X: a command name and its prompts
};

// One row of the command table: the key to send, the input that has to follow it, and whether its
// numeric argument must stay small. action() joins the three into one string.
struct FuzzBinding {
    const char *keys;
    After after;
    // Passed to numeric_argument as its small flag. A row for an inserting command with false here
    // could draw an argument like 2147483647 and fill memory.
    bool counts_insertions;  // n repeats an insertion or a replay: keep n small
};

// Every default binding but the ones that leave, block or run a shell.
const FuzzBinding command_keys[] = {
    {"^A", After::nothing, false}, {"^B", After::nothing, false}, {"^C", After::nothing, true},
    {"^D", After::nothing, false}, {"^E", After::nothing, false}, {"^F", After::nothing, false},
    {"^G", After::nothing, false}, {"^H", After::nothing, false}, {"^I", After::nothing, true},
    {"^J", After::nothing, true},  {"^K", After::nothing, false}, {"^L", After::nothing, false},
    {"^M", After::nothing, true},  {"^N", After::nothing, false}, {"^O", After::nothing, true},
    {"^P", After::nothing, false}, {"^Q", After::key, true},      {"^R", After::reply, false},
    {"^S", After::reply, false},   {"^T", After::nothing, false}, {"^V", After::nothing, false},
    {"^W", After::nothing, false}, {"^Y", After::nothing, true},  {"^Z", After::nothing, false},
    {"^X^B", After::nothing, false}, {"^X^A", After::nothing, false}, {"^X^D", After::nothing, false},
    {"^X^E", After::nothing, false}, {"^X^F", After::reply, false},   {"^X^I", After::reply, false},
    {"^X^L", After::nothing, false}, {"^X^M", After::reply, false},   {"^X^N", After::nothing, false},
    {"^X^O", After::nothing, false}, {"^X^P", After::nothing, false}, {"^X^R", After::reply, false},
    {"^X^S", After::nothing, false}, {"^X^T", After::nothing, false}, {"^X^U", After::nothing, false},
    {"^X^V", After::reply, false},   {"^X^W", After::reply, false},   {"^X^X", After::nothing, false},
    {"^X^Z", After::nothing, false}, {"^X?", After::key, false},      {"^X=", After::nothing, false},
    {"^X(", After::nothing, false},  {"^X)", After::nothing, false},  {"^X^", After::nothing, false},
    {"^X0", After::nothing, false},  {"^X1", After::nothing, false},  {"^X2", After::nothing, false},
    {"^XA", After::set, false},      {"^XB", After::reply, false},    {"^XE", After::nothing, true},
    {"^XF", After::nothing, false},  {"^XK", After::reply, false},    {"^XM", After::reply, false},
    {"^XN", After::reply, false},    {"^XO", After::nothing, false},  {"^XP", After::nothing, false},
    {"^XQ", After::key, true},       {"^XR", After::isearch, false},  {"^XS", After::isearch, false},
    {"^XW", After::nothing, false},  {"^XX", After::nothing, false},  {"^XZ", After::nothing, false},
    {"M-^C", After::nothing, false}, {"M-^D", After::nothing, false}, {"M-^E", After::reply, true},
    {"M-^F", After::nothing, false}, {"M-^H", After::nothing, false}, {"M-^K", After::key, false},
    {"M-^L", After::nothing, false}, {"M-^M", After::reply, false},   {"M-^N", After::reply, false},
    {"M-^R", After::query, false},   {"M-^S", After::nothing, false}, {"M-^T", After::nothing, false},
    {"M-^V", After::nothing, false}, {"M-^W", After::nothing, false}, {"M-^Z", After::nothing, false},
    {"M-<SP>", After::nothing, false}, {"M-?", After::nothing, false}, {"M-!", After::nothing, false},
    {"M-.", After::nothing, false},  {"M->", After::nothing, false},  {"M-<LT>", After::nothing, false},
    {"M-~", After::nothing, false},  {"M-A", After::reply, false},    {"M-B", After::nothing, false},
    {"M-C", After::nothing, false},  {"M-D", After::nothing, false},  {"M-E", After::reply, false},
    {"M-F", After::nothing, false},  {"M-G", After::reply, false},    {"M-J", After::nothing, false},
    {"M-K", After::bind, false},     {"M-L", After::nothing, false},  {"M-M", After::reply, false},
    {"M-N", After::nothing, false},  {"M-P", After::nothing, false},  {"M-Q", After::nothing, false},
    {"M-R", After::two_replies, false}, {"M-S", After::reply, false}, {"M-U", After::nothing, false},
    {"M-V", After::nothing, false},  {"M-W", After::nothing, false},  {"M-X", After::named, true},
    {"M-<DEL>", After::nothing, false}, {"<DEL>", After::nothing, false},
    {"<UP>", After::nothing, false}, {"<DOWN>", After::nothing, false}, {"<LEFT>", After::nothing, false},
    {"<RIGHT>", After::nothing, false},
    {"<ESC>[1~", After::isearch, false}, {"<ESC>[2~", After::nothing, true},  // FN1 FN2
    {"<ESC>[3~", After::nothing, false}, {"<ESC>[4~", After::nothing, false},
    {"<ESC>[5~", After::nothing, false}, {"<ESC>[6~", After::nothing, false},
    {"<ESC>[d", After::nothing, false},  {"<ESC>[e", After::nothing, false},
    {"<ESC>[f", After::nothing, false},  {"<ESC>[h", After::nothing, false},
};

// Command names for M-X: all but the ones that leave, block or run a shell,
// and the prefix roles (binding them would take keys from the final check).
const char *const safe_commands[] = {
    "abort-command", "add-mode", "add-global-mode", "apropos", "backward-character", "begin-macro",
    "beginning-of-file", "beginning-of-line", "buffer-position", "case-region-lower",
    "case-region-upper", "case-word-capitalize", "case-word-lower", "case-word-upper",
    "change-file-name", "change-screen-size", "change-screen-width", "clear-and-redraw",
    "clear-message-line", "copy-region", "count-words", "delete-blank-lines", "delete-buffer",
    "delete-mode", "delete-global-mode", "delete-next-character", "delete-next-word",
    "delete-other-windows", "delete-previous-character", "delete-previous-word", "delete-window",
    "describe-bindings", "detab-line", "end-macro", "end-of-file", "end-of-line", "entab-line",
    "exchange-point-and-mark", "execute-buffer", "execute-command-line", "execute-file",
    "execute-macro-1", "execute-macro-7", "execute-macro-40", "execute-procedure",
    "fill-paragraph", "find-file", "forward-character", "goto-line", "goto-matching-fence",
    "grow-window", "handle-tab", "hunt-forward", "hunt-backward", "help", "incremental-search",
    "insert-file", "insert-space", "insert-string", "justify-paragraph", "kill-paragraph",
    "kill-region", "kill-to-end-of-line", "list-buffers", "move-window-down", "move-window-up",
    "name-buffer", "newline", "newline-and-indent", "next-buffer", "next-line", "next-page",
    "next-paragraph", "next-window", "next-word", "nop", "open-line", "overwrite-string",
    "previous-line", "previous-page", "previous-paragraph", "previous-window", "previous-word",
    "query-replace-string", "quote-character", "read-file", "redraw-display", "resize-window",
    "restore-window", "replace-string", "reverse-incremental-search", "run", "save-file",
    "save-window", "scroll-next-up", "scroll-next-down", "search-forward", "search-reverse",
    "select-buffer", "set", "set-encryption-key", "set-fill-column", "set-mark", "shrink-window",
    "split-current-window", "store-macro", "store-procedure", "transpose-characters", "trim-line",
    "unbind-key", "unmark-buffer", "update-screen", "view-file", "wrap-word", "write-file",
    "write-message", "yank", "no-such-command", "exe",
};

// Keys that bind-to-key and unbind-key may take: none that the final check uses.
const char *const spare_keys[] = {
    "^A", "^B", "^T", "^Y", "^XG", "^XY", "^X^G", "M-^A", "M-H", "M-I", "M-O", "M-T", "M-Y",
    "<ESC>[7~", "<ESC>[P", "q", "Z", "<SP>", "^X)", "M-^L",
};

// Sent as raw characters, not as key notation: "^foo$" is typed with a real caret, while "\x01" is
// a single control byte. The list mixes plausible answers with broken patterns, the limits of a
// 32-bit int and a number beyond them, and expressions with missing or odd operands. An entry
// listed twice is drawn twice as often.
const char *const replies[] = {
    "", "a", "foo", "bar baz", "a.txt", "b.txt", "new.txt", "bin.dat", "bin.dat", "long.txt", "sub", ".", "..", "main", "*List*",
    "velmo.hlp", "VIEW", "WRAP", "CMODE", "OVER", "MAGIC", "EXACT", "CRYPT", "ASAVE", "SPELL", "view",
    "[a-z]*", "^foo$", "\\(x", "a*b", "x\\|y", "[", "[^", "*", "\\", "$", "^", ".*", "o\\{",
    "0", "1", "-1", "10", "-7", "99999999999", "2147483647", "-2147483648", "$fillcol",
    "%v", "&add 1 2", "&cat \"a\" \"b\"", "&sin 1", "&div 1 0", "&mod 5 0", "&rnd 0", "&neg -2147483648",
    "&left \"abc\" -1", "&mid \"abc\" 5 -2", "&sin", "&ind %x", "!if", "@\"x\"",
    "write-message \"hi\"", "next-line", "set $fillcol -3", "insert-string \"yo\"", "goto-line 0",
    "~", "a\tb", "\x01", "\x7f\x7f", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
};

// Typed as a name before a carriage return, so the empty entry answers the prompt with a bare
// return. "x" carries neither of the $ and % prefixes the others have.
const char *const variables[] = {
    "$fillcol", "$curcol", "$curline", "$tab", "$pagelen", "$curwidth", "$cwline", "$cbufname",
    "$cfname", "$line", "$search", "$replace", "$match", "$kill", "$flicker", "$asave", "$acount",
    "$lastkey", "$curchar", "$gflags", "$cmode", "$gmode", "$sres", "$target", "$progname",
    "$version", "$status", "%v", "%x", "%long_name_of_a_user_variable_x", "$nosuch", "x", "",
};

// Typed with no command in front, as raw bytes. "\r" is the return key, so "}\r" also ends the
// line, and "\xe9\xa0" sends two bytes above 127.
const char *const texts[] = {
    "hello", "world ", "  x", "(a)", "{", "}", "[b]", "#if", "foo bar", "\t", "    ", "a.b",
    "\xe9\xa0", "word word word word word word word word word word word", "\r", "\r\r",
    "}\r", "(((", ")))", "\"q\"", "^foo$", "<b>",
};

// Lines of a macro buffer: directives (some unbalanced), variables, commands;
// no loop that would never end.
const char *const macro_lines[] = {
    "set %i 0\r!while &less %i 3\rset %i &add %i 1", "!endwhile", "!if &equ %i 2", "!else", "!endif",
    "!if TRUE", "!endwhile", "!break", "!return", "*here\r!goto there\r*there", "!force next-line",
    "insert-string \"abc\"", "set $curcol 500", "set $curline -3", "set $cwline 0", "set $tab 0",
    "set $fillcol 1", "set $curwidth 1", "set $pagelen 3", "set %s &cat %s %s", "set %s \"xyzxyzxyz\"",
    "write-message %s", "set $search \"[a-\"", "set $replace \"&\\\\\"", "end-of-file",
    "2 forward-character", "-3 next-line", "99999999 previous-word", "set $line \"new line text\"",
    "&add", "set", "!", ";; a comment", "set %x &sin 3", "split-current-window", "delete-window",
    "store-procedure p", "!endm", "run p", "execute-macro-1", "set $cbufname \"zz\"",
    "bind-to-key nop ^A", "set $discmd TRUE", "set %t &ind \"%s\"", "set $kill \"k\"",
};

// Builds input strings from the tables above. Callers construct it with a seed and call action()
// repeatedly; the other methods are the pieces it joins. The generator is the only state, and
// nothing here knows how the editor reacted, so a string may be read by a prompt it was not meant
// for. That is part of what gets exercised.
class Fuzzer {
public:
    explicit Fuzzer(uint64_t seed) : rng_(seed) {}

    std::string numeric_argument(bool small)
    {
        // 55 of 100 draws give no argument. The same draw is passed on, so numeric_notation sees
        // only 55 to 99 and its first band is seven wide.
        int r = rng_.below(100);
        if (r < 55) return "";
        return fuzz_key_bytes(numeric_notation(r, small));
    }

    // Returns notation, not bytes, so the caller has to convert it. For example, r = 70 gives ^U
    // and a number from 0 to 19 when small is set, or from 0 to 199 otherwise.
    std::string numeric_notation(int r, bool small)
    {
        if (r < 62) return "^U";
        if (r < 66) return "^U^U";
        if (r < 72) return "^U" + std::to_string(rng_.below(small ? 20 : 200));
        if (r < 76) return "^U-";
        if (r < 82) return "^U-" + std::to_string(rng_.below(small ? 20 : 200));
        if (r < 87) return "M-" + std::to_string(rng_.below(10));
        if (r < 90) return "M--" + std::to_string(rng_.below(10));
        // With small set the last band ends here with 0 to 4, so the values below never reach a
        // command that repeats an insertion.
        if (small) return "^U" + std::to_string(rng_.below(5));
        // Values at and beyond the limits of a 32-bit int in both signs, with repeated and mixed
        // prefixes, to exercise how the argument is accumulated and negated.
        const char *huge[] = {"^U2147483647", "^U-2147483647", "^U99999999999", "^U-99999999999",
                              "^U^U^U^U^U^U^U^U^U^U^U^U^U^U^U^U^U", "^U1000000", "M-99999999999",
                              "^U-^U", "^U5^U^U", "M--2147483648", "^U65536"};
        return rng_.pick(huge);
    }

    // Answers one prompt. Of 100 draws 12 abort, 5 send nothing, and 83 type a text that may be
    // followed by completion, a deletion or a quoted character before it is ended.
    std::string reply()
    {
        int r = rng_.below(100);
        if (r < 12) return fuzz_key_bytes("^G");
        // Leaves the prompt open, so the start of the next piece becomes its answer.
        if (r < 17) return "";  // the prompt takes whatever comes next
        // Copied into a string because the edits below append to it. The table text stays raw;
        // only the added keys go through the notation.
        std::string text = rng_.pick(replies);
        if (rng_.percent(10)) text += fuzz_key_bytes("<TAB>");  // completion
        if (rng_.percent(8)) text += fuzz_key_bytes("<DEL>");
        if (rng_.percent(5)) text += fuzz_key_bytes("^Qx");
        // A quarter of the texts end with escape instead of return, so both ways of ending a
        // prompt are met.
        return text + fuzz_key_bytes(rng_.percent(25) ? "<ESC>" : "<CR>");
    }

    std::string key() { return fuzz_key_bytes(rng_.percent(70) ? rng_.pick(command_keys).keys : rng_.pick(spare_keys)); }

    std::string isearch_keys()
    {
        static const char *const keys[] = {"a", "o", "foo", "^S", "^R", "<DEL>", "^Qx", "<CR>", "\\", "*"};
        std::string out;
        // The count is drawn once, when the loop starts, and gives 0 to 5 keys. Counting down
        // keeps the draws inside the loop from changing it.
        for (int i = rng_.below(6); i > 0; i--) out += fuzz_key_bytes(rng_.pick(keys));
        // An empty ending leaves the search running into the next action. ^F and ^N are commands
        // of their own, so they test leaving a search by a key that then has to act.
        static const char *const ends[] = {"<ESC>", "^G", "^F", "", "^N"};
        return out + fuzz_key_bytes(rng_.pick(ends));
    }

    // Gives 0 to 5 answers and no closing key. With too few, the query goes on reading from the
    // next action; with too many, the rest arrive as ordinary typing or commands.
    std::string query_answers()
    {
        static const char *const answers[] = {"y", "n", "!", ".", ",", "u", "?", "^G", "<ESC>", "<SP>", "z"};
        std::string out;
        for (int i = rng_.below(6); i > 0; i--) out += fuzz_key_bytes(rng_.pick(answers));
        return out;
    }

    std::string after(After a)
    {
        // No default label, so a compiler can warn when a new After value has no case here.
        switch (a) {
        case After::nothing: return "";
        // One time in five a further answer follows, for commands that ask for a confirmation
        // after their first prompt. If nothing asks, the y or n is simply typed.
        case After::reply: return reply() + (rng_.percent(20) ? fuzz_key_bytes(rng_.pick({"y", "n", "^G"})) : "");
        case After::two_replies: return reply() + reply();
        case After::query: return reply() + reply() + query_answers();
        case After::isearch: return isearch_keys();
        case After::key: return key();
        // The name is ended by a raw return, and the key comes from spare_keys alone, so a binding
        // made here cannot take over a key outside that table.
        case After::bind: return std::string(rng_.pick(safe_commands)) + "\r" + fuzz_key_bytes(rng_.pick(spare_keys));
        case After::set: return std::string(rng_.pick(variables)) + "\r" + reply();
        case After::named: return named_command();
        }
        // Reached only by a value that is no enumerator, since each case above returns.
        return "";
    }

    // Gives the part typed after M-X: a name, a return, and the answers that command is known to
    // want. The caller sends M-X itself.
    std::string named_command()
    {
        std::string name = rng_.pick(safe_commands);
        // Cuts the name at 0 up to its full length and adds a space to ask for completion.
        // "set-mark" cut to three letters becomes "set ", which no longer equals "set" below and
        // so takes the general path. The + 1 lets the whole name through as well.
        if (rng_.percent(10)) name = name.substr(0, static_cast<size_t>(rng_.below(static_cast<int>(name.size()) + 1))) + " ";
        std::string out = name + "\r";
        if (name == "bind-to-key") return out + rng_.pick(safe_commands) + "\r" + fuzz_key_bytes(rng_.pick(spare_keys));
        if (name == "unbind-key") return out + fuzz_key_bytes(rng_.pick(spare_keys));
        if (name == "set") return out + rng_.pick(variables) + "\r" + reply();
        if (name == "replace-string") return out + reply() + reply();
        if (name == "query-replace-string") return out + reply() + reply() + query_answers();
        // Covers both search directions by one shared word, and also a shortened name that still
        // contains it.
        if (name.find("incremental") != std::string::npos) return out + isearch_keys();
        // Added without knowing whether the command prompts. If it does not, the reply lands in
        // the buffer as typing.
        if (rng_.percent(60)) out += reply();
        return out;
    }

    std::string stray_bytes()
    {
        std::string out;
        // Draws 1 to 6 bytes, so the result is not empty.
        for (int i = 1 + rng_.below(6); i > 0; i--) {
            // Zero is among the values, so the result may hold a NUL: use its size, not c_str()
            // alone.
            int c = rng_.below(256);
            // Escape, ^X and ^] are replaced and not redrawn, which keeps the length as drawn.
            if (c == 0x1B || c == 0x18 || c == 0x1D) c = 'q';  // no prefixes: they could reach exit
            out += static_cast<char>(c);
        }
        return out;
    }

    // Builds complete, cut-off and unknown sequences. Tail "[3" with the final "~" is a key from
    // the command table, while "[9" with no final leaves the decoder waiting for the next action.
    // An empty tail with no final is a lone escape.
    std::string escape_sequence()
    {
        static const char *const tails[] = {"[", "O", "[1", "[2", "[3", "[9", "[1;", "[[", ""};
        std::string out = "\x1b" + std::string(rng_.pick(tails));
        static const char finals[] = "ABCDEFGHPQRSTUVWZabdefghjklmnopqrstuvwz0123456789~;[";
        for (int i = rng_.below(3); i > 0; i--) {
            // The - 1 leaves out the string's terminating NUL.
            char c = finals[rng_.below(static_cast<int>(sizeof finals - 1))];
            if (c == 'c' || c == 'i') c = 'x';  // FNc, FNi: prefixes
            out += c;
        }
        return out;
    }

    // One action, in key notation, or the resize it asks for (rows > 0).
    std::string action(int *rows, int *cols)
    {
        *rows = 0;
        // One draw picks the kind of action. Out of 100: 18 plain texts, 54 bound commands, 8
        // named commands, 4 keyboard macros, 3 stray bytes, 2 macro buffers, 1 long run, 5 escape
        // sequences, 2 resizes and 3 aborts. The tests below are cumulative, so changing one limit
        // also changes the share of the band after it.
        int r = rng_.below(100);
        if (r < 18) return rng_.pick(texts);
        if (r < 72) {
            const FuzzBinding &b = rng_.pick(command_keys);
            // The argument has to come before the key, and the answers after it. For ^M the flag
            // is true, so the argument stays small and only a few lines are inserted.
            return numeric_argument(b.counts_insertions) + fuzz_key_bytes(b.keys) + after(b.after);
        }
        // Small arguments only: a named command may be an insertion.
        if (r < 80) return numeric_argument(true) + fuzz_key_bytes("M-X") + named_command();
        if (r < 84) {  // a keyboard macro of a few commands, replayed
            std::string body;
            // Up to three commands, without numeric arguments, so the replay count is not
            // multiplied by large numbers. The draw may include ^X(, ^X) or ^XE, which puts nested
            // starts, early ends and replays inside a recording.
            for (int i = rng_.below(4); i > 0; i--) {
                const FuzzBinding &b = rng_.pick(command_keys);
                body += fuzz_key_bytes(b.keys) + after(b.after);
            }
            // The count is 0 to 3, so replaying zero times is covered as well.
            return fuzz_key_bytes("^X(") + body + fuzz_key_bytes("^X)^U" + std::to_string(rng_.below(4)) + "^XE");
        }
        if (r < 87) return stray_bytes();
        if (r < 89) return macro_buffer();
        // 100 to 399 copies of one character, enough to run past the right edge of the window.
        // Indexing the literal with 0 to 3 gives w, x, a space or an opening parenthesis, never
        // its terminator.
        if (r < 90) return std::string(static_cast<size_t>(100 + rng_.below(300)), "wx ("[rng_.below(4)]);
        if (r < 95) return escape_sequence();
        // A resize returns no bytes, so the caller has to look at rows first. The size is 2 to 41
        // rows by 5 to 124 columns, and cols is set only in this branch.
        if (r < 97) {
            *rows = 2 + rng_.below(40);
            *cols = 5 + rng_.below(120);
            return "";
        }
        // Ends a prompt that earlier actions may have left open, so that a run does not stay stuck
        // in one.
        return fuzz_key_bytes("^G");
    }

    // A buffer of macro lines, run with execute-buffer.
    std::string macro_buffer()
    {
        // Nothing in these keys empties the buffer first, so lines from an earlier call may still
        // be in it.
        std::string out = fuzz_key_bytes("^XB") + "mac" + fuzz_key_bytes("<CR>");
        // Picks 1 to 6 entries, each on its own, so a !while may come without its !endwhile. An
        // entry with "\r" inside gives several lines: the first in the table gives three.
        for (int i = 1 + rng_.below(6); i > 0; i--) out += std::string(rng_.pick(macro_lines)) + "\r";
        // Goes back to main before running the macro, so that its commands edit main and not the
        // buffer they are read from.
        out += fuzz_key_bytes("^XBmain<CR>M-Xexecute-buffer<CR>") + "mac" + fuzz_key_bytes("<CR>");
        return out;
    }

private:
    Rng rng_;
};

}  // namespace key_fuzz
