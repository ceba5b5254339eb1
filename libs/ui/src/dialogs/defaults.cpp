/*
 * Works out the values that dialogs start with from the active document: references to the
 * selection, comment text, chart ranges, column width, margins and notes that list sheets or edit
 * ranges. Most functions only read the session, through active_sheet() and last_range(), and fall
 * back to an empty text, null or stock numbers when there is no document or sheet. spelling_data()
 * and edit_range_note() run a command instead and turn its failure into something the dialog can
 * show. hidden_sheets(), chart_texts() and toolpak_pick() also take a JSON argument and check its
 * shape before use.
 */
#include "orlith_ui/dialogs/defaults.h"

#include <cmath>

#include "orlith_chart/resolve.h"
#include "orlith_formula/printer.h"

namespace orlith_ui::dialogs::defaults {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;

namespace {

// A non-null result proves that a document is active, so callers that have checked it may follow
// session.active_doc() without a second test.
const Sheet* active_sheet(const Session& session) {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return nullptr;
    const auto index = doc->wb->active_sheet_index();
    return index ? doc->wb->sheet(*index) : nullptr;
}

// Of several selected ranges the last one counts. With none, the active cell serves as a range
// that starts and ends on itself.
std::optional<RangeRef> last_range(const Session& session) {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return std::nullopt;
    if (doc->sel.ranges.empty()) return RangeRef{doc->sel.active, doc->sel.active};
    return doc->sel.ranges.back();
}

std::string absolute(CellRef cell) {
    // Rows count from 0 inside, so row 4 is written as 5. Widening before the 1 is added keeps the
    // highest row of a narrower type from wrapping to 0.
    return "$" + orlith_core::addr::col_to_letters(cell.col) + "$" + std::to_string(std::uint64_t{cell.row} + 1);
}

// Half away from zero at `scale` (100 for two decimals).
double rounded(double value, double scale) { return std::round(value * scale) / scale; }

}  // namespace

std::string selection_text(const Session& session) {
    const auto range = last_range(session);
    if (!range) return "";
    // A range of one cell is written as that cell, such as B2 rather than B2:B2.
    return range->start == range->end ? range->start.a1() : range->a1();
}

std::string active_cell_text(const Session& session) {
    const auto* doc = session.active_doc();
    return doc != nullptr ? doc->sel.active.a1() : "";
}

// On a sheet named Data, the cells B2 to C5 give "=Data!$B$2:$C$5" and B2 alone gives
// "=Data!$B$2". Without a sheet or document the result is JSON null, not an empty text.
json selection_reference(const Session& session) {
    const Sheet* sheet = active_sheet(session);
    const auto range = last_range(session);
    if (sheet == nullptr || !range) return nullptr;
    const std::string cells =
        range->start == range->end ? absolute(range->start) : absolute(range->start) + ":" + absolute(range->end);
    return "=" + orlith_formula::printer::quote_sheet(sheet->name) + "!" + cells;
}

std::string comment_text(const Session& session) {
    const Sheet* sheet = active_sheet(session);
    if (sheet == nullptr) return "";
    // Looks at the active cell alone, however large the selection around it is.
    const auto found = sheet->comments->find(session.active_doc()->sel.active);
    return found != sheet->comments->end() ? found->second.text : "";
}

std::optional<json> chart_texts(const Session& session, const json& argument) {
    const Sheet* sheet = active_sheet(session);
    if (sheet == nullptr || !argument.is_object()) return std::nullopt;
    const auto id = argument.find("chart");
    // The id must be held as an unsigned JSON number. A value built in C++ from a signed integer
    // is refused here even when it is positive.
    if (id == argument.end() || !id->is_number_unsigned()) return std::nullopt;
    const auto wanted = id->get<std::uint64_t>();
    for (const auto& chart : sheet->charts) {
        if (chart.id != wanted) continue;
        const auto& wb = *session.active_doc()->wb;
        // Series names are taken from the resolved chart, while the range and categories below
        // come from its stored definition. The sheet index can be followed unchecked because
        // active_sheet() has already found a sheet through it.
        const auto data = orlith_chart::resolve::resolve(wb, *wb.active_sheet_index(), chart);
        json names = json::array();
        for (const auto& series : data.series) names.push_back(series.name);
        // "A1:B4" becomes "=A1:B4", whereas a missing or empty text stays empty instead of turning
        // into a lone "=".
        const auto with_equals = [](const std::optional<std::string>& text) {
            return text && !text->empty() ? "=" + *text : std::string();
        };
        const std::string range = with_equals(chart.source);
        // The first series speaks for the whole chart; a chart without series has empty
        // categories.
        const std::string categories =
            with_equals(chart.series.empty() ? std::nullopt : chart.series.front().categories);
        // range0 and categories0 start equal to range and categories but are separate copies, so
        // editing one member leaves its twin at the starting value.
        return json{{"chart", chart.id},          {"range", range},   {"range0", range},
                    {"categories", categories},   {"categories0", categories},
                    {"names", std::move(names)},  {"remove", json::array()}};
    }
    return std::nullopt;
}

json spelling_data(Session& session) {
    auto result = session.run("review.spelling", json::object());
    // A failure becomes an object with an "error" member, so the caller receives JSON either way.
    if (!result.ok()) return {{"error", result.error()}};
    return std::move(result).value();
}

json column_chars(const Session& session) {
    const Sheet* sheet = active_sheet(session);
    if (sheet == nullptr) return 8.43;
    // The width as stored: 0 when hidden, the column's own, else the sheet's default.
    const double width = sheet->col_width(session.active_doc()->sel.active.col);
    // A width of 64 gives (64 - 5) / 7 = 8.43 after rounding, and 6 gives 6 / 12 = 0.5. Both
    // formulas give 1 at a width of 12, so there is no jump where they meet, and a hidden column
    // gives 0.
    const double chars = rounded(width <= 12 ? width / 12 : (width - 5) / 7, 100);
    // JSON has no form for infinity or NaN, so such a width is passed on as null.
    return std::isfinite(chars) ? json(chars) : json(nullptr);
}

std::array<double, 6> margins(const Session& session) {
    const Sheet* sheet = active_sheet(session);
    if (sheet == nullptr) return {0.7, 0.7, 0.75, 0.75, 0.3, 0.3};
    std::array<double, 6> widened{};
    // Four decimals trim the tail of a stored value, so 0.69999999 is shown as 0.7.
    for (std::size_t i = 0; i < widened.size(); ++i) widened[i] = rounded(sheet->print.margins[i], 10'000);
    return widened;
}

// Names each sheet in workbook order without filtering. With no document the heading stands alone.
std::string sheet_list_note(const Session& session) {
    std::vector<std::string> names;
    if (const auto* doc = session.active_doc())
        for (const auto& sheet : doc->wb->sheets) names.push_back(sheet->name);
    return "Sheets:\n" + joined(names, ", ");
}

// The names come from the argument's "sheets" array, not from a workbook. Entries that aren't
// strings are passed over, and an argument of another shape gives an empty list.
std::vector<std::string> hidden_sheets(const json& argument) {
    std::vector<std::string> names;
    if (!argument.is_object()) return names;
    const auto sheets = argument.find("sheets");
    if (sheets == argument.end() || !sheets->is_array()) return names;
    for (const auto& name : *sheets)
        if (name.is_string()) names.push_back(name.get<std::string>());
    return names;
}

// A range titled Prices over A1:B4 with a password gives "Prices: A1:B4 (password)". An unlocked
// range without a password gets no suffix.
std::string edit_range_list(const json& ranges) {
    if (!ranges.is_array() || ranges.empty()) return "No ranges yet.";
    // A missing key or an item that isn't an object reads as null, so the tests on it below simply
    // fail instead of throwing.
    const auto member = [](const json& item, const char* key) {
        if (!item.is_object()) return json();
        const auto found = item.find(key);
        return found != item.end() ? *found : json();
    };
    const auto text_of = [&](const json& item, const char* key) {
        const json text = member(item, key);
        return text.is_string() ? text.get<std::string>() : std::string();
    };
    std::vector<std::string> lines;
    for (const auto& item : ranges) {
        // Comparing with `true` accepts a JSON boolean only; the number 1 doesn't count.
        const bool password = member(item, "password") == true;
        const bool unlocked = member(item, "unlocked") == true;
        const char* suffix = password ? (unlocked ? " (password, unlocked)" : " (password)") : "";
        lines.push_back(text_of(item, "title") + ": " + text_of(item, "range") + suffix);
    }
    return joined(lines, "\n");
}

std::string edit_range_note(Session& session) {
    const auto result = session.run("review.allowEditRanges", json::object());
    // A failed command is passed on as null, which edit_range_list() reports in the same words as
    // an empty list.
    return edit_range_list(result.ok() ? *result : json());
}

// The separator goes between pieces only: "a" and "b" with ", " give "a, b", and no pieces give an
// empty text.
std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) text += separator;
        text += pieces[i];
    }
    return text;
}

// Only "pick" takes over the tool named in the argument; "tool" itself starts empty. A missing
// tool or one that isn't a string leaves both empty.
json toolpak_pick(const json& argument) {
    json pick = "";
    if (argument.is_object()) {
        const auto tool = argument.find("tool");
        if (tool != argument.end() && tool->is_string()) pick = *tool;
    }
    return {{"pick", std::move(pick)}, {"tool", ""}};
}

}  // namespace orlith_ui::dialogs::defaults
