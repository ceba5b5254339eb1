// libFuzzer target: the control server, running in this process, is sent any
// bytes on one connection, before or after authentication. It must never
// crash, every line it writes must be JSON, before authentication it must say
// no more than one of its refusals and pass nothing on, and once the
// connection has ended it must hold no more descriptors or threads than before
// and still admit a client with the token. The first byte of an input says
// whether the connection authenticates first (odd) or not.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "control_server/server.h"
#include "fail.h"
#include "line_client.h"

namespace {

using nlohmann::json;
using orlith_ui::control::ControlRequest;

const std::string TOKEN = "0123456789abcdef0123456789abcdef";
const std::string AUTH = R"({"id":0,"method":"auth","params":{"token":")" + TOKEN + "\"}}\n";
const std::string AUTHENTICATED = R"({"id":0,"ok":true,"result":{"version":"0.7.0"}})" "\n";

// The server and an interface that answers every request with what it was asked.
struct Running {
    std::uint16_t port = free_port();
    std::atomic<std::size_t> requests{0};
    std::jthread interface;

    Running() {
        auto inbox = orlith::control_server::start(
            port, orlith_ui::gui::RepaintHandle(std::make_shared<orlith_ui::gui::Repaint>()), TOKEN);
        if (!inbox) orlith_fuzz::fail("the server did not start", inbox.error());
        interface = std::jthread([this, inbox = std::move(inbox).value()](std::stop_token stop) mutable {
            while (!stop.stop_requested())
                if (auto request = inbox.recv_for(std::chrono::milliseconds(5))) {
                    ++requests;
                    (void)request->reply.send(
                        json{{"ok", true}, {"result", {{"method", request->method}, {"params", request->params}}}});
                }
        });
    }
};

std::size_t entries(const char* folder) {
    return std::size_t(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()));
}

// What the process holds: its descriptors and its threads.
std::pair<std::size_t, std::size_t> held() { return {entries("/proc/self/fd"), entries("/proc/self/task")}; }

// Whether what the process holds comes back to `before` within a few seconds.
bool settles(std::pair<std::size_t, std::size_t> before) {
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         std::chrono::steady_clock::now() < end;) {
        if (held() == before) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return false;
}

void check_lines(std::string_view replies) {
    for (std::size_t start = 0; start < replies.size();) {
        const std::size_t end = replies.find('\n', start);
        if (end == std::string_view::npos) orlith_fuzz::fail("a reply without its line feed", replies.substr(start));
        if (!json::accept(replies.substr(start, end - start)))
            orlith_fuzz::fail("a reply that is not JSON", replies.substr(start, end - start));
        start = end + 1;
    }
}

// Checks what a connection that did not authenticate first was answered;
// true when its own first line authenticated it (it holds the token).
bool check_unauthenticated(std::string_view replies, std::string_view sent) {
    static const std::set<std::string, std::less<>> refusals = {
        R"({"error":"authentication required","ok":false})" "\n", R"({"error":"wrong token","ok":false})" "\n",
        R"({"error":"request too large","ok":false})" "\n"};
    if (replies.empty() || refusals.contains(replies)) return false;
    const std::string_view first = replies.substr(0, replies.find('\n'));
    const json welcome = json::parse(first, nullptr, false);
    if (sent.find(TOKEN) == std::string_view::npos || !welcome.is_object() || welcome.value("ok", false) != true)
        orlith_fuzz::fail("said more before auth", replies);
    check_lines(replies);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Running server;
    if (size == 0) return 0;
    const bool authenticate = (data[0] & 1) != 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto before = held();
    const std::size_t requests = server.requests;
    {
        auto connection = LineClient::connect(server.port);
        if (!connection) orlith_fuzz::fail("no connection", "");
        if (authenticate) {
            connection->send(AUTH);
            if (connection->read_line() != AUTHENTICATED) orlith_fuzz::fail("not authenticated", "");
        }
        (void)connection->send(bytes);  // the server may close first
        connection->finish_sending();
        const std::string replies = connection->read_all();
        if (authenticate) {
            check_lines(replies);
        } else if (!check_unauthenticated(replies, bytes) && server.requests != requests) {
            orlith_fuzz::fail("a request ran before auth", bytes);
        }
    }
    if (!settles(before)) orlith_fuzz::fail("the connection outlived its peer", bytes);
    {
        auto fresh = LineClient::connect(server.port);
        if (!fresh) orlith_fuzz::fail("no fresh connection", "");
        fresh->send(AUTH + R"({"id":1,"method":"a"})" "\n");
        if (fresh->read_line() != AUTHENTICATED ||
            fresh->read_line() != R"({"id":1,"ok":true,"result":{"method":"a","params":{}}})" "\n")
            orlith_fuzz::fail("a fresh client was not served", bytes);
    }
    if (!settles(before)) orlith_fuzz::fail("the fresh connection outlived its peer", bytes);
    return 0;
}
