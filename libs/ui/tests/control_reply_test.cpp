#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "orlith_ui/control/control_request.h"

namespace {

using namespace std::chrono_literals;
using orlith_ui::control::ControlRequest;
using orlith_ui::control::Reply;
using orlith_ui::control::wait_replies_written;

TEST(ControlReply, CountsAsUnwrittenUntilItsConnectionLetsGoOfIt) {
    EXPECT_TRUE(wait_replies_written(0ms));
    auto [request, connection] = ControlRequest::make("app.quit", nullptr);
    ASSERT_TRUE(request.reply.send(nlohmann::json{{"ok", true}, {"result", nullptr}}));
    EXPECT_FALSE(wait_replies_written(10ms)) << "sent, not yet written";
    {
        auto received = connection.try_recv();
        ASSERT_TRUE(received);
        Reply moved = std::move(received).value();
        EXPECT_FALSE(wait_replies_written(0ms)) << "a move hands the count on";
    }
    EXPECT_TRUE(wait_replies_written(0ms));

    auto [late, gone] = ControlRequest::make("cell.get", nullptr);
    ASSERT_TRUE(late.reply.send(nlohmann::json(5)));
    std::optional<decltype(gone)> dropped(std::move(gone));
    dropped.reset();
    EXPECT_TRUE(wait_replies_written(0ms)) << "a reply dropped with its channel is no longer waited for";
    EXPECT_FALSE(late.reply.send(nlohmann::json(6)));
    EXPECT_TRUE(wait_replies_written(0ms)) << "nor is one that could not be sent";
}

}  // namespace
