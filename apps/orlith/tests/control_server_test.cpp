#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <optional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "control_server/server.h"
#include "line_client.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using orlith::control_server::Limits;
using orlith_core::Receiver;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::Repaint;
using orlith_ui::gui::RepaintHandle;

constexpr std::size_t LIMIT = 2048;
constexpr std::size_t AUTH_LIMIT = 256;
const std::string TOKEN = "0123456789abcdef0123456789abcdef";
const std::string AUTH = R"({"id":0,"method":"auth","params":{"token":")" + TOKEN + "\"}}\n";
const std::string AUTHENTICATED = R"({"id":0,"ok":true,"result":{"version":"0.7.0"}})" "\n";

// Answers as the interface would, with what it was asked: {"method", "params"}.
// "hold" is kept unanswered until `release`, "drop" is dropped unanswered,
// "bare" is answered with a value that is not an object and "big" with a text
// of as many bytes as its parameters say.
class FakeInterface {
public:
    explicit FakeInterface(Receiver<ControlRequest> inbox)
        : thread_([this, inbox = std::move(inbox)](std::stop_token stop) mutable {
              while (!stop.stop_requested()) {
                  auto request = inbox.recv_for(std::chrono::milliseconds(5));
                  if (request) answer(std::move(request).value());
              }
          }) {}

    // Requests that reached the interface at all.
    std::size_t seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::size_t held() {
        std::lock_guard lock(mutex_);
        return held_.size();
    }
    void release() {
        std::lock_guard lock(mutex_);
        held_.clear();
    }

private:
    void answer(ControlRequest request) {
        {
            std::lock_guard lock(mutex_);
            ++seen_;
        }
        if (request.method == "hold") {
            std::lock_guard lock(mutex_);
            held_.push_back(std::move(request));
        } else if (request.method == "bare") {
            request.reply.send(json(5));
        } else if (request.method == "big") {
            request.reply.send(json{{"ok", true}, {"result", std::string(request.params.get<std::size_t>(), 'b')}});
        } else if (request.method != "drop") {
            request.reply.send(json{{"ok", true}, {"result", {{"method", request.method}, {"params", request.params}}}});
        }
    }

    std::mutex mutex_;
    std::size_t seen_ = 0;
    std::vector<ControlRequest> held_;
    std::jthread thread_;
};

struct Server {
    std::uint16_t port = free_port();
    std::shared_ptr<Repaint> repaint = std::make_shared<Repaint>();
    Receiver<ControlRequest> inbox;

    explicit Server(Limits limits) : inbox(started(port, RepaintHandle(repaint), limits)) {}

    static Receiver<ControlRequest> started(std::uint16_t port, RepaintHandle repaint, Limits limits) {
        auto inbox = orlith::control_server::start(port, std::move(repaint), TOKEN, limits);
        if (!inbox) throw std::runtime_error(inbox.error());
        return std::move(inbox).value();
    }
};

class ControlChannel : public testing::Test {
protected:
    Server server{Limits{.max_line = LIMIT,
                         .max_auth_line = AUTH_LIMIT,
                         .reply_wait = std::chrono::seconds(10),
                         .auth_wait = std::chrono::seconds(10)}};
    FakeInterface ui{std::move(server.inbox)};

    LineClient unauthenticated() {
        auto connected = LineClient::connect(server.port);
        if (!connected) throw std::runtime_error("no connection");
        return std::move(*connected);
    }
    LineClient client() {
        auto connection = unauthenticated();
        connection.send(AUTH);
        if (connection.read_line() != AUTHENTICATED) throw std::runtime_error("not authenticated");
        return connection;
    }
    // Whether a client with the token gets in within `bound`, trying again when turned away.
    bool gets_in_within(std::chrono::milliseconds bound) {
        const auto end = Clock::now() + bound;
        for (auto left = bound; left.count() > 0;
             left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now())) {
            auto connection = unauthenticated();
            connection.send(AUTH);
            if (connection.readable(int(left.count())) && connection.read_line() == AUTHENTICATED)
                return Clock::now() <= end;
        }
        return false;
    }
    // What the server answers to these bytes before it closes the connection.
    std::string replies_to(const std::string& bytes, bool authenticated = true) {
        auto connection = authenticated ? client() : unauthenticated();
        connection.send(bytes);
        connection.finish_sending();
        return connection.read_all();
    }
};

// A request line of exactly `size` bytes.
std::string request_of_size(std::size_t size) {
    const std::string frame = R"({"method":"m","params":""})";
    return R"({"method":"m","params":")" + std::string(size - frame.size(), 'p') + "\"}";
}

