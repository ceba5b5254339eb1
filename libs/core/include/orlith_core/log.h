#pragma once

// The logging facade every library writes to. One logger is installed per
// process; until then, and for levels above the maximum, nothing is formatted.
//
//   log::emit(log::Level::Info, "orlith", [&] { return "opened " + path; });

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orlith_core::log {

// Ordered from nothing to everything: a record passes when its level is at or
// below the level a target allows.
enum class Level : std::uint8_t { Off, Error, Warn, Info, Debug, Trace };

struct Record {
    Level level;
    std::string_view target;  // the module path of the code that logged: "orlith::print"
    std::string_view message;
};

class Logger {
public:
    virtual ~Logger() = default;
    virtual bool enabled(Level level, std::string_view target) const = 0;
    virtual void log(const Record& record) = 0;
    virtual void flush() = 0;
};

// Makes `logger` the process's logger, which must then live until exit. False,
// and nothing changed, when a logger was installed before.
bool set_logger(Logger& logger) noexcept;
Logger* logger() noexcept;

namespace detail {
inline std::atomic<Level> max_level{Level::Off};
}

// Records above the maximum level are refused before the logger is asked.
inline void set_max_level(Level level) noexcept { detail::max_level.store(level, std::memory_order_relaxed); }
inline Level max_level() noexcept { return detail::max_level.load(std::memory_order_relaxed); }

inline bool enabled(Level level, std::string_view target) {
    if (level == Level::Off || level > max_level()) return false;
    const Logger* installed = logger();
    return installed != nullptr && installed->enabled(level, target);
}

// Hands an already formatted message to the logger, if it takes it.
void write(Level level, std::string_view target, std::string_view message);

// Builds the message only when the record would be taken.
template <typename MakeMessage>
void emit(Level level, std::string_view target, MakeMessage&& make_message) {
    if (enabled(level, target)) write(level, target, std::forward<MakeMessage>(make_message)());
}

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE"; "OFF" for Off.
std::string_view level_name(Level level) noexcept;

}  // namespace orlith_core::log
