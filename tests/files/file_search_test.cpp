// The search for the editor's own files: the order of the places tried, the
// names that do not fit, the directories of the installed program, and the
// safety check of start-up and command files.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "command/bindings.hpp"
#include "core/globals.hpp"
#include "files/file_search.hpp"
#include "files/trusted_file.hpp"

namespace {

// A temporary directory tree, the environment and the current directory,
// all put back afterwards.
class FileSearchTest : public ::testing::Test {
protected:
    std::string root;
    std::string saved_home, saved_path;
    bool had_home = false, had_path = false;
    char saved_cwd[4096] = "";

    void SetUp() override
    {
        char pattern[] = "/tmp/velmo-search-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        for (const char *d : {"home", "cwd", "p1", "p2"}) mkdir((root + "/" + d).c_str(), 0755);
        if (const char *h = getenv("HOME")) had_home = true, saved_home = h;
        if (const char *p = getenv("PATH")) had_path = true, saved_path = p;
        ASSERT_NE(getcwd(saved_cwd, sizeof saved_cwd), nullptr);
        ASSERT_EQ(chdir((root + "/cwd").c_str()), 0);
        setenv("HOME", (root + "/home").c_str(), 1);
        setenv("PATH", (root + "/p1:" + root + "/p2").c_str(), 1);
    }
    // Two directories holding `name` (six bytes), whose candidate paths take
    // `length` and `length` + 1 bytes: the first fits, the second does not.
    std::pair<std::string, std::string> directories_with_candidates_of(size_t length, const char *name)
    {
        std::string fits = root + "/p1/" + std::string(length - 6 - (root.size() + 4), 'd');
        std::string too_long = fits + "e";
        for (const std::string &dir : {fits, too_long}) {
            EXPECT_EQ(mkdir(dir.c_str(), 0755), 0);
            std::ofstream(dir + "/" + name) << "x\n";
        }
        return {fits, too_long};
    }
    void TearDown() override
    {
        set_program_file(nullptr);
        if (had_home) setenv("HOME", saved_home.c_str(), 1); else unsetenv("HOME");
        if (had_path) setenv("PATH", saved_path.c_str(), 1); else unsetenv("PATH");
        EXPECT_EQ(chdir(saved_cwd), 0);
        std::string command = "rm -rf '" + root + "'";
        EXPECT_EQ(system(command.c_str()), 0);
    }
    std::string make(const std::string &relative, mode_t mode = 0644)
    {
        std::string path = root + "/" + relative;
        std::ofstream(path) << "; a command file\n";
        chmod(path.c_str(), mode);
        return path;
    }
    static std::string found(const char *name, int home_first)
    {
        const char *p = find_file_on_path(name, home_first);
        return p != nullptr ? p : "(none)";
    }
};

TEST_F(FileSearchTest, HomeThenNameThenPathInOrder)
{
    const char *name = "velmo-test.rc";
    EXPECT_EQ(found(name, TRUE), "(none)");
    make("p2/velmo-test.rc");
    EXPECT_EQ(found(name, TRUE), root + "/p2/velmo-test.rc");
    make("p1/velmo-test.rc");
    EXPECT_EQ(found(name, TRUE), root + "/p1/velmo-test.rc");
    make("cwd/velmo-test.rc");
    EXPECT_EQ(found(name, TRUE), name);  // the name itself, not a copy
    EXPECT_EQ(find_file_on_path(name, TRUE), name);
    make("home/velmo-test.rc");
    EXPECT_EQ(found(name, TRUE), root + "/home/velmo-test.rc");
    EXPECT_EQ(found(name, FALSE), name);  // without home first the current directory wins
    unsetenv("HOME");
    EXPECT_EQ(found(name, TRUE), name);
}

TEST_F(FileSearchTest, RelativeAndEmptyPathComponentsAndDirectoriesThatDoNotCount)
{
    mkdir((root + "/cwd/sub").c_str(), 0755);
    make("cwd/sub/tool.cmd");
    setenv("PATH", (root + "/p1::sub").c_str(), 1);
    EXPECT_EQ(found("tool.cmd", FALSE), "sub/tool.cmd");  // a relative component, joined with "/"
    mkdir((root + "/p1/tool.cmd").c_str(), 0755);  // a directory of that name is passed over
    EXPECT_EQ(found("tool.cmd", FALSE), "sub/tool.cmd");
}

TEST_F(FileSearchTest, CandidatesLongerThanTheBufferAreNotTried)
{
    // Directories whose candidates for "x.cmd" take 127 and 128 bytes.
    auto [fits, too_long] = directories_with_candidates_of(127, "x.cmd");
    setenv("PATH", too_long.c_str(), 1);
    EXPECT_EQ(found("x.cmd", FALSE), "(none)");
    setenv("PATH", (too_long + ":" + fits).c_str(), 1);
    EXPECT_EQ(found("x.cmd", FALSE), fits + "/x.cmd");
    EXPECT_EQ((fits + "/x.cmd").size(), 127u);
}

TEST_F(FileSearchTest, AFittingSearchPassesOverNamesThatDoNotFit)
{
    // Directories whose candidates for "x.hlp" take 79 and 80 bytes.
    auto [fits, too_long] = directories_with_candidates_of(79, "x.hlp");
    struct Case {
        std::string path;      // PATH
        std::string expected;  // what the search finds
    } cases[] = {
        {too_long, "(none)"},
        {too_long + ":" + fits, fits + "/x.hlp"},
        {fits + ":" + too_long, fits + "/x.hlp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        setenv("PATH", c.path.c_str(), 1);
        const char *p = find_file_fitting("x.hlp", FILE_NAME_SIZE);
        EXPECT_EQ(p != nullptr ? p : "(none)", c.expected);
        EXPECT_NE(found("x.hlp", FALSE), "(none)");  // the plain search takes either
    }
    EXPECT_EQ((fits + "/x.hlp").size(), 79u);
}

// The installed program's own places: its directory, then share/velmo/ and
// lib/ under its prefix, after PATH and before the fixed directories.
TEST_F(FileSearchTest, HelpFileIsFoundWhereTheProgramIsInstalled)
{
    for (const char *d : {"prefix", "prefix/bin", "prefix/share", "prefix/share/velmo", "prefix/lib"})
        ASSERT_EQ(mkdir((root + "/" + d).c_str(), 0755), 0);
    set_program_file((root + "/prefix/bin/velmo").c_str());
    const char *const *dirs = program_directories();
    std::vector<std::string> listed;
    for (; *dirs != nullptr; ++dirs) listed.push_back(*dirs);
    EXPECT_EQ(listed, (std::vector<std::string>{root + "/prefix/bin/", root + "/prefix/share/velmo/",
                                                root + "/prefix/lib/"}));
    // Each place found in turn as the better ones are emptied.
    struct Case {
        const char *file;  // created before the search, kept for the next cases
        std::string expected;
    } cases[] = {
        {nullptr, "(none)"},
        {"prefix/lib/x.hlp", root + "/prefix/lib/x.hlp"},
        {"prefix/share/velmo/x.hlp", root + "/prefix/share/velmo/x.hlp"},
        {"prefix/bin/x.hlp", root + "/prefix/bin/x.hlp"},
        {"p2/x.hlp", root + "/p2/x.hlp"},  // PATH comes first
        {"cwd/x.hlp", "x.hlp"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        if (c.file != nullptr) make(c.file);
        EXPECT_EQ(found("x.hlp", FALSE), c.expected);
        EXPECT_EQ(found("x.hlp", TRUE), c.expected);
    }
    set_program_file(nullptr);
}

// From the real binary: the directory of /proc/self/exe and its neighbours.
TEST_F(FileSearchTest, ProgramDirectoriesFollowTheRunningBinary)
{
    set_program_file(nullptr);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    std::string binary(exe, static_cast<size_t>(n));
    std::string dir = binary.substr(0, binary.rfind('/') + 1);
    std::string parent = dir.substr(0, dir.rfind('/', dir.size() - 2) + 1);
    const char *const *dirs = program_directories();
    ASSERT_NE(dirs[0], nullptr);
    EXPECT_EQ(std::string(dirs[0]), dir);
    ASSERT_NE(dirs[1], nullptr);
    EXPECT_EQ(std::string(dirs[1]), parent + "share/velmo/");
    ASSERT_NE(dirs[2], nullptr);
    EXPECT_EQ(std::string(dirs[2]), parent + "lib/");
    EXPECT_EQ(dirs[3], nullptr);
    // A binary at the root has the root as its prefix.
    set_program_file("/velmo");
    dirs = program_directories();
    EXPECT_STREQ(dirs[0], "/");
    EXPECT_STREQ(dirs[1], "/share/velmo/");
    EXPECT_STREQ(dirs[2], "/lib/");
    set_program_file(nullptr);
}

TEST_F(FileSearchTest, StartupFileOutsideHomeMustBeSafe)
{
    char why[TEXT_SIZE];
    const char *name = ".velmo-test-rc";
    make("cwd/.velmo-test-rc", 0666);
    EXPECT_EQ(find_startup_file(name, why, sizeof why), nullptr);
    EXPECT_STREQ(why, "(Start-up file .velmo-test-rc skipped: writable by others)");
    // A safe one further along the path is taken, and the skipped one still reported.
    make("p2/.velmo-test-rc", 0644);
    const char *p = find_startup_file(name, why, sizeof why);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p), root + "/p2/.velmo-test-rc");
    EXPECT_STRNE(why, "");
    make("p1/.velmo-test-rc", 0620);  // group-writable is refused too
    EXPECT_EQ(std::string(find_startup_file(name, why, sizeof why)), root + "/p2/.velmo-test-rc");
    // The home directory's file is the user's own choice.
    make("home/.velmo-test-rc", 0666);
    p = find_startup_file(name, why, sizeof why);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::string(p), root + "/home/.velmo-test-rc");
    EXPECT_STREQ(why, "");
    // A safe file in the current directory runs.
    unsetenv("HOME");
    chmod((root + "/cwd/.velmo-test-rc").c_str(), 0600);
    EXPECT_STREQ(find_startup_file(name, why, sizeof why), name);
    EXPECT_STREQ(why, "");
}

