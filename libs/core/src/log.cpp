/*
 * Holds one process-wide logger and passes on the records that are enabled.
 */
#include "orlith_core/log.h"

namespace orlith_core::log {
namespace {

std::atomic<Logger*> installed{nullptr};

}  // namespace

bool set_logger(Logger& logger) noexcept {
    Logger* none = nullptr;
    // Only the first call succeeds; later ones return false and change nothing. The address is
    // stored, so the logger must outlive all logging.
    return installed.compare_exchange_strong(none, &logger, std::memory_order_acq_rel);
}

Logger* logger() noexcept { return installed.load(std::memory_order_acquire); }

void write(Level level, std::string_view target, std::string_view message) {
    if (!enabled(level, target)) return;
    // The pointer is not checked, so enabled must be false until a logger is installed.
    logger()->log(Record{level, target, message});
}

std::string_view level_name(Level level) noexcept {
    switch (level) {
        case Level::Off: return "OFF";
        case Level::Error: return "ERROR";
        case Level::Warn: return "WARN";
        case Level::Info: return "INFO";
        case Level::Debug: return "DEBUG";
        case Level::Trace: return "TRACE";
    }
    return "OFF";
}

}  // namespace orlith_core::log
