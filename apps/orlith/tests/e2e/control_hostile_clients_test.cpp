#include <gtest/gtest.h>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"
#include "orlith_core/sanitized.h"

// Local processes without the token that try to wear the channel down: its
// window must keep its memory and keep serving the agent that has the token.

using namespace std::chrono_literals;
using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::Controlled;

namespace {

using Clock = std::chrono::steady_clock;

// A line of about `size` bytes that is costly to parse: {"x":[{},{},…]} with a line feed.
std::string empty_objects_line(std::size_t size) {
    std::string line = R"({"x":[)";
    while (line.size() + 6 < size) line += "{},";
    return line + "{}]}\n";
}

// What the window has held at most since `reset_peak`, in kB.
long peak_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return 0;
}

// From now on the peak counts from the window's present size; false when the system refused.
bool reset_peak(pid_t pid) {
    std::ofstream clear_refs("/proc/" + std::to_string(pid) + "/clear_refs");
    clear_refs << "5" << std::flush;
    return clear_refs.good();
}

// `count` connections at once, each sending `bytes` as its first line.
void send_from_each(std::uint16_t port, std::size_t count, const std::string& bytes) {
    std::vector<std::jthread> senders;
    for (std::size_t i = 0; i < count; ++i)
        senders.emplace_back([&] {
            if (auto connection = LineClient::connect(port)) connection->send(bytes);
        });
}

// Eight clients without the token that connect, send `first` (maybe nothing),
// never read, and connect again as soon as the window closes the connection,
// until they are dropped or 30 s have passed.
class Attackers {
public:
    Attackers(std::uint16_t port, const std::string& first) {
        const auto end = Clock::now() + 30s;
        for (int i = 0; i < 8; ++i)
            threads_.emplace_back([this, port, &first, end] {
                while (!stop_ && Clock::now() < end) {
                    auto connection = LineClient::connect(port);
                    if (!connection) continue;
                    ++connections_;
                    connection->send(first);
                    while (!stop_ && Clock::now() < end && !connection->readable(50)) {
                    }
                }
            });
        while (connections_ < 16 && Clock::now() < end) std::this_thread::sleep_for(10ms);
    }
    ~Attackers() { stop_ = true; }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    std::vector<std::jthread> threads_;  // last: joined before the flags go
};

// How long the agent with the token took to authenticate, trying again when turned away; none after 1 s.
// A real client gets in within 1 s; the sanitizers' build runs the window and the
// attackers several times slower, on a machine busy with the other shards.
#if ORLITH_ADDRESS_SANITIZER
constexpr auto AUTH_BOUND = 30s;
#else
constexpr auto AUTH_BOUND = 1s;
#endif

std::optional<Clock::duration> time_to_authenticate(const Controlled& orlith) {
    const auto start = Clock::now();
    while (Clock::now() - start < AUTH_BOUND) {
        if (auto client = orlith.client()) {
            Agent agent(std::move(*client));
            if (agent.ask("cell.get", {{"cell", "A1"}})["ok"] == true) return Clock::now() - start;
        }
        std::this_thread::sleep_for(20ms);
    }
    return std::nullopt;
}

}  // namespace

class OrlithHostileLines : public orlith_e2e::OrlithTest {};

TEST_F(OrlithHostileLines, FirstLinesOf64MiBCostTheWindowNoMemory) {
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "42"}})["ok"], true);
    const std::string line = empty_objects_line(64 << 20);
    const pid_t pid = orlith->process().pid();
    for (const std::size_t count : {1, 8}) {
        SCOPED_TRACE(count);
        ASSERT_TRUE(reset_peak(pid));
        const long before = peak_kb(pid);
        send_from_each(orlith->port(), count, line);
        EXPECT_LT(peak_kb(pid) - before, 20 * 1024) << "kB more at the peak";
        EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], 42);
    }
}

TEST(OrlithControlHostile, PartialLinesWithoutTheTokenLeaveAnAgentServed) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    auto client = orlith.client();
    ASSERT_TRUE(client);
    // Parsing 40 MiB on a loaded machine can take longer than the usual wait.
    client->wait_up_to(120);
    Agent agent(std::move(*client));
    const std::string partial(32 << 20, 'x');
    std::vector<LineClient> holding;
    for (int i = 0; i < 2; ++i) {
        auto connection = LineClient::connect(orlith.port());
        ASSERT_TRUE(connection);
        connection->send(partial);
        holding.push_back(std::move(*connection));
    }
    EXPECT_EQ(agent.ask("cell.set", {{"cell", "A1"}, {"input", "42"}})["ok"], true);
    // Larger than what the two partial lines used to leave of a budget shared with them.
    EXPECT_EQ(agent.ask("cell.get", {{"cell", "A1"}, {"pad", std::string(40 << 20, ' ')}})["result"]["value"], 42);
    EXPECT_TRUE(orlith.client()) << "a new agent still gets in";
}

TEST(OrlithControlHostile, ConnectionsWithoutTheTokenNeverLockOutAnAgent) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    struct Case {
        const char* name;
        std::string first;
    };
    const Case cases[] = {
        {"idle until closed", ""},
        {"a line with a 32 MiB id, its answer never read",
         R"({"id":")" + std::string(32 << 20, 'i') + R"(","method":"cell.get"})" "\n"},
        {"part of a line, never finished", R"({"method":"auth","params":{"token":")"},
        {"a wrong token", R"({"method":"auth","params":{"token":")" + std::string(64, 'f') + "\"}}\n"},
        {"a number past the double range", R"({"x":1e400})" "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attackers attackers(orlith.port(), c.first);
        // Each try while they go on, a few seconds of an attack that never wears the channel down.
        for (int i = 0; i < 5; ++i) {
            const auto took = time_to_authenticate(orlith);
            EXPECT_TRUE(took && *took < AUTH_BOUND) << "try " << i << ": the agent got in within the bound";
            std::this_thread::sleep_for(200ms);
        }
    }
}

TEST(OrlithControlHostile, LinesThatFailToReadLeaveEveryPlace) {
    ORLITH_E2E_NEEDS_DISPLAY();
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    const std::string overflow = R"({"x":1e400})" "\n";
    for (int i = 0; i < 8; ++i) {
        auto connection = LineClient::connect(orlith.port());
        ASSERT_TRUE(connection);
        connection->send(overflow);
        EXPECT_EQ(connection->read_all(), "") << "closed without a reply";
    }
    for (int i = 0; i < 5; ++i) {
        auto client = orlith.client();
        ASSERT_TRUE(client) << i;
        client->send(R"({"id":1e400,"method":"cell.get","params":{"cell":"A1"}})" "\n");
        const auto reply = client->read_line();
        ASSERT_TRUE(reply);
        EXPECT_EQ(json::parse(*reply)["error"], "invalid JSON: number overflow parsing '1e400'");
    }
    const auto took = time_to_authenticate(orlith);
    EXPECT_TRUE(took && *took < AUTH_BOUND) << "the agent got in at once";
}
