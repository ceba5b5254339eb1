#include "orlith_engine/cmd/whatif/trial.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

namespace orlith_engine::cmd::whatif {

using orlith_core::value::Value;
using orlith_model::workbook::CalcMode;

Value tried_number(double x) {
    if (!std::isfinite(x)) return Value::error(orlith_core::value::CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

namespace {

// The cell holds the number as a constant, bit for bit, so writing it again
// would change nothing.
bool holds_number(const orlith_model::sheet::Sheet& sheet, const TrialInput& input) {
    if (!input.value.is_number()) return false;
    const auto* cell = sheet.cells.get(input.cell.row, input.cell.col);
    return cell && !cell->formula && cell->value.is_number() &&
           std::bit_cast<std::uint64_t>(cell->value.as_number()) == std::bit_cast<std::uint64_t>(input.value.as_number());
}

}  // namespace

Trial::Trial(const DocState& doc) : calc_(doc.calc), base_(*doc.wb) {
    // Under manual calculation a change would recompute only the changed cells,
    // so every run would report the document's own values.
    base_.calc.mode = CalcMode::Automatic;
    run_ = base_;
    calc_.keep_area_reads();
}

Trial Trial::make(const DocState& doc) { return Trial(doc); }

std::vector<Value> Trial::run(std::span<const TrialInput> inputs, std::span<const TrialOutput> outputs) {
    written_.clear();
    for (const TrialInput& input : inputs)
        if (base_.sheet(input.sheet)) written_.emplace_back(input.sheet, input.cell);
    // An empty value may leave a cell without content, which can unblock a spill.
    const bool all_valued =
        std::none_of(inputs.begin(), inputs.end(), [](const TrialInput& input) { return input.value.is_empty(); });
    bool known = all_valued && known_ && known_->dirty && known_->cells == written_;
    if (!known) run_.sheets = base_.sheets;

    const std::uint64_t first_run = calc_.lookup_indexes().run() + 1;
    // A run on the known cells finds the last run's inputs in them; points that
    // differ in one coordinate rewrite one cell.
    for (const TrialInput& input : inputs)
        if (auto* sheet = run_.sheet_mut(input.sheet); sheet && !(known && holds_number(*sheet, input)))
            sheet->set_value(input.cell.row, input.cell.col, input.value);
    if (!known && all_valued) {
        if (!known_ || known_->cells != written_) known_ = written(calc_.constants_closure(run_, written_));
        known = known_->dirty.has_value();
    }
    if (known) {
        calc_.constants_changed(run_, written_, *known_->dirty);
    } else {
        calc_.cells_changed(run_, written_);
    }
    std::vector<Value> values;
    values.reserve(outputs.size());
    for (const TrialOutput& output : outputs) {
        const auto* sheet = run_.sheet(output.sheet);
        values.push_back(sheet ? sheet->value(output.cell.row, output.cell.col) : Value());
    }
    const bool restored = known && restore_dirty();
    if (known && !restored) {
        known_->dirty.reset();
        run_.sheets = base_.sheets;
    } else if (!known && !written_.empty()) {
        // The run dropped the graph entries of formulas it wrote over: the next
        // run must see the base again.
        calc_.refresh(base_, written_);
    }
    // Lookup indexes and kept reads may hold the run's values. Put back by hand,
    // only the cells the run changed differ from the base.
    if (restored) calc_.values_restored(known_->restored);
    else calc_.forget_lookup_indexes_since(first_run);
    return values;
}

Trial::Written Trial::written(std::optional<std::vector<orlith_calc::CellKey>> dirty) const {
    Written out{written_, std::move(dirty), {}};
    if (out.dirty) {
        out.restored = *out.dirty;
        for (const auto& [sheet, cell] : written_) out.restored.push_back(orlith_calc::CellKey{sheet, cell});
        std::sort(out.restored.begin(), out.restored.end());
    }
    return out;
}

bool Trial::restore_dirty() {
    for (std::size_t s = 0; s < base_.sheets.size(); ++s)
        if (!run_.sheets[s]->spill_ranges.ptr_eq(base_.sheets[s]->spill_ranges)) return false;
    for (const orlith_calc::CellKey& key : *known_->dirty) {
        const auto* was = base_.sheets[key.sheet]->cells.get(key.cell.row, key.cell.col);
        // The run stored its value here, so the cell's band is the run's own already.
        auto* now = was ? run_.sheet_mut(key.sheet)->cells.get_mut(key.cell.row, key.cell.col) : nullptr;
        if (!now) return false;
        now->value = was->value;
    }
    return true;
}

}  // namespace orlith_engine::cmd::whatif
