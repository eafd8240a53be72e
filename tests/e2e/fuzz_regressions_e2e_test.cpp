// Cases the key fuzzer found, cut down to what shows each fault.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "e2e/harness.hpp"

// A window-size signal that interrupts a write to a terminal that is not
// reading fast enough is no output error: the editor went on instead of
// leaving with status 4 (EINTR).
TEST(FuzzRegressions, SizeSignalsDuringBlockedOutputDoNotEndTheEditor)
{
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE("round " + std::to_string(round));
        SessionOptions o;
        o.rows = 60;
        o.cols = 200;
        Session s(o);
        ASSERT_TRUE(s.wait_for_text("VelmoEdit")) << s.screen();
        s.keys("^U50abcdefghijklmnopqrstuvwxyz<CR>");
        s.settle(50);
        // Full redraws while nobody reads the terminal, each with a signal.
        for (int i = 0; i < 200 && !s.exited(); i++) {
            s.send(key_bytes("^L"));
            s.signal(SIGWINCH);
            if (i % 20 == 0) s.settle(1, 50);
        }
        s.settle(100, 3000);
        ASSERT_FALSE(s.exited()) << "the editor left during the redraws";
        s.keys("^U0^X^C");
        int status = -1;
        ASSERT_TRUE(s.wait_exit(&status, 8000)) << s.screen();
        EXPECT_EQ(status, 0);
    }
}

// A buffer-change hook that finds a file already in a buffer sets itself off
// twice per switch (the switch and the find each run it): the runs nest to
// the limit and then all of them fail, instead of branching without end.
TEST(FuzzRegressions, BufferHookThatSwitchesBuffersStopsAtTheNestingLimit)
{
    SessionOptions o;
    o.args = {"a.txt", "b.txt"};
    o.files = {{"a.txt", "first\n"},
               {"b.txt", "second\n"},
               {".velmorc", "2 store-macro\nfind-file \"b.txt\"\n!endm\nbind-to-key execute-macro-2 M-FNX\n"}};
    Session s(o);
    ASSERT_TRUE(s.wait_for_text("VelmoEdit", 8000)) << s.screen();
    s.keys("^X^Fb.txt<CR>");
    ASSERT_TRUE(s.wait_for_text("second", 8000)) << s.screen();
    s.keys("xyz");
    ASSERT_TRUE(s.wait_for_text("xyzsecond", 8000)) << s.screen();
    s.keys("^U0^X^C");
    int status = -1;
    ASSERT_TRUE(s.wait_exit(&status, 8000)) << s.screen();
    EXPECT_EQ(status, 0);
}
