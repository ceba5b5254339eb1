#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "controlled.h"
#include "display.h"

using namespace std::chrono_literals;
using orlith_e2e::Controlled;
using orlith_e2e::Launched;

TEST(OrlithControl, ListensOnTheAskedPort) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    EXPECT_TRUE(orlith.client());
}

TEST(OrlithControl, APortInUseIsLoggedAndTheWindowOpensWithoutTheChannel) {
    ORLITH_E2E_NEEDS_DISPLAY();
    const int taken = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(taken, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(taken, 1), 0);
    ::getsockname(taken, reinterpret_cast<sockaddr*>(&address), &length);
    const std::string port = std::to_string(ntohs(address.sin_port));

    Launched orlith(orlith_e2e::orlith_binary(), {"--control", port});
    EXPECT_TRUE(orlith_e2e::wait_stderr(orlith, "ERROR [main] orlith: control channel on port " + port +
                                                    ": Address already in use\n", 30s))
        << orlith.stderr_text();
    orlith_e2e::XSession x;
    EXPECT_TRUE(x.wait_window(orlith.pid(), 30s)) << "the application runs on without the channel";
    ::close(taken);
}
