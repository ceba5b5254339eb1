#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_calc/eval/ev.h"
#include "orlith_calc/eval/function_ref.h"
#include "orlith_functions/math/accurate_mean.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_functions {
class LineIndex;
class CriteriaIndex;
}  // namespace orlith_functions

namespace orlith_calc::eval {

// Everything an evaluation reads of the document. An implementation computes a
// formula cell before giving its value.
class Host {
public:
    virtual ~Host() = default;

    virtual const orlith_model::workbook::Workbook& workbook() const = 0;
    virtual Value cell_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) = 0;
    // Now as a serial number.
    virtual double now_serial() = 0;
    // The next pseudo-random number in [0, 1).
    virtual double random() = 0;
    virtual void note_volatile() = 0;
    // The range filled by the dynamic-array formula anchored at the cell.
    virtual std::optional<RangeRef> spill_range(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) = 0;
    // The range's values, row by row.
    virtual std::vector<Value> range_values(std::uint32_t sheet, const RangeRef& range) = 0;
    // The range's values as one array value, which a host may share among readers.
    virtual Value range_array(std::uint32_t sheet, const RangeRef& range);
    virtual std::optional<RangeRef> used_range(std::uint32_t sheet) = 0;
    // Offers the range's values to `visit`, which returns false to stop. Blank cells
    // may be left out. False when the host does not visit ranges this way; the
    // caller then reads the values itself.
    virtual bool visit_range(std::uint32_t sheet, const RangeRef& range, FunctionRef<bool(const Value&)> visit) = 0;
    // The numbers of a one-column range added in reading order from 0, taken into
    // the compensated sum of AVERAGE in that order, and counted, and the first
    // error among its values: what a visit of the range finds.
    struct ColumnTotals {
        double sum = 0;
        orlith_functions::math::CompensatedSum compensated;
        std::uint64_t count = 0;
        std::optional<CellError> first_error;
        double magnitude = 0;  // the sum of the numbers' magnitudes
        bool whole = true;     // every number is whole
        // Whole numbers whose magnitudes add up to at most 2^53 add exactly in any
        // order, and their compensated sum loses nothing.
        bool exact() const { return whole && magnitude <= 0x1p53; }
    };
    // The range's totals when the host gives them without a visit (a window one
    // row below the last one asked for); none to visit the range.
    virtual std::optional<ColumnTotals> column_totals(std::uint32_t /*sheet*/, const RangeRef& /*range*/) {
        return std::nullopt;
    }
    // The least (or greatest) number of a one-column range and its first error in
    // reading order: what a visit finds.
    struct ColumnExtreme {
        std::optional<double> best;  // none without a number
        std::optional<CellError> first_error;
    };
    // The range's extreme when the host gives it without reading every cell (a
    // window one row below the last one asked for); none to read the range.
    virtual std::optional<ColumnExtreme> column_extreme(std::uint32_t /*sheet*/, const RangeRef& /*range*/,
                                                        bool /*least*/) {
        return std::nullopt;
    }
    // Calls `f` with the range of every spill that may lay values on the sheet: the
    // stored ones, and in a pass those laid out so far. Outside them a position
    // without a stored cell reads as empty.
    // Whether the host keeps indexes of large lookup and criteria ranges (a pass
    // of a recalculation does; one-off evaluations scan).
    virtual bool keeps_indexes() const { return false; }
    // The index of `line`, row or column `fixed` of `area` (as area_value reads it),
    // whose values are `array`; null when there is none the caller may use.
    virtual const orlith_functions::LineIndex* line_index(const Area& /*area*/, const RangeRef& /*line*/,
                                                          const Array& /*array*/, bool /*across*/,
                                                          std::size_t /*fixed*/) {
        return nullptr;
    }
    // The index of all cells of `area`, whose values are `range`; null when none.
    virtual const orlith_functions::CriteriaIndex* criteria_index(const Area& /*area*/, const Array& /*range*/) {
        return nullptr;
    }
    virtual void for_each_spill(std::uint32_t sheet, FunctionRef<void(const RangeRef&)> f) {
        const auto* s = workbook().sheet(sheet);
        if (!s) return;
        for (const auto& entry : *s->spill_ranges) f(entry.second);
    }

    // Counts work done: formulas evaluated, lambdas applied, elements built and
    // cells read. A host with a limit checks it as the count grows.
    void charge(std::uint64_t units) {
        work_ += units;
        if (work_ >= next_check_) check_limit();
    }
    std::uint64_t work() const noexcept { return work_; }
    // The calculation was stopped: what is still evaluated returns at once, and
    // its result is not kept.
    bool stopped() const noexcept { return stopped_; }
    // stopped(), after looking whether a stop was asked for meanwhile: a long
    // computation asks now and then and gives up when it was.
    bool poll_stop() noexcept {
        if (stop_request_ && stop_request_->load(std::memory_order_relaxed)) stopped_ = true;
        return stopped_;
    }

protected:
    // Called once the work reaches next_check_; may set stopped_.
    virtual void check_limit() { next_check_ = UINT64_MAX; }

    std::uint64_t work_ = 0;
    std::uint64_t next_check_ = UINT64_MAX;
    bool stopped_ = false;
    // Set from anywhere to stop the evaluation; none for an evaluation nothing stops.
    const std::atomic<bool>* stop_request_ = nullptr;
};

}  // namespace orlith_calc::eval