std::string timed_out(const std::string& id) {
    return R"x({"error":"timed out waiting for the UI (is the window minimised?)","id":)x" + id + ",\"ok\":false}\n";
}

std::string echoed(std::size_t size) {
    return R"({"id":null,"ok":true,"result":{"method":"m","params":")" + std::string(size - 26, 'p') + "\"}}\n";
}

TEST_F(ControlChannel, AnswersEachLineAsTheWireFormatSays) {
    const std::string a = R"({"id":null,"ok":true,"result":{"method":"a","params":{}}})"
                          "\n";
    const std::string too_large = "{\"error\":\"request too large\",\"ok\":false}\n";
    struct Case {
        const char* name;
        std::string sent;
        std::string replies;
    };
    const Case cases[] = {
        {"blank lines are skipped", "\n \t \n\u3000\r\n{\"method\":\"a\"}\n", a},
        {"a missing id comes back null", R"({"method":"x"})" "\n",
         R"({"id":null,"ok":true,"result":{"method":"x","params":{}}})" "\n"},
        {"a string id", R"({"id":"r1","method":"a"})" "\n",
         R"({"id":"r1","ok":true,"result":{"method":"a","params":{}}})" "\n"},
        {"an array id", R"({"id":[1,"two"],"method":"a"})" "\n",
         R"({"id":[1,"two"],"ok":true,"result":{"method":"a","params":{}}})" "\n"},
        {"a number id, written as the engine writes numbers", R"({"id":1e-5,"method":"a","x":1})" "\n",
         R"({"id":0.00001,"ok":true,"result":{"method":"a","params":{}}})" "\n"},
        {"a line that is not an object", "[1,2]\n",
         R"({"id":null,"ok":true,"result":{"method":"","params":{}}})" "\n"},
        {"a method that is not a string", R"({"method":5})" "\n",
         R"({"id":null,"ok":true,"result":{"method":"","params":{}}})" "\n"},
        {"null params stay null", R"({"method":"a","params":null})" "\n",
         R"({"id":null,"ok":true,"result":{"method":"a","params":null}})" "\n"},
        {"keys in byte order at every depth", R"({"params":{"b":1,"a":{"d":2,"c":3}},"method":"a","id":7})" "\n",
         R"({"id":7,"ok":true,"result":{"method":"a","params":{"a":{"c":3,"d":2},"b":1}}})" "\n"},
        {"carriage return and line feed", "{\"method\":\"a\"}\r\n", a},
        {"two requests in one packet, in order", "{\"method\":\"b\"}\n{\"method\":\"a\"}\n",
         R"({"id":null,"ok":true,"result":{"method":"b","params":{}}})" "\n" + a},
        {"the last line needs no line feed", "{\"method\":\"a\"}", a},
        {"not JSON", "{\"method\":\n{\"method\":\"a\"}\n",
         "{\"error\":\"invalid JSON: parse error at line 1, column 11: syntax error while parsing value - "
         "unexpected end of input; expected '[', '{', or a literal\",\"ok\":false}\n" + a},
        {"nested too deeply", std::string(513, '[') + "\n" + std::string(512, '[') + std::string(512, ']') + "\n",
         "{\"error\":\"invalid JSON: nested deeper than 512 levels\",\"ok\":false}\n"
         R"({"id":null,"ok":true,"result":{"method":"","params":{}}})" "\n"},
        {"a line of exactly the limit", request_of_size(LIMIT) + "\n", echoed(LIMIT)},
        {"the limit with a carriage return", request_of_size(LIMIT) + "\r\n", echoed(LIMIT)},
        {"one byte over the limit, then the next line", request_of_size(LIMIT + 1) + "\n{\"method\":\"a\"}\n",
         too_large + a},
        {"a line many reads long", std::string(20 * LIMIT, 'x') + "\n{\"method\":\"a\"}\n", too_large + a},
        {"an overlong last line", std::string(LIMIT + 2, 'x'), too_large},
        {"white space over the limit is blank", std::string(3 * LIMIT, ' ') + "\n{\"method\":\"a\"}\n", a},
        {"invalid UTF-8 closes the connection", "{\"method\":\"\xFF\"}\n{\"method\":\"a\"}\n", ""},
        {"also in the dropped part of an overlong line",
         std::string(3 * LIMIT, 'x') + "\xE3\x80" + "\n{\"method\":\"a\"}\n", ""},
        {"a number past the double range", "{\"id\":1e400,\"method\":\"a\"}\n{\"method\":\"a\"}\n",
         "{\"error\":\"invalid JSON: number overflow parsing '1e400'\",\"ok\":false}\n" + a},
        {"also in the parameters", R"({"method":"a","params":{"x":[-1e400]}})" "\n",
         "{\"error\":\"invalid JSON: number overflow parsing '-1e400'\",\"ok\":false}\n"},
        {"an answer that is not an object goes out bare", R"({"id":3,"method":"bare"})" "\n", "5\n"},
        {"a dropped request times out at once", R"({"id":4,"method":"drop"})" "\n",
         timed_out("4")},
    };
    for (const Case& c : cases) EXPECT_EQ(replies_to(c.sent), c.replies) << c.name;
    EXPECT_TRUE(server.repaint->deadline()) << "each request asks for a frame";
}

