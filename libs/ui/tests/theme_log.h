#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/log.h"

// The warnings logged with the theme's target since the last take().
class ThemeLog final : public orlith_core::log::Logger {
public:
    // The process's logger, installed on first use.
    static ThemeLog& installed() {
        static ThemeLog log = [] {
            orlith_core::log::set_max_level(orlith_core::log::Level::Warn);
            return ThemeLog();
        }();
        static const bool once = orlith_core::log::set_logger(log);
        (void)once;
        return log;
    }

    std::vector<std::string> take() { return std::exchange(lines_, {}); }

    bool enabled(orlith_core::log::Level, std::string_view) const override { return true; }
    void log(const orlith_core::log::Record& record) override {
        if (record.level == orlith_core::log::Level::Warn && record.target == "orlith_ui::theme") {
            lines_.emplace_back(record.message);
        }
    }
    void flush() override {}

private:
    std::vector<std::string> lines_;
};
