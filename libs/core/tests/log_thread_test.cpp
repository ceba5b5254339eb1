/*
 * Checks that log messages are built only when they will be taken, and that spawned threads carry
 * their name and survive an escaping exception. The logging test installs a recording logger and
 * counts how often the message callback runs. The thread tests join each thread before looking at
 * what it wrote, which makes those writes visible without further locking.
 */
#include <gtest/gtest.h>

#include <pthread.h>

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "orlith_core/log.h"
#include "orlith_core/thread.h"

namespace log = orlith_core::log;
namespace thread = orlith_core::thread;

namespace {

// Takes records up to info of the target "app" and keeps their messages.
class RecordingLogger final : public log::Logger {
public:
    // Levels are ordered from severe to verbose, so `<=` lets through info and anything more
    // severe.
    bool enabled(log::Level level, std::string_view target) const override {
        return target == "app" && level <= log::Level::Info;
    }
    void log(const log::Record& record) override { messages.emplace_back(record.message); }
    void flush() override {}
    std::vector<std::string> messages;
};

std::mutex failures_mutex;
std::vector<std::string> failures;

void keep_failure(std::string_view text) {
    // The hook may be called from a failing thread, so the shared list is guarded.
    std::lock_guard lock(failures_mutex);
    failures.emplace_back(text);
}

}  // namespace

TEST(LogFacade, FormatsOnlyWhatTheLoggerAndTheMaximumLevelTake) {
    // Static because it is installed for the whole process and must outlive this test.
    static RecordingLogger logger;
    ASSERT_TRUE(log::set_logger(logger));
    EXPECT_FALSE(log::set_logger(logger));  // one logger per process
    log::set_max_level(log::Level::Debug);

    int built = 0;
    auto message = [&] { return "m" + std::to_string(++built); };
    log::emit(log::Level::Info, "app", message);
    log::emit(log::Level::Debug, "app", message);    // the logger refuses debug
    log::emit(log::Level::Error, "other", message);  // and other targets
    log::set_max_level(log::Level::Off);
    // The logger itself would take this record; only the maximum level `Off` stops it.
    log::emit(log::Level::Error, "app", message);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(logger.messages, std::vector<std::string>{"m1"});
}

TEST(Spawn, NamesTheThreadAndTellsMainFromUnnamed) {
    EXPECT_EQ(thread::current_name(), "main");
    std::string unnamed;
    std::thread([&] { unnamed = thread::current_name(); }).join();
    EXPECT_EQ(unnamed, "?");

    const std::string name = "print-submit-for-a-long-job";
    std::string logged;
    char system[32] = {};
    thread::spawn(name, [&] {
        logged = thread::current_name();
        pthread_getname_np(pthread_self(), system, sizeof system);
    }).join();
    EXPECT_EQ(logged, name);
    // Linux keeps at most 15 characters of a thread name plus a terminating zero, so the system
    // sees "print-submit-fo" while `current_name` still returns the whole name.
    EXPECT_EQ(std::string(system), name.substr(0, 15));
}

TEST(Spawn, AFailureEndsOnlyItsThreadAndReachesTheHook) {
    thread::set_failure_hook(keep_failure);
    thread::spawn("control", [] { throw std::runtime_error("broken assumption"); }).join();
    // An int carries no `what()` text, hence "unknown exception". Joining each thread before the
    // next one starts fixes the order of the two entries.
    thread::spawn("worker", [] { throw 7; }).join();
    thread::set_failure_hook(nullptr);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0], "internal error: thread 'control' failed: broken assumption");
    EXPECT_EQ(failures[1], "internal error: thread 'worker' failed: unknown exception");
}
