#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "orlith_calc/recalc/calc.h"
#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/doc_state.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::whatif {

// A value to try in one cell.
struct TrialInput {
    std::size_t sheet = 0;
    orlith_core::addr::CellRef cell;
    orlith_core::value::Value value;
};

// A cell whose value a run reports.
struct TrialOutput {
    std::size_t sheet = 0;
    orlith_core::addr::CellRef cell;
};

// What a tried number is written as: never a negative zero, and #NUM! for one
// that is not finite.
orlith_core::value::Value tried_number(double x);

// A scratch copy of a document on which input values are tried without
// touching the document. Every run starts from the workbook as it was when the
// trial was made; only the recalculation state carries over.
class Trial {
public:
    // Copies the document's recalculation state and workbook as they are now.
    static Trial make(const DocState& doc);

    // Writes the inputs in order as constants that keep their cells' styles
    // (an input on a sheet that does not exist is skipped), recalculates what
    // they affect and gives the outputs' values, Empty on a missing sheet.
    std::vector<orlith_core::value::Value> run(std::span<const TrialInput> inputs,
                                               std::span<const TrialOutput> outputs);

    // Runs give the same values in any order, on copies of the trial as on
    // the trial itself: no formula is volatile.
    bool order_free() const { return calc_.graph.volatile_cells().empty(); }

private:
    // The cells a run last wrote, and what writing them makes dirty when the
    // graph alone tells it (none when it does not).
    struct Written {
        std::vector<orlith_calc::recalc::SheetCell> cells;
        std::optional<std::vector<orlith_calc::CellKey>> dirty;
        // The cells and the dirty ones, sorted: what a run changes and puts back.
        std::vector<orlith_calc::CellKey> restored;
    };

    explicit Trial(const DocState& doc);

    // The record of this run's written cells with what they make dirty.
    Written written(std::optional<std::vector<orlith_calc::CellKey>> dirty) const;

    // Puts the base's values back into the dirty cells of a run on the known
    // cells; false when the run changed more than values (a spill).
    bool restore_dirty();

    orlith_calc::recalc::Calc calc_;
    // Never changed after the trial is made.
    orlith_model::workbook::Workbook base_;
    // The base's record with the sheets of the run being made. Between runs on
    // the known cells with a dirty set, it differs from the base only in those
    // cells, so its bands are written in place rather than copied again.
    orlith_model::workbook::Workbook run_;
    std::vector<orlith_calc::recalc::SheetCell> written_;
    std::optional<Written> known_;
};

}  // namespace orlith_engine::cmd::whatif
