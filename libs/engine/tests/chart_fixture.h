#pragma once

// Blocks of cells for the chart commands' tests.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing {

// Rows of JSON values from a top-left cell: texts, numbers, booleans; null leaves the cell empty.
inline void put_grid(orlith_model::sheet::Sheet& sheet, std::string_view top_left, const nlohmann::json& rows) {
    using orlith_core::value::Value;
    const auto at = *orlith_core::addr::CellRef::parse(top_left);
    for (std::uint32_t r = 0; r < rows.size(); ++r) {
        for (std::uint32_t c = 0; c < rows[r].size(); ++c) {
            const nlohmann::json& v = rows[r][c];
            if (v.is_string()) sheet.set_value(at.row + r, at.col + c, Value::from(v.get<std::string>()));
            if (v.is_number()) sheet.set_value(at.row + r, at.col + c, Value::number(v.get<double>()));
            if (v.is_boolean()) sheet.set_value(at.row + r, at.col + c, Value::boolean(v.get<bool>()));
        }
    }
}

// A1 empty, B1:D1 North, South, East, A2:A13 Jan to Dec, numbers in B2:D13.
inline void put_sales(orlith_model::sheet::Sheet& sheet) {
    static constexpr const char* MONTHS[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    nlohmann::json rows = nlohmann::json::array({{nullptr, "North", "South", "East"}});
    for (int m = 0; m < 12; ++m) rows.push_back({MONTHS[m], 10 + m, 20 + m, 30 + m});
    put_grid(sheet, "A1", rows);
}

// A series as "name|categories|values", "-" for what it lacks.
inline std::string series_text(const orlith_model::features::Series& s) {
    return s.name.value_or("-") + "|" + s.categories.value_or("-") + "|" + s.values;
}

}  // namespace orlith_engine::testing
