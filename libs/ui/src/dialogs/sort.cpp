/*
 * Holds the logic of the Sort dialog: its levels as JSON, and the translation between column
 * letters and the names shown for them. sorted_columns reads the range to be sorted and its first
 * row, and column_name and column_from_name use that result to go from letters to a name and back.
 * Readers of a level fall back to column A, cell values and ascending order when a member is
 * missing or of the wrong type.
 */
#include "orlith_ui/dialogs/sort.h"


#include "i18n/fill.h"
#include "orlith_core/addr.h"
#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/display.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::sort_levels {

using nlohmann::json;

namespace {

// Returns a pointer into the object, valid only while the object is left unchanged. Null covers
// both a missing key and a value that is not an object.
const json* member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

}  // namespace

std::optional<Dialog> open(SheetApp& app, const json&) {
    // The first level names the first column sorted, never one outside a table or block.
    const Columns columns = sorted_columns(app);
    // No headers means no known range, so the level falls back to A. For a block starting at
    // column D it names D.
    const std::string first = columns.headers.empty() ? "A" : orlith_core::addr::col_to_letters(columns.first);
    return Dialog::custom("sort", "Sort",
                          {{"header", true}, {"levels", json::array({{{"column", first}, {"order", "asc"}}})}});
}

bool header(const json& values) {
    const json* flag = member(values, "header");
    // The first row counts as headers unless the flag is an explicit false.
    return flag == nullptr || !flag->is_boolean() || flag->get<bool>();
}

// Gives a copy, so a caller that edits the levels has to store them back. From [3, {"column":
// "C"}] comes [{}, {"column": "C"}], and the empty level reads as ascending by the values of
// column A.
json levels(const json& values) {
    const json* list = member(values, "levels");
    if (list == nullptr || !list->is_array()) return json::array();
    json copy = *list;
    // An agent's stray element becomes a default level rather than a row that cannot hold keys.
    for (json& level : copy)
        if (!level.is_object()) level = json::object();
    return copy;
}

std::string column(const json& level) {
    const json* text = member(level, "column");
    return text != nullptr && text->is_string() ? text->get<std::string>() : "A";
}

std::string by(const json& level) {
    const json* text = member(level, "by");
    return text != nullptr && text->is_string() ? text->get<std::string>() : "values";
}

// An unknown basis is shown as cell values, the same default that by uses.
std::string_view by_face(std::string_view by) {
    if (by == "cellColor") return "Cell Color";
    if (by == "fontColor") return "Font Color";
    return "Cell Values";
}

bool descending(const json& level) {
    const json* order = member(level, "order");
    // Only the exact string "desc" counts; any other value means ascending.
    return order != nullptr && *order == "desc";
}

// The last remaining level is never removed, and an index past the end is ignored.
void remove(json& levels, std::size_t index) {
    if (levels.size() > 1 && index < levels.size()) levels.erase(index);
}

void add(json& levels) { levels.push_back({{"column", "B"}, {"order", "asc"}}); }

// The levels pass through unchanged, extra members included; only their name changes from "levels"
// to "keys".
json params(bool header, const json& levels) { return {{"header", header}, {"keys", levels}}; }

// Entry i of the headers belongs to column first + i. Blank cells keep their place, since the
// lookups below rely on that offset.
Columns sorted_columns(const SheetApp& app) {
    const auto range = orlith_engine::cmd::data::data_range(app.session, json::object());
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    // An empty result stands for an unknown range, which sort_range_column takes as leave to
    // accept any column.
    if (!range || sheet == nullptr) return {};
    Columns columns{range->start.col, {}};
    for (std::uint32_t col = range->start.col; col <= range->end.col; ++col)
        columns.headers.push_back(orlith_engine::display::cell_text(*doc->wb, *sheet, range->start.row, col));
    return columns;
}

namespace {

// The header text of the sheet column `col`, null when it lies outside the range.
const std::string* sort_header_of(const Columns& columns, std::uint32_t col) {
    // The lower bound is tested first, as the unsigned subtraction would wrap for a column left of
    // the range. With first = 2 and three headers, columns 2 to 4 are found and 5 gives null.
    if (col < columns.first || col - columns.first >= columns.headers.size()) return nullptr;
    return &columns.headers[col - columns.first];
}

// Letters for a column of the range; any column when the range is not known.
std::optional<std::string> sort_range_column(const Columns& columns, std::string_view letters) {
    const auto col = orlith_core::addr::parse_col_letters(letters);
    // Letters that do not parse, or that lie outside a known range, give no column.
    if (!col || (!columns.headers.empty() && sort_header_of(columns, *col) == nullptr)) return std::nullopt;
    return orlith_core::addr::col_to_letters(*col);
}

// A column without a header, named in the interface language.
constexpr std::string_view SORT_COLUMN_NAME = "Column {column}";

// The letters of a column's name typed from the template: what stands
// between the template's text before and after the placeholder.
std::optional<std::string_view> letters_in(std::string_view typed, std::string_view name_template) {
    const std::size_t at = name_template.find("{column}");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view before = name_template.substr(0, at);
    // Skips the eight characters of "{column}".
    const std::string_view after = name_template.substr(at + 8);
    // The typed text must be longer than both fixed parts together, which leaves room for a letter
    // and keeps the two from overlapping. With "Column {column}" the fixed part is 7 long, so
    // "column C" passes with 8 and yields "C".
    if (typed.size() <= before.size() + after.size() ||
        !orlith_core::utf8::eq_ignore_ascii_case(typed.substr(0, before.size()), before) ||
        !orlith_core::utf8::eq_ignore_ascii_case(typed.substr(typed.size() - after.size()), after))
        return std::nullopt;
    return orlith_core::utf8::trim(typed.substr(before.size(), typed.size() - before.size() - after.size()));
}

}  // namespace

std::string column_name(const Columns& columns, std::string_view letters, bool header) {
    const auto col = orlith_core::addr::parse_col_letters(letters);
    // The header is used only when the letters parse, the first row holds headers and the column
    // is in range. Otherwise, or when the header is blank, the name is built from the letters, as
    // in "Column C".
    const std::string* text = col && header ? sort_header_of(columns, *col) : nullptr;
    if (text != nullptr && !orlith_core::utf8::trim(*text).empty()) return *text;
    return i18n::fill(i18n::current().tr(SORT_COLUMN_NAME), "{column}", letters);
}

// Headers are tried before letters: if column D is headed "B", typing "b" gives D. When two
// columns share a header, the leftmost wins, so the second can be reached only by its letters.
std::optional<std::string> column_from_name(const Columns& columns, std::string_view name, bool header) {
    const std::string_view typed = orlith_core::utf8::trim(name);
    if (typed.empty()) return std::nullopt;
    if (header) {
        const std::string wanted = orlith_core::case_map::lower(typed);
        for (std::size_t i = 0; i < columns.headers.size(); ++i)
            if (orlith_core::case_map::lower(orlith_core::utf8::trim(columns.headers[i])) == wanted)
                return orlith_core::addr::col_to_letters(columns.first + static_cast<std::uint32_t>(i));
    }
    // The name as the list shows it, or as English writes it.
    const std::optional<std::string_view> named = letters_in(typed, i18n::current().tr(SORT_COLUMN_NAME));
    const std::optional<std::string_view> english = letters_in(typed, SORT_COLUMN_NAME);
    // Tries the translated form, then the English one, then the text itself as bare letters. Each
    // must still name a column of the range when that is known.
    return sort_range_column(columns, named ? *named : english ? *english : typed);
}

}  // namespace orlith_ui::dialogs::sort_levels
