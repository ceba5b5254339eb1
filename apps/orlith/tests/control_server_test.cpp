#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "control_server/server.h"
#include "line_client.h"

namespace {

using nlohmann::json;
using orlith::control_server::Limits;
using orlith_core::Receiver;
using orlith_ui::control::ControlRequest;
using orlith_ui::gui::Repaint;
using orlith_ui::gui::RepaintHandle;

constexpr std::size_t LIMIT = 2048;

// Answers as the interface would, with what it was asked: {"method", "params"}.
// "hold" is kept unanswered until `release`, "drop" is dropped unanswered and
// "bare" is answered with a value that is not an object.
class FakeInterface {
public:
    explicit FakeInterface(Receiver<ControlRequest> inbox)
        : thread_([this, inbox = std::move(inbox)](std::stop_token stop) mutable {
              while (!stop.stop_requested()) {
                  auto request = inbox.recv_for(std::chrono::milliseconds(5));
                  if (request) answer(std::move(request).value());
              }
          }) {}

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
        if (request.method == "hold") {
            std::lock_guard lock(mutex_);
            held_.push_back(std::move(request));
        } else if (request.method == "bare") {
            request.reply.send(json(5));
        } else if (request.method != "drop") {
            request.reply.send(json{{"ok", true}, {"result", {{"method", request.method}, {"params", request.params}}}});
        }
    }

    std::mutex mutex_;
    std::vector<ControlRequest> held_;
    std::jthread thread_;
};

struct Server {
    std::uint16_t port = free_port();
    std::shared_ptr<Repaint> repaint = std::make_shared<Repaint>();
    Receiver<ControlRequest> inbox;

    explicit Server(Limits limits) : inbox(started(port, RepaintHandle(repaint), limits)) {}

    static Receiver<ControlRequest> started(std::uint16_t port, RepaintHandle repaint, Limits limits) {
        auto inbox = orlith::control_server::start(port, std::move(repaint), limits);
        if (!inbox) throw std::runtime_error(inbox.error());
        return std::move(inbox).value();
    }
};

class ControlChannel : public testing::Test {
protected:
    Server server{Limits{.max_line = LIMIT, .reply_wait = std::chrono::seconds(10)}};
    FakeInterface ui{std::move(server.inbox)};

    LineClient client() {
        auto connected = LineClient::connect(server.port);
        if (!connected) throw std::runtime_error("no connection");
        return std::move(*connected);
    }
    // What the server answers to these bytes before it closes the connection.
    std::string replies_to(const std::string& bytes) {
        auto connection = client();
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

TEST(ControlChannelWait, AnswersATimeOutAndLeavesTheRequestQueued) {
    Server server(Limits{.max_line = LIMIT, .reply_wait = std::chrono::milliseconds(100)});
    EXPECT_EQ(
        [&] {
            auto client = LineClient::connect(server.port);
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

    const auto again = orlith::control_server::start(server.port, RepaintHandle(std::make_shared<Repaint>()));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "Address already in use");
}

}  // namespace
