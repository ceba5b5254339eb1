#pragma once

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <mutex>

#include "logging/filter.h"
#include "logging/sink.h"
#include "orlith_core/log.h"
#include "orlith_core/result.h"

namespace orlith::logging {

// The process's logger: every accepted record becomes one line on standard
// error and in the sink (memory, then the log file).
class AppLogger final : public orlith_core::log::Logger {
public:
    using Clock = std::chrono::system_clock::time_point (*)();

    explicit AppLogger(Filter filter, std::uint64_t limit = Sink::LIMIT,
                       Clock clock = &std::chrono::system_clock::now, int stderr_fd = STDERR_FILENO)
        : filter_(std::move(filter)), sink_(limit), clock_(clock), stderr_fd_(stderr_fd) {}

    orlith_core::Result<std::filesystem::path> attach_dir(const std::filesystem::path& folder);
    void no_file();

    bool enabled(orlith_core::log::Level level, std::string_view target) const override;
    void log(const orlith_core::log::Record& record) override;
    void flush() override {}

    const Filter& filter() const { return filter_; }

private:
    const Filter filter_;
    std::mutex mutex_;
    Sink sink_;
    Clock clock_;
    int stderr_fd_;
};

// The filter's environment variable.
inline constexpr const char* FILTER_VARIABLE = "ORLITH_LOG";

// Makes a logger filtered by FILTER_VARIABLE the process's logger and raises the
// facade's maximum level to the filter's. None when a logger was installed before.
AppLogger* install();

}  // namespace orlith::logging
