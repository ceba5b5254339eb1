/*
 * Turns each accepted record into one line, written to standard error first and then given to the
 * sink under the mutex. Only the sink needs that lock: the filter is const, so enabled() reads it
 * without one.
 */
#include "logging/app_logger.h"

#include <cstdlib>
#include <memory>

#include "logging/line.h"
#include "orlith_core/fd_write.h"
#include "orlith_core/thread.h"

namespace orlith::logging {

namespace log = orlith_core::log;

// The lock is held while pending lines are replayed, so records from other threads reach the file
// after them.
orlith_core::Result<std::filesystem::path> AppLogger::attach_dir(const std::filesystem::path& folder) {
    std::lock_guard lock(mutex_);
    return sink_.attach_dir(folder);
}

void AppLogger::no_file() {
    std::lock_guard lock(mutex_);
    sink_.no_file();
}

bool AppLogger::enabled(log::Level level, std::string_view target) const {
    return level != log::Level::Off && level <= filter_.level_for(target);
}

void AppLogger::log(const log::Record& record) {
    if (!enabled(record.level, record.target)) return;
    const std::string line =
        format_line(clock_(), record.level, orlith_core::thread::current_name(), record.target, record.message);
    orlith_core::fd::write_all(stderr_fd_, line);
    std::lock_guard lock(mutex_);
    sink_.take(line);
}

AppLogger* install() {
    auto logger = std::make_unique<AppLogger>(Filter::from_environment(std::getenv(FILTER_VARIABLE)));
    // A refused logger is destroyed on return, before the maximum level is touched.
    if (!log::set_logger(*logger)) return nullptr;
    log::set_max_level(logger->filter().max_level());
    return logger.release();  // lives until exit
}

}  // namespace orlith::logging
