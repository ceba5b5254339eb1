#include "orlith_calc/eval/fn_ctx.h"

#include "orlith_calc/eval/evaluator.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/adjust.h"

namespace orlith_calc::eval {

orlith_core::date::DateSystem FnCtx::date_system() { return evaluator.date_system(); }

double FnCtx::now_serial() { return evaluator.host.now_serial(); }

double FnCtx::random() { return evaluator.host.random(); }

// A criteria cell's formula, written against the first record, tested on `record`
// with each field name bound to that record's value.
std::optional<bool> FnCtx::computed_criterion(std::size_t row, std::size_t col, const Array& database,
                                              std::size_t record) {
    if (!criteria || record == 0) return std::nullopt;
    const RangeRef& range = criteria->range;
    const std::uint64_t r = std::uint64_t{range.start.row} + row;
    const std::uint64_t c = std::uint64_t{range.start.col} + col;
    if (r > range.end.row || c > range.end.col) return std::nullopt;
    const auto* sheet = evaluator.host.workbook().sheet(criteria->sheet);
    if (!sheet) return std::nullopt;
    const auto* cell = sheet->cells.get(static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c));
    if (!cell || !cell->formula) return std::nullopt;
    const auto tree = cell->formula->expr_arc();
    if (!tree) return std::nullopt;
    const Expr shifted =
        orlith_formula::adjust::shift_relative((*tree)->clone(), static_cast<std::int64_t>(record) - 1, 0);

    Evaluator inner(evaluator.host, criteria->sheet, {static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)});
    inner.depth = evaluator.depth;
    for (std::size_t j = 0; j < database.cols; ++j) {
        const Value* header = database.at(0, j);
        if (!header || !header->is_text()) continue;
        const std::string_view field = orlith_core::utf8::trim(header->as_text().view());
        if (field.empty()) continue;
        const Value* v = database.at(record, j);
        inner.bindings.push_back({SharedStr(field), v ? Ev(*v) : Ev(Value())});
    }
    const auto answer = inner.value(shifted).scalar().to_bool();
    return answer ? answer.value() : false;
}

}  // namespace orlith_calc::eval
