// The manual page renders cleanly and agrees with --help and the README's
// key table; the PC-keys start-up file that the README offers works.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/captured_run.hpp"
#include "e2e/harness.hpp"

namespace {

const std::string manual = VELMO_SOURCE_DIR "/doc/velmo.1";

// The fixed width and locale keep the layout steady, since the tests search for headings at the
// left margin and options at a seven-column indent. Error text is dropped and the exit status
// ignored; if man fails, the searches in the result fail instead.
std::string rendered_manual()
{
    std::string output;
    run_shell("MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C man --warnings -l '" + manual + "' 2>/dev/null", &output);
    return output;
}

TEST(Manual, RendersWithoutWarnings)
{
    struct Case {
        const char *how;
        std::string command;
    } cases[] = {
        {"man -l", "MANWIDTH=80 MANPAGER=cat PAGER=cat LC_ALL=C man --warnings -l '" + manual + "' >/dev/null"},
        {"groff's checks", "groff -t -man -ww -z '" + manual + "'"},
        {"groff to a UTF-8 terminal", "groff -t -man -ww -Tutf8 '" + manual + "' >/dev/null"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        std::string output;
        EXPECT_EQ(run_shell(c.command, &output), 0) << output;
        // The rendered page goes to /dev/null or is suppressed by -z, while run_shell captures
        // standard error, so any text left here is a complaint from the formatter.
        EXPECT_EQ(output, "") << "warnings";
    }
    std::string text = rendered_manual();
    for (const char *section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "THE START-UP FILE", "EVERYDAY KEYS",
                                "FILES", "ENVIRONMENT", "EXIT STATUS", "SEE ALSO"}) {
        SCOPED_TRACE(section);
        EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << text;
    }
    for (const char *word : {"velmo.hlp", ".velmorc", ".save", "velmo.save", "TERM", "SHELL", "HOME", "LC_ALL"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
}

// Every option that --help lists is described in the manual page.
TEST(Manual, DescribesEveryOptionOfTheUsage)
{
    CapturedRun usage = run_captured({.args = {"--help"}});
    ASSERT_EQ(usage.status, 0);
    std::string text = rendered_manual();
    std::istringstream lines(usage.out);
    int options = 0;
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("  -") && !line.starts_with("  +") && !line.starts_with("  @")) continue;
        // The option runs from column 2 to the next double space: in "  -x  text" that is at 4, so
        // the two characters "-x" are taken. Without a double space the rest of the line is taken.
        std::string option = line.substr(2, line.find("  ", 2) - 2);
        ++options;
        SCOPED_TRACE(option);
        EXPECT_NE(text.find("\n       " + option), std::string::npos) << "not described in the manual";
    }
    // The exact count catches a usage format that the prefix test no longer matches, and has to
    // change when --help gains or loses an option line.
    EXPECT_EQ(options, 12);
}

// The keys of the README's table for nano and vim users, from its VelmoEdit column.
std::vector<std::string> readme_table_keys()
{
    std::istringstream readme(read_whole_file(VELMO_SOURCE_DIR "/README.md"));
    std::vector<std::string> keys;
    bool in_table = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("| To | VelmoEdit |")) in_table = true;
        else if (in_table && !line.starts_with("|")) break;
        if (!in_table || line.starts_with("|---") || line.starts_with("| To ")) continue;
        // The search from 1 passes over the leading bar. In "| Save | x |" the next bars are at 7
        // and 11, so the cell is the three characters " x ".
        size_t first = line.find('|', 1), second = line.find('|', first + 1);
        std::string cell = line.substr(first + 1, second - first - 1);
        // Backticks are taken in pairs: each pass cuts out the text between two and resumes after
        // the closing one, so a cell with several keys yields them all in order.
        for (size_t at = cell.find('`'); at != std::string::npos; at = cell.find('`', cell.find('`', at + 1) + 1))
            keys.push_back(cell.substr(at + 1, cell.find('`', at + 1) - at - 1));
    }
    return keys;
}

