#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"

namespace orlith_engine {
namespace {

// How long a calculation a command waits for runs between two looks for the user's stop.
constexpr std::chrono::milliseconds FINISH_LOOK_FOR_STOP{100};

}  // namespace

bool Session::finish_calculation(DocState& doc, std::optional<std::chrono::milliseconds> limit) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    while (doc.calculating()) {
        if (stop_asked && stop_asked()) {
            // Stopped as Escape or Stop Calculation would: the cells left stay marked.
            (void)execute("formulas.stopCalculation", nlohmann::json::object());
            return false;
        }
        std::optional<std::chrono::milliseconds> slice;
        if (stop_asked) slice = FINISH_LOOK_FOR_STOP;
        if (limit) {
            const auto rest = *limit - std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
            if (rest <= std::chrono::milliseconds::zero()) return false;
            slice = std::min(slice.value_or(rest), rest);
        }
        DocState* const calculated[] = {&doc};
        calculate(calculated, [&] { doc.resume_calculation(slice); });
        // Escape while the window held the slice.
        if (doc.calc.held()) return false;
    }
    return true;
}

}  // namespace orlith_engine
