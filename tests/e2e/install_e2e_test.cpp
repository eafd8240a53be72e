// The editor as installed: `cmake --install` under a prefix of one's own (or
// staged below DESTDIR) gives a binary that finds its help file under that
// prefix, from any directory and through a link, and nothing from the
// source or build tree; the Debian package holds the binary, the help file
// and the manual page.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "e2e/captured_run.hpp"
#include "e2e/harness.hpp"

namespace {

constexpr const char *installed_guide = "the guide installed under the prefix\n";

bool exists(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// Shows help in a session of `binary` (started in the session's own
// directory) and returns the screen once help has answered.
std::string help_screen(const std::string &binary)
{
    SessionOptions o;
    o.binary = binary;
    o.env = {{"PATH", "/usr/bin:/bin"}};
    Session s(o);
    if (!s.wait_for_text("VelmoEdit")) return "the editor did not start\n" + s.screen();
    s.keys("M-?");
    s.wait_for([&] { return s.row(23) != "" || s.screen().find(installed_guide) != std::string::npos; });
    s.settle(100);
    return s.screen();
}

TEST(Install, TheInstalledEditorFindsItsHelpUnderItsOwnPrefix)
{
    struct Case {
        const char *how;
        std::string destdir;  // relative to the test's directory; "" for none
        std::string prefix;   // relative to the test's directory unless absolute
    } cases[] = {
        {"--prefix of one's own", "", "prefix"},
        {"staged below DESTDIR", "stage", "/opt/velmo-test"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.how);
        TempDir dir;
        std::string prefix = c.prefix[0] == '/' ? c.prefix : dir.path + "/" + c.prefix;
        std::string root = c.destdir.empty() ? prefix : dir.path + "/" + c.destdir + prefix;
        std::string command = std::string(c.destdir.empty() ? "" : "DESTDIR='" + dir.path + "/" + c.destdir + "' ") +
                              "'" VELMO_CMAKE_COMMAND "' --install '" VELMO_BUILD_DIR "' --prefix '" + prefix + "'";
        std::string output;
        ASSERT_EQ(run_shell(command, &output), 0) << output;
        for (const char *file : {"/bin/velmo", "/share/velmo/velmo.hlp", "/share/man/man1/velmo.1"})
            EXPECT_TRUE(exists(root + file)) << root + file << "\n" << output;
        EXPECT_EQ(read_whole_file(root + "/share/velmo/velmo.hlp"), read_whole_file(VELMO_SOURCE_DIR "/velmo.hlp"));
        EXPECT_EQ(read_whole_file(root + "/share/man/man1/velmo.1"), read_whole_file(VELMO_SOURCE_DIR "/doc/velmo.1"));

        // Help shows the prefix's copy (made different from the others here).
        std::ofstream(root + "/share/velmo/velmo.hlp") << installed_guide;
        std::string screen = help_screen(root + "/bin/velmo");
        EXPECT_NE(screen.find("the guide installed under the prefix"), std::string::npos) << screen;
        // The same through a link elsewhere: the binary's real place counts.
        std::filesystem::create_directory(dir.path + "/links");
        std::filesystem::create_symlink(root + "/bin/velmo", dir.path + "/links/velmo");
        screen = help_screen(dir.path + "/links/velmo");
        EXPECT_NE(screen.find("the guide installed under the prefix"), std::string::npos) << screen;
        // Without it, help is not found: not beside the build's binary, not in the source tree.
        std::filesystem::remove(root + "/share/velmo/velmo.hlp");
        for (const char *fixed : {"/usr/global/lib/", "/usr/local/bin/", "/usr/local/lib/", "/usr/local/", "/usr/lib/"})
            ASSERT_FALSE(exists(std::string(fixed) + "velmo.hlp")) << "a help file in " << fixed << " hides what this checks";
        screen = help_screen(root + "/bin/velmo");
        EXPECT_NE(screen.find("(Help file is not online)"), std::string::npos) << screen;
        // lib/ under the prefix is the last of the program's own places.
        std::filesystem::create_directories(root + "/lib");
        std::ofstream(root + "/lib/velmo.hlp") << installed_guide;
        screen = help_screen(root + "/bin/velmo");
        EXPECT_NE(screen.find("the guide installed under the prefix"), std::string::npos) << screen;
    }
}

// The build tree's own binary finds the copy the build put beside it.
TEST(Install, TheBuiltEditorFindsTheCopyBesideIt)
{
    EXPECT_EQ(read_whole_file(VELMO_BUILD_DIR "/velmo.hlp"), read_whole_file(VELMO_SOURCE_DIR "/velmo.hlp"));
    std::string screen = help_screen(VELMO_BINARY);
    EXPECT_NE(screen.find("VelmoEdit 1.4.09 -- a short guide"), std::string::npos) << screen;
}

// The package, built by CPack from this build: its files and its control data.
TEST(Install, TheDebianPackageHoldsTheEditorItsHelpAndItsManual)
{
    TempDir dir;
    std::string output;
    ASSERT_EQ(run_shell("cd '" + dir.path + "' && '" VELMO_CPACK_COMMAND "' -G DEB --config '" VELMO_BUILD_DIR
                        "/CPackConfig.cmake' -B '" + dir.path + "'", &output), 0) << output;
    std::string deb;
    for (const auto &entry : std::filesystem::directory_iterator(dir.path))
        if (entry.path().extension() == ".deb") deb = entry.path().string();
    ASSERT_NE(deb, "") << output;
    EXPECT_TRUE(std::filesystem::path(deb).filename().string().starts_with("velmo_1.4.09_")) << deb;
    ASSERT_EQ(run_shell("dpkg-deb -c '" + deb + "'", &output), 0) << output;
    // The files (directories aside), by their names in the archive.
    std::string files;
    std::istringstream listing(output);
    for (std::string line; std::getline(listing, line);) {
        if (line.empty() || line[0] == 'd') continue;
        files += line.substr(line.rfind(' ') + 1) + "\n";
    }
    EXPECT_EQ(files, "./usr/bin/velmo\n./usr/share/man/man1/velmo.1\n./usr/share/velmo/velmo.hlp\n") << output;
    EXPECT_NE(output.find("-rwxr-xr-x root/root"), std::string::npos) << output;
    ASSERT_EQ(run_shell("dpkg-deb -f '" + deb + "' Package Version Section Depends", &output), 0) << output;
    EXPECT_NE(output.find("Package: velmo\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Version: 1.4.09\n"), std::string::npos) << output;
    EXPECT_NE(output.find("Section: editors\n"), std::string::npos) << output;
    EXPECT_NE(output.find("libtinfo6"), std::string::npos) << output;
}

}  // namespace