TEST_F(ControlChannel, ServesConnectionsSideBySide) {
    auto waiting = client();
    waiting.send(R"({"id":1,"method":"hold"})" "\n");
    while (ui.held() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(replies_to(R"({"method":"a"})" "\n"), R"({"id":null,"ok":true,"result":{"method":"a","params":{}}})" "\n");
    ui.release();
    EXPECT_EQ(waiting.read_line(),
              timed_out("1"));
}

TEST_F(ControlChannel, RunsNothingBeforeAuthenticationAndEchoesNothingBack) {
    const std::string set_a1 = R"({"id":1,"method":"cell.set","params":{"cell":"A1","input":"x"}})" "\n";
    const auto auth_with = [&](const std::string& params) {
        return R"({"id":2,"method":"auth","params":)" + params + "}\n" + set_a1;
    };
    // An "auth" line of exactly `size` bytes, padded inside with spaces.
    const auto auth_of_size = [&](std::size_t size) {
        const std::string line = AUTH.substr(0, AUTH.size() - 1);
        return line.substr(0, 1) + std::string(size - line.size(), ' ') + line.substr(1) + "\n";
    };
    const std::string wrong_token = R"({"error":"wrong token","ok":false})" "\n";
    const std::string too_large = R"({"error":"request too large","ok":false})" "\n";
    struct Case {
        const char* name;
        std::string sent;
        std::string replies;  // then the connection is closed
    };
    const Case cases[] = {
        {"a request before auth", set_a1 + AUTH, R"({"error":"authentication required","ok":false})" "\n"},
        {"a long id before auth", R"({"id":")" + std::string(AUTH_LIMIT - 40, 'i') + R"(","method":"x"})" "\n" + AUTH,
         R"({"error":"authentication required","ok":false})" "\n"},
        {"a wrong token", auth_with(R"({"token":"fedcba9876543210fedcba9876543210"})"), wrong_token},
        {"the token's first half", auth_with(R"({"token":")" + TOKEN.substr(0, 16) + "\"}"), wrong_token},
        {"the token and more", auth_with(R"({"token":")" + TOKEN + "0\"}"), wrong_token},
        {"a token that is no text", auth_with(R"({"token":5})"), wrong_token},
        {"no token", auth_with("null"), wrong_token},
        {"an HTTP POST whose body holds requests",
         "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/plain\r\nContent-Length: 200\r\n\r\n" + AUTH +
             set_a1,
         ""},
        {"a first line that is JSON but no object", "[" + AUTH.substr(0, AUTH.size() - 1) + "]\n" + AUTH + set_a1, ""},
        {"a first line that is no JSON", "{\"method\":\n" + AUTH + set_a1, ""},
        {"a number past the double range", R"({"x":1e400})" "\n" + AUTH + set_a1, ""},
        {"an auth whose id is past it", R"({"id":1e400,"method":"auth","params":{"token":")" + TOKEN + "\"}}\n" + set_a1,
         ""},
        {"an auth line one byte over the first line's limit", auth_of_size(AUTH_LIMIT + 1) + set_a1, too_large},
        {"the same without its line feed yet", auth_of_size(AUTH_LIMIT + 1).substr(0, AUTH_LIMIT + 1), too_large},
        {"a first line far over the limit", std::string(20 * AUTH_LIMIT, ' ') + AUTH, too_large},
    };
    for (const Case& c : cases) EXPECT_EQ(replies_to(c.sent, false), c.replies) << c.name;
    EXPECT_EQ(ui.seen(), 0u) << "no request reached the interface";

    for (const std::string& auth : {auth_of_size(AUTH_LIMIT), auth_of_size(AUTH_LIMIT).insert(AUTH_LIMIT, "\r")}) {
        auto connection = unauthenticated();
        connection.send(auth + R"({"method":"a"})" "\n");
        EXPECT_EQ(connection.read_line(), AUTHENTICATED) << "a first line of exactly the limit is read";
        EXPECT_EQ(connection.read_line(), R"({"id":null,"ok":true,"result":{"method":"a","params":{}}})" "\n")
            << "and the limit ends with authentication";
    }
}

