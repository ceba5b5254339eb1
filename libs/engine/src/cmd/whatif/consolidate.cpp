/*
 * Merges several source ranges into one table at the destination, combining the values that meet
 * at the same result row and column. Lines are matched by label or by position, separately for
 * rows and columns. All sources are first read into shared row keys, column keys and one Agg per
 * pair that holds a value; only then does a single edit_txn write the table. A destination that
 * overlaps a source therefore can't feed results back into the input, and a failed check leaves
 * the sheet untouched.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::sheet::COL_COUNT;
using orlith_model::sheet::ROW_COUNT;
using orlith_model::workbook::Workbook;

constexpr std::string_view CONSOLIDATE_ID = "data.consolidate";
// The error text in source_texts spells this number out, so change both together.
constexpr std::size_t MAX_SOURCES = 255;
// Limits the summed areas of the sources, with label lines included and overlapping cells counted
// once per source.
constexpr std::uint64_t MAX_SOURCE_CELLS = 5'000'000;

// A new function needs a name in function_named and a case in Agg::result.
enum class Fn : std::uint8_t { Sum, Count, CountNums, Average, Max, Min, Product };

// Names match by exact case: only `countNums` has a second, lowercase spelling, and `SUM` is
// unknown.
std::optional<Fn> function_named(std::string_view name) {
    static constexpr std::pair<std::string_view, Fn> NAMES[] = {
        {"sum", Fn::Sum},         {"count", Fn::Count}, {"countNums", Fn::CountNums}, {"countnums", Fn::CountNums},
        {"average", Fn::Average}, {"max", Fn::Max},     {"min", Fn::Min},             {"product", Fn::Product},
    };
    for (const auto& [text, fn] : NAMES)
        if (text == name) return fn;
    return std::nullopt;
}

// What meets at one result cell.
struct Agg {
    // Counts every non-empty value, while `numbers` counts numeric ones only. The four fields
    // after them mean something only once `numbers` is above 0.
    std::uint64_t values = 0;
    std::uint64_t numbers = 0;
    double sum = 0;
    double product = 0;
    double min = 0;
    double max = 0;

    // Adding 4, "x" and 6 leaves values 3, numbers 2 and sum 10, so Count gives 3, CountNums 2 and
    // Average 5.
    void add(const Value& value) {
        if (value.is_empty()) return;
        ++values;
        if (!value.is_number()) return;
        const double x = value.as_number();
        // The first number seeds all four fields. Starting from their zeros would hold the product
        // at 0 and give 5 and 7 a minimum of 0.
        if (numbers++ == 0) {
            sum = product = min = max = x;
            return;
        }
        sum += x;
        product *= x;
        min = std::min(min, x);
        max = std::max(max, x);
    }

    Value result(Fn fn) const {
        // With text but no numbers the switch below still answers: Count gives the number of
        // values, Average a division error, and Sum, Max, Min and Product give 0.
        if (values == 0) return Value();
        const auto count = [](std::uint64_t n) { return Value::number(static_cast<double>(n)); };
        switch (fn) {
            case Fn::Count: return count(values);
            case Fn::CountNums: return count(numbers);
            case Fn::Average:
                if (numbers == 0) return Value::error(CellError::Div0);
                return written(sum / static_cast<double>(numbers));
            case Fn::Sum: return written(numbers ? sum : 0);
            case Fn::Max: return written(numbers ? max : 0);
            case Fn::Min: return written(numbers ? min : 0);
            case Fn::Product: return written(numbers ? product : 0);
        }
        return Value();
    }

    // An overflow to infinity becomes an error value, and negative zero, which also equals 0, is
    // stored as plain 0.
    static Value written(double x) {
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        return Value::number(x == 0 ? 0.0 : x);
    }
};

// A result row or column: a lowercased label, or an offset from the first data row or column.
using Key = std::variant<std::string, std::uint32_t>;

// Numbers result lines in the order their keys are first seen. An index is also the line's
// distance from the first data row or column of the table, which the writing step relies on.
struct Keys {
    std::vector<std::string> shown;  // the first label text seen for each key; empty for offsets
    std::unordered_map<Key, std::uint32_t> index;

    std::uint32_t find_or_add(Key key, std::string_view text) {
        // `shown` and `index` grow together, so the current size is the next free number. For a
        // known key the text is dropped, so the first source's spelling stays.
        const auto [at, added] = index.try_emplace(std::move(key), static_cast<std::uint32_t>(shown.size()));
        if (added) shown.emplace_back(text);
        return at->second;
    }
};

// Can't clash with a real index: each key comes from at least one source cell, and those are
// capped at MAX_SOURCE_CELLS.
constexpr std::uint32_t LEFT_OUT = UINT32_MAX;

// The key index of each data line of a source; LEFT_OUT for a line with an empty label.
std::vector<std::uint32_t> line_keys(const Workbook& wb, const orlith_model::sheet::Sheet& sheet, Keys& keys,
                                     bool labelled, bool across, std::uint32_t label_line, std::uint32_t first,
                                     std::uint32_t last) {
    // Entry i belongs to line first + i. Lines without a label keep a slot, as the caller turns i
    // back into a sheet position.
    std::vector<std::uint32_t> out;
    for (std::uint32_t line = first; line <= last; ++line) {
        if (!labelled) {
            // The offset counts from this source's own first data line, so B2:B4 and F10:F12 both
            // use rows 0, 1 and 2 and are combined by position.
            out.push_back(keys.find_or_add(Key(line - first), {}));
            continue;
        }
        // Labels are compared by displayed text. `label_line` is a row when `across` is set and a
        // column otherwise.
        const std::string text = across ? display::cell_text(wb, sheet, label_line, line)
                                        : display::cell_text(wb, sheet, line, label_line);
        const std::string_view label = orlith_core::utf8::trim(text);
        // `North` and ` north ` share one key, within a source as well as between sources, so
        // their values are combined.
        out.push_back(label.empty() ? LEFT_OUT : keys.find_or_add(Key(orlith_core::case_map::lower(label)), label));
    }
    return out;
}

// The returned views point into `params`, which has to outlive them. Array items that aren't
// strings are skipped.
orlith_core::Result<std::vector<std::string_view>, EngineError> source_texts(const json& params) {
    std::vector<std::string_view> texts;
    const auto found = params.is_object() ? params.find("sources") : params.end();
    if (params.is_object() && found != params.end()) {
        if (found->is_array()) {
            for (const json& item : *found)
                if (item.is_string()) texts.push_back(item.get_ref<const std::string&>());
        } else if (found->is_string()) {
            std::string_view rest = found->get_ref<const std::string&>();
            for (std::size_t cut; (cut = rest.find(';')) != std::string_view::npos; rest.remove_prefix(cut + 1))
                texts.push_back(rest.substr(0, cut));
            // What follows the last `;` is added too. Empty pieces are kept, and parse_range
            // decides about them.
            texts.push_back(rest);
        }
    }
    if (texts.empty()) return bad(CONSOLIDATE_ID, "give at least one source range in `sources`");
    if (texts.size() > MAX_SOURCES) return bad(CONSOLIDATE_ID, "too many sources (255 max)");
    return texts;
}

}  // namespace

CommandResult consolidate(Session& session, const json& params) {
    Fn fn = Fn::Sum;
    if (const auto name = str_param(params, "function")) {
        const auto found = function_named(*name);
        if (!found) return bad(CONSOLIDATE_ID, "unknown function `" + std::string(*name) + "`");
        fn = *found;
    }
    const bool top = bool_param(params, "topRow") == true;
    const bool left = bool_param(params, "leftColumn") == true;
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    const auto sources = source_texts(params);
    if (!sources) return sources.error();
    // Defaults to the active cell. Only the start corner of a given range is used, so its size
    // doesn't limit the table.
    SheetRange destination{wb.active_sheet, RangeRef{doc.value()->sel.active, doc.value()->sel.active}};
    if (const auto text = str_param(params, "destination")) {
        auto parsed = parse_range(wb, *text, CONSOLIDATE_ID);
        if (!parsed) return parsed.error();
        destination = *parsed;
    }

    Keys rows;
    Keys cols;
    std::unordered_map<std::uint64_t, Agg> aggs;
    std::uint64_t total = 0;
    // The order of the sources sets the order of result lines, since keys are numbered as they are
    // first met.
    for (const std::string_view text : *sources) {
        const auto source = parse_range(wb, text, CONSOLIDATE_ID);
        if (!source) return source.error();
        const RangeRef& r = source->range;
        total += std::uint64_t{r.end.row - r.start.row + 1} * (r.end.col - r.start.col + 1);
        if (total > MAX_SOURCE_CELLS) return bad(CONSOLIDATE_ID, "the sources are too large");
        const auto* sheet = wb.sheet(source->sheet);
        const std::uint32_t first_row = r.start.row + (top ? 1 : 0);
        const std::uint32_t first_col = r.start.col + (left ? 1 : 0);
        // A source with nothing beyond its label lines is skipped before line_keys runs, so its
        // labels don't reach the result.
        if (!sheet || first_row > r.end.row || first_col > r.end.col) continue;
        // Keys are registered before values are read, so a label whose cells are all empty still
        // gets a line in the table.
        const auto col_keys = line_keys(wb, *sheet, cols, top, true, r.start.row, first_col, r.end.col);
        const auto row_keys = line_keys(wb, *sheet, rows, left, false, r.start.col, first_row, r.end.row);
        for (std::uint32_t i = 0; i < row_keys.size(); ++i) {
            if (row_keys[i] == LEFT_OUT) continue;
            for (std::uint32_t j = 0; j < col_keys.size(); ++j) {
                if (col_keys[j] == LEFT_OUT) continue;
                const Value value = sheet->value(first_row + i, first_col + j);
                // The row index fills the upper 32 bits and the column index the lower ones. Empty
                // cells make no entry, so a pair absent from `aggs` means nothing met there; the
                // clearing step below depends on it.
                if (!value.is_empty()) aggs[std::uint64_t{row_keys[i]} << 32 | col_keys[j]].add(value);
            }
        }
    }

    const CellRef at = destination.range.start;
    const std::uint64_t out_rows = (top ? 1 : 0) + rows.shown.size();
    const std::uint64_t out_cols = (left ? 1 : 0) + cols.shown.size();
    // Tested before the transaction opens. A sum equal to the count still fits, because the last
    // line used is one less.
    if (at.row + out_rows > ROW_COUNT || at.col + out_cols > COL_COUNT)
        return EngineError(
            EngineError::Message{"The consolidated data doesn't fit below and right of the destination."});

    const std::uint32_t body_row = at.row + (top ? 1 : 0);
    const std::uint32_t body_col = at.col + (left ? 1 : 0);
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(destination.sheet);
        if (!sheet) return sheet.error();
        // Each write also records its position in `ctx.changed`, so cells of the result should be
        // set through this.
        const auto put = [&](std::uint32_t row, std::uint32_t col, Value value) {
            // Keeps the position's effective style; an empty value without one leaves no cell.
            sheet.value()->set_value(row, col, std::move(value));
            ctx.changed.emplace_back(destination.sheet, CellRef{row, col});
        };
        // With both labels on, the corner cell at `at` isn't written and keeps its content.
        if (top)
            for (std::uint32_t j = 0; j < cols.shown.size(); ++j) put(at.row, body_col + j, Value::from(cols.shown[j]));
        if (left)
            for (std::uint32_t i = 0; i < rows.shown.size(); ++i) put(body_row + i, at.col, Value::from(rows.shown[i]));
        // A pair with nothing in it is an empty result: only stored cells there change.
        if (!rows.shown.empty() && !cols.shown.empty()) {
            // The sizes are known to be above 0 here; otherwise the subtraction would wrap around.
            const RangeRef body{CellRef{body_row, body_col},
                                CellRef{body_row + static_cast<std::uint32_t>(rows.shown.size() - 1),
                                        body_col + static_cast<std::uint32_t>(cols.shown.size() - 1)}};
            // Positions are gathered first because writing an empty value can remove a cell from
            // the store being walked.
            std::vector<CellRef> cleared;
            for (const auto& entry : sheet.value()->cells.iter_range(body))
                if (!aggs.contains(std::uint64_t{entry.pos.row - body_row} << 32 | (entry.pos.col - body_col)))
                    cleared.push_back(entry.pos);
            for (const CellRef cell : cleared) put(cell.row, cell.col, Value());
        }
        // The map's order doesn't matter, as each pair has its own cell. The second cast keeps the
        // lower 32 bits, the column index.
        for (const auto& [pair, agg] : aggs)
            put(body_row + static_cast<std::uint32_t>(pair >> 32), body_col + static_cast<std::uint32_t>(pair),
                agg.result(fn));
        return {};
    });
    if (!done) return done.error();
    // With no lines and no labels a size is 0; raising it to 1 makes the reported range the
    // destination cell instead of wrapping.
    const CellRef last{at.row + static_cast<std::uint32_t>(std::max<std::uint64_t>(out_rows, 1) - 1),
                       at.col + static_cast<std::uint32_t>(std::max<std::uint64_t>(out_cols, 1) - 1)};
    return json{{"columns", cols.shown.size()}, {"range", RangeRef{at, last}.a1()}, {"rows", rows.shown.size()}};
}

}  // namespace orlith_engine::cmd::whatif
