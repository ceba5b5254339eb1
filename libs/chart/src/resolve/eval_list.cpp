/*
 * Turns the text of a chart reference into a flat list of values. eval_list_in trims the text,
 * splits a bracketed union into parts and calls itself on them, and passes other text to
 * evaluate_text. That function reads a plain reference straight from the shown cells and gives the
 * rest to the formula evaluator. MAX_VALUES bounds the plain read, the evaluator's array and the
 * joined union alike. nums then narrows the list to finite numbers without changing its length.
 */
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_chart/resolve.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "shown_cells.h"

namespace orlith_chart::resolve {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::utf8::trim;

std::string_view drop_leading_equals(std::string_view text) {
    text = trim(text);
    while (!text.empty() && text.front() == '=') text.remove_prefix(1);
    return trim(text);
}

// Strips the outer quotes and halves doubled ones, so 'It''s' becomes It's. A name that lacks
// either outer quote comes back unchanged.
std::string unquote_sheet(std::string_view name) {
    if (name.size() < 2 || name.front() != '\'' || name.back() != '\'') return std::string(name);
    std::string out;
    name = name.substr(1, name.size() - 2);
    for (std::size_t i = 0; i < name.size(); ++i) {
        out += name[i];
        if (name[i] == '\'' && i + 1 < name.size() && name[i + 1] == '\'') ++i;
    }
    return out;
}

// The parts of "(a,b,…)" split at top-level commas; none when a bracket closes too early.
std::optional<std::vector<std::string_view>> split_list(std::string_view inner) {
    std::vector<std::string_view> parts;
    int depth = 0;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < inner.size(); ++i) {
        const char c = inner[i];
        // A doubled quote inside a sheet name flips the flag twice, which leaves the state as it
        // was, so commas and brackets in the name still don't count.
        if (c == '\'') {
            quoted = !quoted;
        } else if (!quoted && c == '(') {
            ++depth;
        } else if (!quoted && c == ')') {
            // "(A1)+(B1)" loses its outer characters and arrives as "A1)+(B1". The depth drops to
            // -1 there, which shows that the outer brackets were not a pair.
            if (--depth < 0) return std::nullopt;
        } else if (!quoted && depth == 0 && c == ',') {
            parts.push_back(inner.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last part has no comma after it. Text without a top-level comma therefore yields one
    // part, and the caller asks for at least two.
    parts.push_back(inner.substr(start));
    return parts;
}

// A plain reference read straight from the cells, row by row, so that a whole-sheet
// range costs the kept values only and never a full array from the evaluator.
std::vector<Value> read_cells(const orlith_model::sheet::Sheet& sheet, const RangeRef& range) {
    std::vector<Value> out;
    const auto cells = shown_cells(sheet, range, MAX_VALUES);
    out.reserve(cells.size());
    for (const CellRef cell : cells) out.push_back(sheet.value(cell.row, cell.col));
    return out;
}

std::vector<Value> evaluate_text(const Workbook& workbook, std::size_t sheet, std::string_view text) {
    if (auto ref = parse_ref(text, workbook.sheets, sheet)) {
        if (const auto* source = workbook.sheet(ref->first)) return read_cells(*source, ref->second);
    }
    const auto index = orlith_core::num::saturating_cast<std::uint32_t>(static_cast<double>(sheet));
    Value result = orlith_calc::recalc::evaluate(workbook, index, 0, 0, text);
    // A scalar result becomes a list of one.
    if (!result.is_array()) return {std::move(result)};
    const auto& data = result.as_array().data;
    // The cut comes after the evaluation, so it limits what is copied, not what the evaluator
    // builds.
    const std::size_t n = std::min(data.size(), MAX_VALUES);
    return std::vector<Value>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

std::optional<std::pair<std::size_t, RangeRef>> parse_ref(std::string_view text, std::span<const SheetHandle> sheets,
                                                          std::size_t sheet) {
    text = drop_leading_equals(text);
    std::size_t index = sheet;
    std::string_view range = text;
    // The last '!' is the separator, so one inside a quoted sheet name, as in 'a!b'!C1, stays part
    // of the name.
    if (const std::size_t bang = text.rfind('!'); bang != std::string_view::npos) {
        const std::string name = unquote_sheet(trim(text.substr(0, bang)));
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < sheets.size() && !found; ++i) {
            if (orlith_core::utf8::eq_ignore_ascii_case(sheets[i]->name, name)) found = i;
        }
        // An unknown sheet rejects the reference instead of falling back to the current sheet,
        // which would plot the wrong cells.
        if (!found) return std::nullopt;
        index = *found;
        range = text.substr(bang + 1);
    }
    auto parsed = RangeRef::parse(range);
    if (!parsed) return std::nullopt;
    return std::pair{index, *parsed};
}

std::vector<Value> eval_list_in(const Workbook& workbook, std::size_t sheet, std::string_view text, int depth) {
    text = trim(text);
    if (text.empty()) return {};
    // "=(A1:A3,C1:C3)" is a list too: the evaluator has no value for a union.
    const std::string_view body = drop_leading_equals(text);
    // Depths 0 to 3 may split; a union nested deeper goes to the evaluator whole, which bounds the
    // recursion. The size test keeps the substr length below from wrapping.
    if (depth < 4 && body.size() > 1 && body.front() == '(' && body.back() == ')') {
        auto parts = split_list(body.substr(1, body.size() - 2));
        if (parts && parts->size() >= 2) {
            std::vector<Value> out;
            for (std::string_view part : *parts) {
                if (out.size() >= MAX_VALUES) break;
                std::vector<Value> values = eval_list_in(workbook, sheet, part, depth + 1);
                // Each part may return up to MAX_VALUES itself, so it is cut to the room left and
                // the joined list never exceeds the cap.
                const std::size_t take = std::min(values.size(), MAX_VALUES - out.size());
                out.insert(out.end(), std::make_move_iterator(values.begin()),
                           std::make_move_iterator(values.begin() + static_cast<std::ptrdiff_t>(take)));
            }
            return out;
        }
    }
    return evaluate_text(workbook, sheet, text);
}

std::vector<std::optional<double>> nums(const Workbook& workbook, std::size_t sheet, std::string_view text) {
    std::vector<Value> values = eval_list_in(workbook, sheet, text, 0);
    std::vector<std::optional<double>> out;
    out.reserve(values.size());
    for (const Value& v : values) {
        // Text, booleans, errors and non-finite numbers become empty slots instead of being
        // dropped, so value k still belongs to category k.
        if (v.is_number() && std::isfinite(v.as_number())) {
            out.emplace_back(v.as_number());
        } else {
            out.emplace_back();
        }
    }
    return out;
}

}  // namespace orlith_chart::resolve