// Threads of this process.
std::size_t thread_count() {
    return std::size_t(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                     std::filesystem::directory_iterator()));
}

TEST_F(ControlChannel, TurnsAwayConnectionsOverTheLimitWithoutAThreadEach) {
    const std::size_t idle = thread_count();
    std::vector<LineClient> open;
    for (std::size_t i = 0; i < orlith::control_server::MAX_CONNECTIONS; ++i) open.push_back(client());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(replies_to("", false), R"({"error":"too many connections","ok":false})" "\n") << i;
    EXPECT_LE(thread_count(), idle + orlith::control_server::MAX_CONNECTIONS);
    for (LineClient& connection : open) {
        connection.send(R"({"method":"a"})" "\n");
        EXPECT_EQ(connection.read_line(), R"({"id":null,"ok":true,"result":{"method":"a","params":{}}})" "\n");
    }

    open.pop_back();
    std::optional<LineClient> again;
    for (int i = 0; i < 500 && !again; ++i) {
        auto connection = unauthenticated();
        connection.send(AUTH);
        if (connection.read_line() == AUTHENTICATED) again.emplace(std::move(connection));
        else std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(again) << "a closed connection gives its place back";
}

TEST(ControlChannelAuthWait, ClosesAConnectionThatDoesNotAuthenticateInTime) {
    Server server(Limits{.max_line = LIMIT, .reply_wait = std::chrono::seconds(10),
                         .auth_wait = std::chrono::milliseconds(200)});
    FakeInterface ui{std::move(server.inbox)};
    auto early = LineClient::connect(server.port);
    early->send(AUTH);
    ASSERT_EQ(early->read_line(), AUTHENTICATED);
    for (const std::string& sent : {std::string(), std::string(R"({"method":"auth","params":{"tok)")}) {
        auto slow = LineClient::connect(server.port);
        slow->send(sent);
        EXPECT_EQ(slow->read_all(), R"({"error":"authentication required","ok":false})" "\n") << sent;
    }
    early->send(R"({"method":"a"})" "\n");
    EXPECT_EQ(early->read_line(), R"({"id":null,"ok":true,"result":{"method":"a","params":{}}})" "\n")
        << "an authenticated connection has no deadline";
}

TEST_F(ControlChannel, LinesThatFailToReadGiveTheirPlaceBack) {
    const std::string overflow = R"({"x":1e400})" "\n";
    for (int i = 0; i < 8; ++i) EXPECT_EQ(replies_to(overflow, false), "") << "closed without a reply";
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(replies_to(overflow), "{\"error\":\"invalid JSON: number overflow parsing '1e400'\",\"ok\":false}\n");
    std::vector<LineClient> all;
    for (std::size_t i = 0; i < orlith::control_server::MAX_CONNECTIONS; ++i)
        EXPECT_NO_THROW(all.push_back(client())) << "every place is free: " << i;
}

TEST_F(ControlChannel, ConnectionsThatIdleBeforeAuthNeverKeepOutAClient) {
    const std::string turned_away = R"({"error":"too many connections","ok":false})" "\n";
    std::vector<LineClient> holders;
    for (int i = 0; i < 6; ++i) holders.push_back(unauthenticated());
    holders.front().send(R"({"method":"auth","params":{)");
    {
        // Connections that say nothing, opened as fast as the system takes them; the
        // client tries once half of them are queued, while the rest come.
        std::atomic<int> opened{0};
        std::jthread silent([&] {
            std::vector<LineClient> open;
            for (int i = 0; i < 2000; ++i, ++opened)
                if (auto connection = LineClient::connect(server.port)) open.push_back(std::move(*connection));
        });
        while (opened < 1000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(gets_in_within(std::chrono::seconds(1)));
    }
    EXPECT_EQ(holders.front().read_all(), turned_away) << "the oldest waiting connection made room";
    EXPECT_TRUE(gets_in_within(std::chrono::seconds(1))) << "and once they are gone";
    EXPECT_EQ(ui.seen(), 0u);
}

TEST_F(ControlChannel, JudgesGuessesAtTheBudgetsPaceWhileTheRightTokenStillGetsIn) {
    const std::size_t burst = orlith::control_server::LOGIN_BURST;
    const auto interval = orlith::control_server::LOGIN_INTERVAL;
    const std::string guess = R"({"method":"auth","params":{"token":")" + std::string(TOKEN.size(), 'f') + "\"}}\n";
    std::atomic<bool> stop{false};
    std::atomic<int> judged{0};
    const auto start = Clock::now();
    {
        // Four guessers that connect again as soon as they are answered.
        std::vector<std::jthread> guessers;
        for (int i = 0; i < 4; ++i)
            guessers.emplace_back([&] {
                while (!stop)
                    if (auto connection = LineClient::connect(server.port)) {
                        connection->send(guess);
                        if (connection->read_all() == R"({"error":"wrong token","ok":false})" "\n") ++judged;
                    }
            });
        for (const auto end = Clock::now() + std::chrono::seconds(3); Clock::now() < end;) {
            EXPECT_TRUE(gets_in_within(std::chrono::seconds(1))) << "the right token is compared at once while wrong ones wait";
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        stop = true;
    }
    const auto elapsed = Clock::now() - start;
    EXPECT_LE(std::size_t(judged.load()), burst + std::size_t(elapsed / interval) + 1);
    EXPECT_GE(std::size_t(judged.load()), burst);
}

TEST(ControlChannelFirstLine, ReadsLittleOfAnOverlongFirstLine) {
    Server server(Limits{});
    FakeInterface ui{std::move(server.inbox)};
    auto connection = LineClient::connect(server.port);
    ASSERT_TRUE(connection);
    const std::string chunk(1 << 20, ' ');
    std::size_t sent = 0;
    while (sent < orlith::control_server::MAX_LINE && connection->send(chunk)) sent += chunk.size();
    EXPECT_LT(sent, orlith::control_server::MAX_LINE) << "the server closed the connection long before its end";
    EXPECT_EQ(connection->read_line(), R"({"error":"request too large","ok":false})" "\n");
}

TEST(ControlChannelSend, WritesAReplyWhileTheClientTakesItFastEnough) {
    // Past what the server's socket buffers ahead of a client whose own buffer is fixed at 256 KiB.
    constexpr std::size_t SIZE = 12 << 20;
    constexpr std::size_t MB = 1 << 20;
    struct Case {
        const char* name;
        std::size_t min_send_rate;  // bytes a second
        std::size_t reads_at;       // bytes a second; 0: stops reading
        bool whole;
    };
    const Case cases[] = {
        {"a client that stops reading is cut off", 65'536, 0, false},
        // Longer than the wait for no progress: a deadline on the whole reply would cut it.
        {"a client that keeps reading gets it all", 65'536, 4 * MB, true},
        {"a client slower than the rate is cut off", 32 * MB, 4 * MB, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server(Limits{.reply_wait = std::chrono::seconds(10),
                             .send_wait = std::chrono::milliseconds(500),
                             .min_send_rate = c.min_send_rate});
        FakeInterface ui{std::move(server.inbox)};
        auto connection = LineClient::connect(server.port, "127.0.0.1", 256 << 10);
        ASSERT_TRUE(connection);
        connection->send(AUTH);
        ASSERT_EQ(connection->read_line(), AUTHENTICATED);
        connection->send(R"({"method":"big","params":)" + std::to_string(SIZE) + "}\n");
        while (ui.seen() < 1) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (c.reads_at == 0) std::this_thread::sleep_for(std::chrono::seconds(1));
        const std::string got = c.reads_at == 0 ? connection->read_all() : connection->read_line_at(c.reads_at);
        EXPECT_EQ(got.size() > SIZE, c.whole) << got.size();
    }
}

TEST(ControlChannelWait, AnswersATimeOutAndLeavesTheRequestQueued) {
    Server server(Limits{.max_line = LIMIT, .reply_wait = std::chrono::milliseconds(100)});
    EXPECT_EQ(
        [&] {
            auto client = LineClient::connect(server.port);
            client->send(AUTH);
            client->read_line();
            client->send(R"({"id":"late","method":"cell.set"})" "\n");
            return client->read_line();
        }(),
        timed_out(R"("late")"));
    auto late = server.inbox.try_recv();
    ASSERT_TRUE(late);
    EXPECT_EQ(late->method, "cell.set");
    EXPECT_FALSE(late->reply.send(json::object())) << "nobody waits for the answer any more";
}

TEST(ControlChannelStart, ListensOnLoopbackOnlyAndFailsOnAPortInUse) {
    Server server(Limits{});
    EXPECT_TRUE(LineClient::connect(server.port, "127.0.0.1"));
    EXPECT_FALSE(LineClient::connect(server.port, "127.0.0.2")) << "bound to 127.0.0.1, not to every address";

    const auto again = orlith::control_server::start(server.port, RepaintHandle(std::make_shared<Repaint>()), TOKEN);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "Address already in use");
}

}  // namespace
