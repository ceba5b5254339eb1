#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "logging/app_logger.h"
#include "logging/failure_hook.h"
#include "orlith_core/log.h"
#include "orlith_core/thread.h"
#include "temp_dir.h"

namespace log = orlith_core::log;

namespace {

// Sends this process's standard error to a file for the guard's lifetime.
class CapturedStderr {
public:
    explicit CapturedStderr(const std::filesystem::path& file) : file_(file), saved_(::dup(STDERR_FILENO)) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    ~CapturedStderr() { restore(); }
    std::string text() {
        restore();
        return read_file(file_);
    }

private:
    void restore() {
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::filesystem::path file_;
    int saved_;
};

}  // namespace

// The only test of this program that installs the process's logger.
TEST(FailureHook, ReportsAFailedThreadThroughTheLoggerElseOnStandardError) {
    ::setenv(orlith::logging::FILTER_VARIABLE, "orlith=info", 1);
    orlith::logging::AppLogger* logger = orlith::logging::install();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(orlith::logging::install(), nullptr);
    EXPECT_EQ(log::max_level(), log::Level::Info);
    logger->no_file();
    orlith::logging::install_failure_hook();

    TempDir dir;
    auto fail_a_thread = [&] {
        CapturedStderr captured(dir.path() / "stderr");
        orlith_core::thread::spawn("control-conn", [] { throw std::runtime_error("boom"); }).join();
        return captured.text();
    };
    const std::string logged = fail_a_thread();
    EXPECT_NE(logged.find(" ERROR [control-conn] orlith: internal error: thread 'control-conn' failed: boom\n"),
              std::string::npos)
        << logged;

    log::set_max_level(log::Level::Off);
    EXPECT_EQ(fail_a_thread(), "orlith: internal error: thread 'control-conn' failed: boom\n");
    log::set_max_level(log::Level::Info);
    ::unsetenv(orlith::logging::FILTER_VARIABLE);
}

TEST(FailureHookDeathTest, MainThreadFailuresWriteOneLineAndRunTheirCourse) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            orlith::logging::install_failure_hook();
            raise(SIGSEGV);
        },
        "orlith: internal error: segmentation fault \\(SIGSEGV\\)");
    EXPECT_EXIT(
        {
            orlith::logging::install_failure_hook();
            try {
                throw std::logic_error("bad state");
            } catch (...) {
                std::terminate();  // as an exception leaving main would
            }
        },
        testing::KilledBySignal(SIGABRT), "orlith: internal error: uncaught exception: bad state");
}
