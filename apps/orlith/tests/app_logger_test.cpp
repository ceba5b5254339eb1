#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "logging/app_logger.h"
#include "logging/line.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using orlith::logging::AppLogger;
using orlith::logging::Filter;
using orlith::logging::Level;
using std::chrono::system_clock;

namespace {

system_clock::time_point fixed_clock() {
    using namespace std::chrono;
    return sys_days{year{2026} / 3 / 5} + hours{9} + minutes{4} + seconds{7} + microseconds{12'999};
}

// A logger of everything whose standard error is a file of the test folder.
class LoggerFixture : public testing::Test {
protected:
    AppLogger& make(std::uint64_t limit = orlith::logging::Sink::LIMIT) {
        stderr_fd_ = ::open((dir_.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        logger_.emplace(Filter::parse("trace"), limit, fixed_clock, stderr_fd_);
        return *logger_;
    }
    ~LoggerFixture() override {
        logger_.reset();
        if (stderr_fd_ >= 0) ::close(stderr_fd_);
    }
    void log(const std::string& message) { logger_->log({Level::Info, "orlith", message}); }
    std::string stderr_text() const { return read_file(dir_.path() / "stderr"); }
    fs::path logs() const { return dir_.path() / "logs"; }

    TempDir dir_;
    std::optional<AppLogger> logger_;
    int stderr_fd_ = -1;
};

std::string line(const std::string& message) {
    return "2026-03-05T09:04:07.012Z INFO  [main] orlith: " + message + "\n";
}

}  // namespace

TEST(LogLine, HasTheTimeLevelThreadTargetAndOneLineEnd) {
    struct Case {
        Level level;
        std::string_view message;
        std::string_view expected;
    };
    const Case cases[] = {
        {Level::Info, "Plenara Zarara 0.7.0, log file /x",
         "2026-03-05T09:04:07.012Z INFO  [main] orlith: Plenara Zarara 0.7.0, log file /x\n"},
        {Level::Error, "one\n", "2026-03-05T09:04:07.012Z ERROR [main] orlith: one\n"},
        {Level::Warn, "two\n\n", "2026-03-05T09:04:07.012Z WARN  [main] orlith: two\n\n"},
        {Level::Trace, "", "2026-03-05T09:04:07.012Z TRACE [main] orlith: \n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith::logging::format_line(fixed_clock(), c.level, "main", "orlith", c.message), c.expected);
    const auto before_1970 = system_clock::time_point{} - std::chrono::hours{1};
    EXPECT_EQ(orlith::logging::format_line(before_1970, Level::Debug, "?", "t", "m"),
              "1970-01-01T00:00:00.000Z DEBUG [?] t: m\n");
}

TEST_F(LoggerFixture, KeepsTheFirst512LinesUntilTheFolderIsKnown) {
    AppLogger& logger = make();
    std::string expected;
    std::string all;
    for (int i = 0; i < 600; ++i) {
        log(std::to_string(i));
        if (i < 512) expected += line(std::to_string(i));
        all += line(std::to_string(i));
    }
    const auto path = logger.attach_dir(logs());
    ASSERT_TRUE(path) << path.error();
    EXPECT_EQ(*path, logs() / "orlith.log");
    log("after");
    expected += "88 earlier log lines were dropped before the log file was opened\n" + line("after");
    EXPECT_EQ(read_file(*path), expected);
    EXPECT_EQ(stderr_text(), all + line("after"));
}

TEST_F(LoggerFixture, EachAttachRotatesTwoEarlierRuns) {
    for (const std::string run : {"1", "2", "3", "4"}) {
        AppLogger& logger = make();
        ASSERT_TRUE(logger.attach_dir(logs()));
        log("run " + run);
    }
    EXPECT_EQ(read_file(logs() / "orlith.log"), line("run 4"));
    EXPECT_EQ(read_file(logs() / "orlith.1.log"), line("run 3"));
    EXPECT_EQ(read_file(logs() / "orlith.2.log"), line("run 2"));
    EXPECT_FALSE(fs::exists(logs() / "orlith.3.log"));
}

TEST_F(LoggerFixture, AnUnusableFolderLeavesStandardErrorOnly) {
    AppLogger& logger = make();
    log("pending");
    const fs::path file = dir_.path() / "file";
    std::ofstream(file) << "x";
    const auto attached = logger.attach_dir(file / "logs");
    ASSERT_FALSE(attached);
    EXPECT_EQ(attached.error(), (file / "logs").string() + ": Not a directory");
    log("later");
    EXPECT_EQ(stderr_text(), line("pending") + line("later"));
    EXPECT_FALSE(fs::exists(file / "logs"));
}

TEST_F(LoggerFixture, NoFileDropsPendingLines) {
    AppLogger& logger = make();
    log("pending");
    logger.no_file();
    log("later");
    EXPECT_EQ(stderr_text(), line("pending") + line("later"));
}

TEST_F(LoggerFixture, TheLineThatWouldPassTheLimitBecomesTheLastOne) {
    const std::uint64_t limit = 2 * line("a").size() + 1;
    AppLogger& logger = make(limit);
    ASSERT_TRUE(logger.attach_dir(logs()));
    for (const char* message : {"a", "b", "c", "d"}) log(message);
    EXPECT_EQ(read_file(logs() / "orlith.log"),
              line("a") + line("b") + "log file reached " + std::to_string(limit) +
                  " bytes; later records go to standard error only\n");
    EXPECT_EQ(stderr_text(), line("a") + line("b") + line("c") + line("d"));
}

TEST_F(LoggerFixture, AFailedWriteClosesTheFileSilently) {
    AppLogger& logger = make();
    ASSERT_TRUE(logger.attach_dir(logs()));
    // A file size limit makes the second line's write fail part way.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    const auto old_handler = ::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = line("a").size() + 10;
    ::setrlimit(RLIMIT_FSIZE, &small);
    log("a");
    log("b");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, old_handler);
    log("c");
    EXPECT_EQ(read_file(logs() / "orlith.log"), line("a") + line("b").substr(0, 10));
}

TEST_F(LoggerFixture, FiltersBeforeWriting) {
    stderr_fd_ = ::open((dir_.path() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    logger_.emplace(Filter::parse("warn,orlith*=info"), orlith::logging::Sink::LIMIT, fixed_clock, stderr_fd_);
    logger_->log({Level::Debug, "orlith", "no"});
    logger_->log({Level::Info, "kestro", "no"});
    logger_->log({Level::Off, "orlith", "no"});
    logger_->log({Level::Info, "orlith", "yes"});
    EXPECT_EQ(stderr_text(), line("yes"));
}
