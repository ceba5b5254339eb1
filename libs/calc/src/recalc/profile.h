#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

#include "orlith_core/num.h"
#include "orlith_core/number_text.h"

namespace orlith_calc::recalc {

// Timing lines on standard error while ORLITH_PROFILE is set; asked once per run.
class Profile {
public:
    Profile() : on_(std::getenv("ORLITH_PROFILE") != nullptr) {}

    bool on() const noexcept { return on_; }

    static std::string count(std::size_t n) { return orlith_core::value::number_to_text(static_cast<double>(n)); }
    // Milliseconds with one digit after the point.
    static std::string ms(std::chrono::steady_clock::duration d) {
        const double tenths = std::round(std::chrono::duration<double, std::milli>(d).count() * 10.0);
        const auto whole = orlith_core::num::saturating_cast<std::uint64_t>(tenths);
        return std::to_string(whole / 10) + "." + std::to_string(whole % 10);
    }

    // The pattern with each "{}" replaced by the next field.
    void line(std::string_view pattern, std::initializer_list<std::string> fields) const {
        if (!on_) return;
        std::string out;
        auto next = fields.begin();
        for (std::size_t i = 0; i < pattern.size(); ++i) {
            if (pattern.substr(i, 2) == "{}" && next != fields.end()) {
                out += *next++;
                ++i;
            } else {
                out += pattern[i];
            }
        }
        std::fwrite(out.data(), 1, out.size(), stderr);
    }

private:
    bool on_;
};

}  // namespace orlith_calc::recalc
