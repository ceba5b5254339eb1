/*
 * Builds the table description and a matching workbook for the table tests. sales_table makes only
 * the description, while sales_book writes the cells under it and attaches the table to Sheet1.
 */
#pragma once

// A workbook with the table Sales over A1:C10 of Sheet1 (Region, Item,
// Amount; Amount is the row number) and an empty Sheet2.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_model/features/table.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace orlith_engine::testing {

// Gives three columns whatever the width of a1, so a test that wants fewer has to resize columns
// itself.
inline orlith_model::features::Table sales_table(std::string_view a1 = "A1:C10") {
    orlith_model::features::Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = range(a1);
    table.header_row = true;
    for (const char* name : {"Region", "Item", "Amount"}) {
        orlith_model::features::TableColumn column;
        column.name = name;
        table.columns.push_back(std::move(column));
    }
    table.style = "TableStyleMedium2";
    table.banded_rows = true;
    table.filter_button = true;
    return table;
}

inline orlith_model::workbook::Workbook sales_book() {
    auto book = book_of({"Sheet1", "Sheet2"});
    auto& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("Region"));
    sheet.set_value(0, 1, Value::from("Item"));
    sheet.set_value(0, 2, Value::from("Amount"));
    // Indexes 1 to 9 are sheet rows 2 to 10, so the amounts run from 2 to 10 and add up to 54, the
    // sum the tests expect.
    for (std::uint32_t row = 1; row < 10; ++row) {
        sheet.set_value(row, 0, Value::from(row % 2 ? "North" : "South"));
        sheet.set_value(row, 1, Value::from("i" + std::to_string(row)));
        sheet.set_value(row, 2, Value::number(row + 1));
    }
    sheet.tables.push_back(sales_table());
    return book;
}

}  // namespace orlith_engine::testing