TEST_F(FileSearchTest, CommandFilesFoundBySearchMustBeSafeAsStartupFilesAre)
{
    // Each case starts from an empty tree; `files` are planted with their modes.
    struct Planted {
        const char *where;
        mode_t mode;
    };
    struct Case {
        const char *label;
        std::vector<Planted> files;
        const char *name;      // what execute-file or &fin is given
        int home_first;
        std::string found;     // relative to root, "(none)", or the name itself
        std::string why;       // the message for the file passed over
    } cases[] = {
        {"writable by others in the current directory", {{"cwd/x.cmd", 0666}}, "x.cmd", FALSE, "(none)",
         "(Start-up file x.cmd skipped: writable by others)"},
        {"group-writable in a PATH directory", {{"p1/x.cmd", 0664}}, "x.cmd", FALSE, "(none)",
         "(Start-up file " + root + "/p1/x.cmd skipped: writable by others)"},
        {"a safe one further along is taken", {{"cwd/x.cmd", 0646}, {"p1/x.cmd", 0620}, {"p2/x.cmd", 0644}},
         "x.cmd", FALSE, "p2/x.cmd", "(Start-up file x.cmd skipped: writable by others)"},
        {"a safe one in the current directory", {{"cwd/x.cmd", 0600}}, "x.cmd", FALSE, "x.cmd", ""},
        {"named with a path, the user's choice", {{"cwd/x.cmd", 0666}}, "./x.cmd", FALSE, "./x.cmd", ""},
        {"a path still searched along PATH is checked", {{"p1/sub/x.cmd", 0666}}, "sub/x.cmd", FALSE, "(none)",
         "(Start-up file " + root + "/p1/sub/x.cmd skipped: writable by others)"},
        {"the home directory, as for the start-up file", {{"home/x.cmd", 0666}}, "x.cmd", TRUE, "home/x.cmd", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        for (const char *d : {"cwd/x.cmd", "p1/x.cmd", "p2/x.cmd", "home/x.cmd", "p1/sub/x.cmd"})
            unlink((root + "/" + d).c_str());
        mkdir((root + "/p1/sub").c_str(), 0755);
        for (const Planted &p : c.files) make(p.where, p.mode);
        char why[2 * TEXT_SIZE];
        const char *p = find_command_file(c.name, c.home_first, why, sizeof why);
        std::string got = p == nullptr ? "(none)" : p == c.name ? std::string(c.name) : std::string(p);
        std::string want = c.found == "(none)" || c.found == c.name ? c.found : root + "/" + c.found;
        EXPECT_EQ(got, want);
        EXPECT_EQ(std::string(why), c.why);
        // The plain search, which the help file uses, takes any of them.
        EXPECT_NE(find_file_on_path(c.name, c.home_first), nullptr);
    }
}

TEST_F(FileSearchTest, TheCheckedFileIsTheOneThatWasOpened)
{
    make("cwd/x.cmd", 0644);
    char why[TEXT_SIZE];
    FileIdentity checked;
    ASSERT_STREQ(find_command_file("x.cmd", FALSE, why, sizeof why, &checked), "x.cmd");
    struct stat st;
    ASSERT_EQ(stat("x.cmd", &st), 0);
    EXPECT_TRUE(checked.known);
    EXPECT_EQ(checked.inode, st.st_ino);
    EXPECT_EQ(checked.device, st.st_dev);
    // A file taken without a check (named with a path) has no identity to match.
    ASSERT_STREQ(find_command_file("./x.cmd", FALSE, why, sizeof why, &checked), "./x.cmd");
    EXPECT_FALSE(checked.known);
    // A link is followed: the file it leads to is checked.
    make("p1/target.cmd", 0666);
    ASSERT_EQ(symlink((root + "/p1/target.cmd").c_str(), "link.cmd"), 0);
    EXPECT_EQ(find_command_file("link.cmd", FALSE, why, sizeof why, &checked), nullptr);
    EXPECT_STREQ(why, "(Start-up file link.cmd skipped: writable by others)");
    EXPECT_FALSE(checked.known);
}

}  // namespace
