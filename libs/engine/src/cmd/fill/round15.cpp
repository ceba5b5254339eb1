#include "round15.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace orlith_engine::fill {
namespace {

// 14 − e over every finite non-zero double.
constexpr int MIN_POWER = -294;
constexpr int MAX_POWER = 338;

// Correctly rounded powers of ten, read from their decimal texts; infinity
// past the double range. Squaring would round more than once above 1e22.
const std::array<double, MAX_POWER - MIN_POWER + 1>& powers_of_ten() {
    static const auto table = [] {
        std::array<double, MAX_POWER - MIN_POWER + 1> out{};
        for (int n = MIN_POWER; n <= MAX_POWER; ++n) {
            const std::string text = "1e" + std::to_string(n);
            double p = std::numeric_limits<double>::infinity();
            const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), p);
            if (ec != std::errc()) p = std::numeric_limits<double>::infinity();
            out[static_cast<std::size_t>(n - MIN_POWER)] = p;
        }
        return out;
    }();
    return table;
}

double round15(double x) {
    if (x == 0 || !std::isfinite(x)) return x;
    const int n = 14 - static_cast<int>(std::floor(std::log10(std::fabs(x))));
    if (n < MIN_POWER || n > MAX_POWER) return x;
    const double p = powers_of_ten()[static_cast<std::size_t>(n - MIN_POWER)];
    if (p == 0 || std::isinf(p)) return x;
    return std::round(x * p) / p;
}

}  // namespace

orlith_core::value::Value rounded_number(double x) {
    if (!std::isfinite(x)) return orlith_core::value::Value::error(orlith_core::value::CellError::Num);
    const double r = round15(x);
    return orlith_core::value::Value::number(r == 0 ? 0.0 : r);
}

}  // namespace orlith_engine::fill
