#include "orlith_engine/cmd/whatif/trial.h"

#include <cmath>
#include <utility>

namespace orlith_engine::cmd::whatif {

using orlith_core::value::Value;
using orlith_model::workbook::CalcMode;

Value tried_number(double x) {
    if (!std::isfinite(x)) return Value::error(orlith_core::value::CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

Trial::Trial(const DocState& doc) : calc_(doc.calc), base_(*doc.wb) {
    // Under manual calculation a change would recompute only the changed cells,
    // so every run would report the document's own values.
    base_.calc.mode = CalcMode::Automatic;
    run_ = base_;
}

Trial Trial::make(const DocState& doc) { return Trial(doc); }

std::vector<Value> Trial::run(std::span<const TrialInput> inputs, std::span<const TrialOutput> outputs) {
    run_.sheets = base_.sheets;
    written_.clear();
    const std::uint64_t first_run = calc_.lookup_indexes().run() + 1;
    for (const TrialInput& input : inputs) {
        auto* sheet = run_.sheet_mut(input.sheet);
        if (!sheet) continue;
        sheet->set_value(input.cell.row, input.cell.col, input.value);
        written_.emplace_back(input.sheet, input.cell);
    }
    calc_.cells_changed(run_, written_);
    std::vector<Value> values;
    values.reserve(outputs.size());
    for (const TrialOutput& output : outputs) {
        const auto* sheet = run_.sheet(output.sheet);
        values.push_back(sheet ? sheet->value(output.cell.row, output.cell.col) : Value());
    }
    // The run dropped the graph entries of formulas it wrote over, and lookup
    // indexes may hold its values: the next run must see the base again.
    if (!written_.empty()) calc_.refresh(base_, written_);
    calc_.forget_lookup_indexes_since(first_run);
    return values;
}

}  // namespace orlith_engine::cmd::whatif
