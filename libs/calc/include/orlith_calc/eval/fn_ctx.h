#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "orlith_calc/eval/ev.h"
#include "orlith_formula/ast.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/lookup_index.h"

namespace orlith_calc::eval {

class Evaluator;

// What a registered function may ask of the formula that calls it; lives for one call.
class FnCtx final : public orlith_functions::Ctx, public orlith_functions::LookupIndex {
public:
    explicit FnCtx(Evaluator& evaluator) noexcept : evaluator(evaluator) {}

    // The criteria range of a database function.
    std::optional<Area> criteria;
    // The call's argument trees: a plain reference among them names the area an
    // argument was read from, which the host's indexes are kept by.
    std::span<const orlith_formula::ast::Expr> arg_trees;
    // An argument read from an area no tree names (XLOOKUP's reference form hands
    // XMATCH its lookup area).
    std::optional<std::pair<std::size_t, Area>> arg_area;
    Evaluator& evaluator;

    orlith_core::date::DateSystem date_system() override;
    double now_serial() override;
    double random() override;
    std::optional<bool> computed_criterion(std::size_t row, std::size_t col, const Array& database,
                                           std::size_t record) override;
    orlith_functions::LookupIndex* lookup_index() override;
    bool stop_requested() override;
    const orlith_functions::LineIndex* line_index(std::size_t arg, const Array& array, bool across,
                                                  std::size_t fixed) override;
    const orlith_functions::CriteriaIndex* criteria_index(std::size_t arg, const Array& range) override;

private:
    // The area argument `arg` was read from as `array`, as area_value read it.
    std::optional<Area> area_of(std::size_t arg, const Array& array);
};

}  // namespace orlith_calc::eval
