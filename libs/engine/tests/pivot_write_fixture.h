#pragma once

// The worked report: Region and City with Sales in Sheet1!A1:C5, a pivot table
// anchored at Sheet2!A3 with Region on the rows and Sum of Sales as its value.

#include <cstdint>
#include <string>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_engine/pivot/write.h"
#include "orlith_model/doc/workbook.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing {

struct PivotBook {
    orlith_model::workbook::Workbook wb = orlith_model::workbook::Workbook::make();

    PivotBook() {
        using orlith_core::value::Value;
        wb.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
        const char* rows[][3] = {{"Region", "City", "Sales"}, {"East", "Boston", nullptr}, {"West", "Denver", nullptr},
                                 {"East", "Albany", nullptr}, {"West", "Denver", nullptr}};
        const double sales[] = {10, 20, 5, 7};
        auto& data = *wb.sheet_mut(0);
        for (std::uint32_t r = 0; r < 5; ++r) {
            data.set_value(r, 0, Value::from(rows[r][0]));
            data.set_value(r, 1, Value::from(rows[r][1]));
            data.set_value(r, 2, r == 0 ? Value::from(rows[r][2]) : Value::number(sales[r - 1]));
        }
        orlith_model::features::PivotTable pivot;
        pivot.source = "Sheet1!$A$1:$C$5";
        pivot.anchor = cell("A3");
        pivot.rows.push_back(field("Region"));
        orlith_model::features::PivotValue sum;
        sum.source_col = "Sales";
        sum.name = "Sum of Sales";
        pivot.values.push_back(sum);
        wb.sheet_mut(1)->pivots.push_back(pivot);
    }

    static orlith_core::addr::CellRef cell(const char* a1) { return *orlith_core::addr::CellRef::parse(a1); }
    static orlith_core::addr::RangeRef range(const char* a1) { return *orlith_core::addr::RangeRef::parse(a1); }
    static orlith_model::features::PivotField field(const char* col) {
        orlith_model::features::PivotField f;
        f.source_col = col;
        return f;
    }

    orlith_model::sheet::Sheet& report_sheet() { return *wb.sheet_mut(1); }
    orlith_model::features::PivotTable& def() { return report_sheet().pivots[0]; }

    orlith_core::Result<orlith_core::addr::RangeRef> refresh(bool replace = false) {
        return orlith_engine::pivot::refresh(wb, 1, 0, replace);
    }
    // The shown text of a cell of the report's sheet, "" for none.
    std::string text(const char* a1) const {
        const auto at = cell(a1);
        return wb.sheet(1)->value(at.row, at.col).display();
    }
    const orlith_model::style::Style& style(const char* a1) const {
        const auto at = cell(a1);
        return wb.styles.get(wb.sheet(1)->style_id(at.row, at.col));
    }
    // The whole document as text, to tell whether anything changed.
    std::string document() const {
        std::string out;
        (void)orlith_model::doc::write(wb, out);
        return out;
    }
};

}  // namespace orlith_engine::testing
