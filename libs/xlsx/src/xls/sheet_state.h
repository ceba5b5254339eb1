#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "column_runs.h"
#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/formula_share.h"
#include "orlith_xlsx/read_report.h"
#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/formula/decode.h"
#include "orlith_xlsx/xls/globals.h"
#include "orlith_xlsx/xls/parsed.h"
#include "orlith_xlsx/xls/worksheet.h"

namespace orlith_xlsx::xls {

// What one worksheet import holds until its substream ends. Cells stream into the
// builder; the FORMULA cell whose text result is still to come waits in `held`, and
// shared and array formulas are attached once every cell is in.
class SheetState {
public:
    using StyleId = orlith_model::style::StyleId;
    using Value = orlith_core::value::Value;

    SheetState(std::string name, const Globals& globals, std::span<const StyleId> styles, Budget& budget)
        : sheet(orlith_model::sheet::Sheet::make(std::move(name))), globals(globals), styles(styles), budget(budget) {}

    // A plain cell; none when its column is past the grid. `was_cut` tells of a text cut to
    // the cell limit before; without it the text is cut here.
    std::optional<orlith_core::addr::CellRef> put(std::uint32_t row, std::uint32_t col, std::uint16_t xf, Value value,
                                                  std::optional<bool> was_cut = std::nullopt);
    // Decodes and attaches a formula to the cell in the finished store.
    void attach(std::uint32_t row, std::uint32_t col, const Parsed& block, formula::Context context,
                std::optional<orlith_core::addr::RangeRef> array);
    // The formula of a block at a cell, or none (its reason noted) when it can't be kept.
    orlith_model::cell::FormulaRef formula_at(std::uint32_t row, std::uint32_t col, const Parsed& block,
                                              formula::Context context,
                                              std::optional<orlith_core::addr::RangeRef> array);
    StyleId style_of(std::uint16_t xf) const noexcept { return xf < styles.size() ? styles[xf] : 0; }
    void note(std::string reason);

    // Moves the held cell into the builder: its text result can no longer come.
    void settle();
    // Finishes the store and the columns, resolves the shared and array formulas and reports.
    void finish(ReadReport& report);

    static std::uint64_t key(std::uint32_t row, std::uint32_t col) noexcept { return std::uint64_t{row} << 32 | col; }

    struct Held {
        std::uint32_t row = 0;
        std::uint32_t col = 0;
        orlith_model::cell::Cell cell;
    };

    orlith_model::sheet::Sheet sheet;
    orlith_model::store::CellStore::Builder cells;
    ColumnRuns cols;
    orlith_model::workbook::CalcSettings calc;
    const Globals& globals;
    std::span<const StyleId> styles;
    Budget& budget;
    std::uint64_t outside = 0;
    std::vector<std::string> notes;
    std::optional<Held> held;
    std::optional<orlith_core::addr::CellRef> last_formula;
    std::vector<Pending> references;
    std::unordered_map<std::uint64_t, Parsed> shared;
    orlith_model::cell::FormulaShare formulas;  // equal texts, decoded cell by cell
    std::unordered_map<std::uint64_t, std::pair<orlith_core::addr::RangeRef, Parsed>> arrays;
    unsigned depth = 1;
};

}  // namespace orlith_xlsx::xls
