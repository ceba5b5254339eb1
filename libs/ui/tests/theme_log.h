#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/log.h"

// The warnings logged since they were last taken, by target.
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

    // The theme's warnings.
    std::vector<std::string> take() { return take("orlith_ui::theme"); }
    std::vector<std::string> take(std::string_view target) {
        std::vector<std::string> taken;
        std::erase_if(lines_, [&](auto& line) {
            if (line.first != target) return false;
            taken.push_back(std::move(line.second));
            return true;
        });
        return taken;
    }

    bool enabled(orlith_core::log::Level, std::string_view) const override { return true; }
    void log(const orlith_core::log::Record& record) override {
        if (record.level == orlith_core::log::Level::Warn) lines_.emplace_back(record.target, record.message);
    }
    void flush() override {}

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};
