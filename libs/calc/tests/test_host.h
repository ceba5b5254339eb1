#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "orlith_calc/eval/host.h"
#include "orlith_core/date.h"
#include "orlith_model/sheet/workbook.h"

namespace test {

using orlith_calc::eval::FunctionRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

// A host over a workbook without a recalculation engine: a formula cell is
// computed each time it is read; its array result reads as the top-left element
// and an empty result as 0. Spills are read as the sheet holds them, never laid out.
class TestHost final : public orlith_calc::eval::Host {
public:
    explicit TestHost(Workbook book) : book(std::move(book)) {}

    Workbook book;
    std::size_t volatile_notes = 0;

    const Workbook& workbook() const override { return book; }
    Value cell_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) override;
    double now_serial() override { return 46000.5; }
    double random() override;
    void note_volatile() override { ++volatile_notes; }
    std::optional<RangeRef> spill_range(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) override;
    std::vector<Value> range_values(std::uint32_t sheet, const RangeRef& range) override;
    std::optional<RangeRef> used_range(std::uint32_t sheet) override;
    bool visit_range(std::uint32_t sheet, const RangeRef& range, FunctionRef<bool(const Value&)> visit) override;

private:
    using Key = std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>;

    Value formula_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                        const orlith_model::cell::FormulaRef& formula);

    // f(row, col, value) for each stored cell of the range, row by row, until f returns false.
    template <typename F>
    void visit_cells(std::uint32_t sheet, const RangeRef& range, F&& f);

    std::vector<Key> computing_;  // formula cells being computed, to stop cycles
    std::uint64_t random_state_ = 0x123456789ABCDEF0;
};

// Sheets "Sheet1" and "Sheet2"; the table "Sales" on Sheet2!A1:C4 (Region, Amount,
// Units: East 100 1, West 250 2, North 75 3); the defined name Rate = 0.1.
Workbook fixture(orlith_core::date::DateSystem system = orlith_core::date::DateSystem::D1900);

// Adds a defined name; `formula` without "=", `scope` a sheet index or none for the workbook.
void define_name(Workbook& book, std::string name, std::string formula, std::optional<std::uint64_t> scope = {});

}  // namespace test
