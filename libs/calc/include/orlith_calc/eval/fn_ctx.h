#pragma once

#include <optional>

#include "orlith_calc/eval/ev.h"
#include "orlith_functions/ctx.h"

namespace orlith_calc::eval {

class Evaluator;

// What a registered function may ask of the formula that calls it; lives for one call.
class FnCtx final : public orlith_functions::Ctx {
public:
    explicit FnCtx(Evaluator& evaluator) noexcept : evaluator(evaluator) {}

    // The criteria range of a database function.
    std::optional<Area> criteria;
    Evaluator& evaluator;

    orlith_core::date::DateSystem date_system() override;
    double now_serial() override;
    double random() override;
    std::optional<bool> computed_criterion(std::size_t row, std::size_t col, const Array& database,
                                           std::size_t record) override;
};

}  // namespace orlith_calc::eval
