#include "orlith_calc/eval/fn_ctx.h"

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/recalc/lookup_indexes.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/adjust.h"

namespace orlith_calc::eval {

orlith_core::date::DateSystem FnCtx::date_system() { return evaluator.date_system(); }

double FnCtx::now_serial() { return evaluator.host.now_serial(); }

double FnCtx::random() { return evaluator.host.random(); }

bool FnCtx::stop_requested() { return evaluator.host.poll_stop(); }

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
    const auto tree = cell->formula.expr_arc();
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

orlith_functions::LookupIndex* FnCtx::lookup_index() { return evaluator.host.keeps_indexes() ? this : nullptr; }

std::optional<Area> FnCtx::area_of(std::size_t arg, const Array& array) {
    std::optional<Area> area;
    if (arg_area && arg_area->first == arg) {
        area = arg_area->second;
    } else if (arg < arg_trees.size() && arg_trees[arg].is(orlith_formula::ast::Expr::Kind::Ref)) {
        const Ev e = evaluator.reference_areas(arg_trees[arg].as_ref());
        if (const Area* a = e.single_area()) area = *a;
    }
    if (!area) return std::nullopt;
    const Area read = evaluator.clipped(*area);
    if (read.rows() != array.rows || read.cols() != array.cols || array.data.size() != read.cells())
        return std::nullopt;
    return read;
}

const orlith_functions::LineIndex* FnCtx::line_index(std::size_t arg, const Array& array, bool across,
                                                     std::size_t fixed) {
    // The array has the area's shape, so short lines are known before the area is found.
    if ((across ? array.cols : array.rows) < recalc::LookupIndexes::MIN_CELLS) return nullptr;
    const std::optional<Area> area = area_of(arg, array);
    if (!area || fixed >= (across ? area->rows() : area->cols())) return nullptr;
    RangeRef line = area->range;
    if (across) line.start.row = line.end.row = area->range.start.row + static_cast<std::uint32_t>(fixed);
    else line.start.col = line.end.col = area->range.start.col + static_cast<std::uint32_t>(fixed);
    return evaluator.host.line_index(*area, line, array, across, fixed);
}

const orlith_functions::CriteriaIndex* FnCtx::criteria_index(std::size_t arg, const Array& range) {
    if (range.data.size() < recalc::LookupIndexes::MIN_CELLS) return nullptr;
    const std::optional<Area> area = area_of(arg, range);
    if (!area) return nullptr;
    return evaluator.host.criteria_index(*area, range);
}

}  // namespace orlith_calc::eval