TEST(Manual, ListsTheKeysOfTheReadmeTable)
{
    std::vector<std::string> keys = readme_table_keys();
    // An empty list would let the loop below pass without checking anything, for instance after
    // the README's table header is reworded.
    EXPECT_GE(keys.size(), 20u);
    std::string text = rendered_manual();
    size_t from = text.find("\nEVERYDAY KEYS\n"), to = text.find("\nFILES\n");
    ASSERT_NE(from, std::string::npos);
    std::string table = text.substr(from, to - from);
    for (const std::string &key : keys) {
        SCOPED_TRACE(key);
        // The spaces on both sides demand the whole key: ^X must not be found inside ^X^S. A key
        // at the very end of a line does not match either.
        EXPECT_NE(table.find(" " + key + " "), std::string::npos) << table;
    }
}

// The PC keys as terminals send them, before and after the start-up file.
TEST(PcKeys, TheExampleStartUpFileRebindsHomeEndInsertAndDelete)
{
    const std::string rc = read_whole_file(VELMO_SOURCE_DIR "/examples/pc-keys.velmorc");
    // read_whole_file gives "" for a missing file, which would otherwise look like a start-up file
    // that binds nothing.
    ASSERT_NE(rc, "");
    struct Case {
        const char *key;        // as the terminal sends it
        const char *name;       // its key name
        const char *standard;   // the default binding
        const char *pc;         // with the start-up file
    } cases[] = {
        {"\x1b[1~", "FN1", "incremental-search", "beginning-of-line"},
        {"\x1b[H", "FNH", "Not Bound", "beginning-of-line"},
        {"\x1bOH", "FNH", "Not Bound", "beginning-of-line"},
        {"\x1b[7~", "FN7", "Not Bound", "beginning-of-line"},
        {"\x1b[4~", "FN4", "set-mark", "end-of-line"},
        {"\x1b[F", "FNF", "Not Bound", "end-of-line"},
        {"\x1b[8~", "FN8", "Not Bound", "end-of-line"},
        {"\x1b[2~", "FN2", "yank", "yank"},
        {"\x1b[3~", "FN3", "kill-region", "delete-next-character"},
        {"\x1b[5~", "FN5", "previous-page", "previous-page"},
        {"\x1b[6~", "FN6", "next-page", "next-page"},
    };
    struct Setup {
        const char *how;
        bool pc;
        bool as_home_rc;  // copied to ~/.velmorc, else given with @
    } setups[] = {{"defaults", false, false}, {"~/.velmorc", true, true}, {"@examples/pc-keys.velmorc", true, false}};
    for (const Setup &setup : setups) {
        SCOPED_TRACE(setup.how);
        SessionOptions o;
        o.args = {"t.txt"};
        o.files = {{"t.txt", "hello world\n"}};
        if (setup.pc && setup.as_home_rc) o.files.push_back({".velmorc", rc});
        if (setup.pc && !setup.as_home_rc) {
            o.files.push_back({"examples/pc-keys.velmorc", rc});
            o.args.insert(o.args.begin(), "@examples/pc-keys.velmorc");
        }
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name);
            s.keys("^X?");
            s.send(c.key);
            // The reply holds the key name and the binding, so each row checks the decoding of the
            // sequence as well as the key table: the first must give ": describe-key FN1
            // beginning-of-line" with the start-up file and ": describe-key FN1
            // incremental-search" without.
            std::string expected = std::string(": describe-key ") + c.name + " " + (setup.pc ? c.pc : c.standard);
            EXPECT_TRUE(s.wait_for_row(23, expected)) << s.screen();
        }
        if (!setup.pc) continue;
        // They edit: End, then Home and Delete twice, then Insert the kill.
        s.send("\x1b[F");
        s.keys("!");
        ASSERT_TRUE(s.wait_for_row(0, "hello world!")) << s.screen();
        s.send("\x1b[1~");
        s.keys_one_by_one("\x1b[3~\x1b[3~");
        ASSERT_TRUE(s.wait_for_row(0, "llo world!")) << s.screen();
        // ^K kills the text of the line and Insert, bound to yank, brings it back, so row 0 ends
        // as it was.
        s.keys("^K");
        s.send("\x1b[2~");
        EXPECT_TRUE(s.wait_for_row(0, "llo world!")) << s.screen();
    }
}

}  // namespace
