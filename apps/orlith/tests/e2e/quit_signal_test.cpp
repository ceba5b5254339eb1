#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "controlled.h"
#include "display.h"
#include "launcher.h"

using namespace std::chrono_literals;
using orlith_e2e::Launched;
namespace fs = std::filesystem;

// A quit from the desktop session or the terminal closes the window the normal
// way: the state files are written and the status is 0.
TEST(OrlithQuitSignal, EndsWithStatus0AfterWritingTheStateFiles) {
    ORLITH_E2E_NEEDS_DISPLAY();
    struct Case {
        const char* name;
        int signal;
        bool no_prefs;
    };
    const Case cases[] = {{"SIGTERM", SIGTERM, false}, {"SIGINT", SIGINT, false}, {"SIGTERM, no prefs", SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<std::string, const char*> env;
        if (c.no_prefs) env["ORLITH_NO_PREFS"] = "";
        Launched orlith(orlith_e2e::orlith_binary(), {}, env);
        orlith_e2e::XSession x;
        ASSERT_TRUE(x.wait_window(orlith.pid(), 30s)) << orlith.stderr_text();
        ASSERT_EQ(::kill(orlith.pid(), c.signal), 0);
        EXPECT_EQ(orlith.wait_exit(20s), 0) << orlith.stderr_text();
        if (c.no_prefs) {
            EXPECT_TRUE(fs::is_empty(orlith.home()));
        } else {
            EXPECT_TRUE(fs::exists(orlith.config() / "ui.json"));
            EXPECT_TRUE(fs::exists(orlith.config() / "prefs.json"));
        }
    }
}

// A quit signal ends the process the way quitting does, so the control
// channel's token file goes with it.
TEST(OrlithQuitSignal, RemovesTheControlTokenFile) {
    ORLITH_E2E_NEEDS_DISPLAY();
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(sigabbrev_np(signal));
        orlith_e2e::Controlled orlith;
        ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
        const auto file = orlith_e2e::token_file(orlith.process(), orlith.port());
        ASSERT_TRUE(fs::exists(file));
        ASSERT_EQ(::kill(orlith.process().pid(), signal), 0);
        EXPECT_EQ(orlith.process().wait_exit(20s), 0) << orlith.process().stderr_text();
        EXPECT_FALSE(fs::exists(file));
    }
}
