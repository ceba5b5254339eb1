/*
 * Covers the order of delivery and how each end learns that the other has gone. Moving a sender or
 * receiver into an inner scope destroys it there, which is how the tests close one end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "orlith_core/channel.h"

using namespace std::chrono_literals;
using orlith_core::RecvError;

TEST(Channel, DeliversInOrderThenTellsEmptyFromDisconnected) {
    auto [sender, receiver] = orlith_core::channel<std::string>();
    {
        // Both copies feed one queue, and the channel stays connected until the last is destroyed.
        auto second = sender;
        EXPECT_TRUE(sender.send("a"));
        EXPECT_TRUE(second.send("b"));
    }
    EXPECT_EQ(*receiver.try_recv(), "a");
    EXPECT_EQ(*receiver.try_recv(), "b");
    EXPECT_EQ(receiver.try_recv().error(), RecvError::Empty);  // one sender is left
    { auto gone = std::move(sender); }
    EXPECT_EQ(receiver.try_recv().error(), RecvError::Disconnected);
    EXPECT_EQ(receiver.recv_for(1h).error(), RecvError::Disconnected);  // no wait for a sender that left
}

TEST(Channel, SendFailsOnceTheReceiverIsGone) {
    auto [sender, receiver] = orlith_core::channel<int>();
    { auto gone = std::move(receiver); }
    EXPECT_FALSE(sender.send(1));
}

TEST(Channel, ReceiveWaitsForAnotherThreadOrTimesOut) {
    auto [sender, receiver] = orlith_core::channel<int>();
    EXPECT_EQ(receiver.recv_for(1ms).error(), RecvError::Empty);
    std::thread worker([sender = std::move(sender)]() mutable { sender.send(42); });
    // The hour is only an upper bound; the receive returns as soon as the value arrives.
    EXPECT_EQ(*receiver.recv_for(1h), 42);
    worker.join();
}
