/*
 * Adds subtotal rows under each run of equal texts in one column, and a grand total below them.
 * subtotal_plan reads the sheet into a plan, and subtotal_script turns the plan into a list of
 * nested commands. subtotal first tries to apply the plan in one pass and then records those
 * commands as run; if the pass declines, run_script executes them one by one. The plan must be
 * complete before any change, since its row numbers refer to the sheet as it was.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "cmd/data/subtotal_plan.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

// The defaults serve as the fallback in summary_of. word views a string literal, so it can be
// copied into the plan without owning the text.
struct Summary {
    int number = 9;
    std::string_view word = "Total";
};

// Anything not named, upper case included, sums.
Summary summary_of(const json& params) {
    static constexpr std::pair<std::string_view, Summary> NAMED[] = {
        {"count", {3, "Count"}}, {"average", {1, "Average"}}, {"max", {4, "Max"}},
        {"min", {5, "Min"}},     {"product", {6, "Product"}},
    };
    const auto name = str_param(params, "function");
    for (const auto& [key, summary] : NAMED)
        if (name == key) return summary;
    return {};
}

// A sheet column named by letters or by its offset from `first`; none past the sheet.
std::optional<std::uint32_t> sheet_column(const json* value, std::uint32_t first) {
    if (value == nullptr) return std::nullopt;
    const auto param = column_param(*value);
    if (!param) return std::nullopt;
    const auto col = param->in(first);
    if (!col || *col > MAX_COL) return std::nullopt;
    return col;
}

// Without an array the range's last column is used. An array is taken at its word: unusable
// entries are dropped, and an empty one yields labelled rows with no formulas.
std::vector<std::uint32_t> formula_columns(const json& params, std::uint32_t first, std::uint32_t last) {
    const json* given = param_value(params, "columns");
    if (given == nullptr || !given->is_array()) return {last};
    std::vector<std::uint32_t> out;
    for (const json& item : *given)
        if (const auto col = sheet_column(&item, first)) out.push_back(*col);
    return out;
}

// Errors group by their literal; a value that cannot be turned into text groups as the empty
// string.
std::string key_text(const Value& value) {
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text ? std::move(text).value() : std::string();
}

// The runs of equal texts down column `col`, read before anything changes.
std::vector<SubtotalGroup> runs(const orlith_model::sheet::Sheet& sheet, std::uint32_t col, std::uint32_t first,
                      std::uint32_t last) {
    // Only neighbouring rows join, by exact text: North, North, South, North in rows 1 to 4 gives
    // the groups 1-2, 3 and 4. Unsorted data therefore repeats a label.
    std::vector<SubtotalGroup> out;
    for (std::uint32_t row = first; row <= last; ++row) {
        std::string text = key_text(sheet.value(row, col));
        if (!out.empty() && out.back().label == text)
            out.back().last = row;
        else
            out.push_back(SubtotalGroup{row, row, std::move(text)});
    }
    return out;
}

// Row 4 counted from 0 becomes 5:5. The sum is done in 64 bits so that adding 1 cannot wrap.
std::string rows_text(std::uint32_t zero_based) {
    const std::string n = std::to_string(std::uint64_t{zero_based} + 1);
    return n + ":" + n;
}

using Script = std::vector<std::pair<std::string, json>>;

void add_formulas(Script& script, const std::vector<std::uint32_t>& cols, int number, std::uint32_t at,
                  std::uint32_t from, std::uint32_t to) {
    for (const std::uint32_t col : cols)
        script.emplace_back("cell.set", json{{"cell", CellRef{at, col}.a1()}, {"input", subtotal_input(number, col, from, to)}});
}

// The nested commands, in the order they run; built whole before the first
// runs, since each installs a new workbook.
Script subtotal_script(const SubtotalPlan& plan) {
    Script script;
    const auto& groups = plan.groups;
    // Bottom group first, so an insertion shifts only rows already dealt with and the rows planned
    // for the groups above stay right. For groups 1-2 and 3-4, row 5 is inserted before row 3.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
        const std::uint32_t below = it->last + 1;
        // The insertion must precede the writes, which would otherwise land on the next group's
        // first row or on whatever lies below the range.
        script.emplace_back("home.insertRows", json{{"rows", rows_text(below)}});
        script.emplace_back("cell.set", json{{"cell", CellRef{below, plan.by}.a1()},
                                             {"input", it->label + " " + std::string(plan.word)}});
        add_formulas(script, plan.cols, plan.number, below, it->first, it->last);
        script.emplace_back("home.bold",
                            json{{"range", RangeRef{{below, plan.c1}, {below, plan.c2}}.a1()}, {"on", true}});
        // Covers the group's data rows but not its subtotal row, counted from 1: rows 1 to 2
        // become 2:3.
        script.emplace_back("data.group", json{{"rows", std::to_string(std::uint64_t{it->first} + 1) + ":" +
                                                            std::to_string(std::uint64_t{it->last} + 1)}});
    }
    // Each group has pushed the end down by one row. With the last data row at 4 and 2 groups, the
    // final subtotal lands on row 6 and the grand total on row 7, inserted as 8:8.
    const std::uint64_t grand = std::uint64_t{plan.last} + groups.size() + 1;
    script.emplace_back("home.insertRows", json{{"rows", std::to_string(grand + 1) + ":" + std::to_string(grand + 1)}});
    // Past the sheet's last row that insertion refuses and the script ends there.
    if (grand <= orlith_core::addr::MAX_ROW) {
        const auto row = static_cast<std::uint32_t>(grand);
        script.emplace_back("cell.set",
                            json{{"cell", CellRef{row, plan.by}.a1()}, {"input", "Grand " + std::string(plan.word)}});
        // Spans everything from below the header to the row above, the subtotal rows included:
        // rows 1 to 6 in the example.
        add_formulas(script, plan.cols, plan.number, row, plan.header + 1, row - 1);
    }
    return script;
}

orlith_core::Result<SubtotalPlan, EngineError> subtotal_plan(Session& session, const json& params) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const auto found = data_range(session, params);
    if (!found) return found.error();
    SubtotalPlan plan;
    plan.sheet = *index;
    // Sorted here so the range's corners may come in either order; the upper row is always taken
    // as the header.
    std::tie(plan.header, plan.last) = std::minmax(found->start.row, found->end.row);
    std::tie(plan.c1, plan.c2) = std::minmax(found->start.col, found->end.col);
    // A single row would be all header, leaving runs with nothing to read.
    if (plan.last == plan.header)
        return EngineError(EngineError::Message{"Select a range with a header row and at least one row of data."});
    // A missing or unusable groupBy falls back to the range's first column.
    plan.by = sheet_column(param_value(params, "groupBy"), plan.c1).value_or(plan.c1);
    const Summary summary = summary_of(params);
    plan.number = summary.number;
    plan.word = summary.word;
    plan.cols = formula_columns(params, plan.c1, plan.c2);
    plan.groups = runs(*(*session.doc())->wb->sheet(*index), plan.by, plan.header + 1, plan.last);
    return plan;
}

// Order matters, as later commands rely on rows inserted by earlier ones. The first failure ends
// the run and its error is returned; commands before it have already been executed.
CommandResult run_script(Session& session, Script script, std::size_t groups) {
    for (auto& [id, nested] : script) {
        auto ran = session.execute(id, std::move(nested));
        if (!ran) return ran.error();
    }
    return json{{"groups", groups}};
}

}  // namespace

CommandResult subtotal(Session& session, const json& params) {
    auto plan = subtotal_plan(session, params);
    if (!plan) return plan.error();
    Script script = subtotal_script(*plan);
    // Taken before the pass, which may replace the document's workbook; each recorded command is
    // given this same starting workbook.
    const WorkbookHandle before = session.active_doc()->wb;
    if (!subtotal_in_one_pass(session, *plan)) return run_script(session, std::move(script), plan->groups.size());
    for (auto& [id, nested] : script) record_as_run(session, id, std::move(nested), before);
    return json{{"groups", plan->groups.size()}};
}

// Follows the same plan and script as subtotal but goes straight to executing the commands,
// without trying the single pass.
CommandResult subtotal_by_nested_commands(Session& session, const json& params) {
    auto plan = subtotal_plan(session, params);
    if (!plan) return plan.error();
    return run_script(session, subtotal_script(*plan), plan->groups.size());
}

}  // namespace orlith_engine::cmd::data
