/*
 * Fills a sheet with a monthly budget by sending the session one command after another: the typed
 * table, the formulas beside and below it, then styles, number formats, a chart and frozen panes.
 * Addresses are written out by hand, so the ten categories fix rows 5 to 14 for data and row 15
 * for totals; adding a category means changing the ranges throughout. Results are gathered with
 * &=, so a failed command does not stop the later ones but makes the function return false.
 */
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/sample.h"
#include "orlith_engine/session.h"
#include "sample/column_block.h"

namespace orlith_engine::sample {

bool budget(Session& session) {
    using nlohmann::json;
    // Budgets are whole amounts; actuals with cents are floating-point numbers.
    const json values = json::array({
        json::array({"Category", "Budget", "Actual", "Difference", "% Used"}),
        json::array({"Rent", 1850, 1850}),
        json::array({"Groceries", 620, 684.35}),
        json::array({"Utilities", 240, 212.8}),
        json::array({"Transport", 180, 203.5}),
        json::array({"Internet & phone", 95, 95}),
        json::array({"Insurance", 210, 210}),
        json::array({"Dining out", 200, 265.9}),
        json::array({"Entertainment", 120, 88.25}),
        json::array({"Savings", 600, 600}),
        json::array({"Art supplies", 150, 172.4}),
    });
    bool ok = run(session, "range.setValues",
                  {{"range", "B2"}, {"values", column_block({"Monthly Budget — October 2026"})}});
    ok &= run(session, "home.cellStyle", {{"range", "B2"}, {"name", "Title"}});
    ok &= run(session, "range.setValues", {{"range", "B4"}, {"values", values}});
    // The header is in row 4, so the ten categories take rows 5 to 14. Groceries in row 6 gets 620
    // - 684.35 = -64.35, negative when overspent, and 684.35 / 620, about 1.10.
    for (int row = 5; row <= 14; ++row) {
        ok &= run(session, "cell.set", {{"cell", fmt::format("E{}", row)}, {"input", fmt::format("=C{0}-D{0}", row)}});
        ok &= run(session, "cell.set", {{"cell", fmt::format("F{}", row)}, {"input", fmt::format("=D{0}/C{0}", row)}});
    }
    ok &= run(session, "range.setValues", {{"range", "B15"}, {"values", column_block({"Total"})}});
    for (const char* col : {"C", "D", "E"})
        ok &= run(session, "cell.set", {{"cell", fmt::format("{}15", col)}, {"input", fmt::format("=SUM({0}5:{0}14)", col)}});
    // The ratio of the two totals, 4382.2 / 4265 or about 1.03, not a sum of the ratios above it.
    ok &= run(session, "cell.set", {{"cell", "F15"}, {"input", "=D15/C15"}});
    ok &= run(session, "home.cellStyle", {{"range", "B4:F4"}, {"name", "Heading 3"}});
    ok &= run(session, "home.cellStyle", {{"range", "B15:F15"}, {"name", "Total"}});
    // The named format, not a format code.
    ok &= run(session, "home.numberFormat", {{"range", "C5:E15"}, {"format", "Accounting"}});
    ok &= run(session, "home.numberFormat", {{"range", "F5:F15"}, {"code", "0%"}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "E5:E14"},
               {"rule", {{"type", "cellIs"}, {"operator", "less"}, {"value", 0}, {"preset", "lightRedFillDarkRedText"}}}});
    ok &= run(session, "home.conditionalFormat",
              {{"range", "F5:F14"},
               {"rule", {{"type", "colorScale"}, {"colors", json::array({"#63BE7B", "#FFEB84", "#F8696B"})}}}});
    ok &= run(session, "home.columnWidth", {{"cols", "B:B"}, {"width", 130}});
    ok &= run(session, "home.columnWidth", {{"cols", "C:E"}, {"width", 90}});
    // The insert.chart call below names no range, so the selection comes first. It leaves out the
    // computed columns and the total row, whose bar would dwarf the others.
    ok &= run(session, "selection.set", {{"range", "B4:D14"}});
    ok &= run(session, "insert.chart",
              {{"type", "bar"}, {"title", "Budget vs Actual"}, {"at", "H3"}, {"width", 440}, {"height", 300}});
    ok &= run(session, "view.freezePanes", {{"cell", "A5"}});
    ok &= run(session, "selection.set", {{"cell", "B2"}});
    return ok;
}

}  // namespace orlith_engine::sample
