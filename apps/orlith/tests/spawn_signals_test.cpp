#include <gtest/gtest.h>
#include <pthread.h>

#include <csignal>
#include <string>

#include "services/spawn.h"
#include "system_events/quit_signals.h"

// The quit signals this process blocks for its waiting thread must not stay
// blocked in the programs it starts, or they could no longer be stopped.
TEST(SpawnSignals, AChildStartsWithNothingBlockedAndSigpipeAtItsDefault) {
    sigset_t before;
    ASSERT_EQ(pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    orlith::system_events::block_quit_signals();
    const auto old_pipe = std::signal(SIGPIPE, SIG_IGN);
    const auto status = orlith::services::output_of("cat", {"/proc/self/status"});
    std::signal(SIGPIPE, old_pipe);
    (void)pthread_sigmask(SIG_SETMASK, &before, nullptr);
    ASSERT_TRUE(status);
    EXPECT_NE(status->find("SigBlk:\t0000000000000000\n"), std::string::npos) << *status;
    const auto ignored = status->find("SigIgn:\t");
    ASSERT_NE(ignored, std::string::npos);
    const auto mask = std::stoull(status->substr(ignored + 8, 16), nullptr, 16);
    EXPECT_EQ(mask & (1ull << (SIGPIPE - 1)), 0u) << *status;
}
