/*
 * Turns a sort request into keys, reduces cells to comparable values and finds the order the lines
 * end up in. sort and quick_sort check the request against the active sheet and hand range, header
 * choice and keys to do_sort. key_value reads a cell's value and, for colour and custom list keys,
 * a number; compare_lines and sort_order then work on those results without touching the sheet.
 * sort_order asks ranked_order first and compares line by line only where that gives none, so
 * compare_key and the ranking must agree on blanks, case and direction.
 */
#include <cstdint>
#include <numeric>
#include <string_view>

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include "cmd/data/active_sheet.h"
#include "cmd/data/sort_ranks.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::value::Ordering;
using orlith_core::value::Value;
using orlith_model::style::Color;

// Greater than any packed colour, so cells without a colour come last ascending and, unless their
// value is blank, first descending.
constexpr std::uint32_t NO_COLOR = 0xFFFFFFFF;

// Packs red, green and blue from the high byte down: 1, 2, 3 gives 0x010203. Resolving through the
// theme first lets a theme colour tie with a plain colour of the same RGB.
std::uint32_t color_number(const Color& color, const orlith_model::style::Theme& theme) {
    const auto rgb = color.resolve(theme);
    if (!rgb) return NO_COLOR;
    return (std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b;
}

// The first match wins, ignoring ASCII case; anything unlisted or not text gets the list's size,
// one past the last position. With the list Low, High, the text HIGH gives 1, while Mid or the
// number 5 gives 2.
std::uint32_t list_position(const std::vector<std::string>& list, const Value& value) {
    const auto size = static_cast<std::uint32_t>(list.size());
    if (!value.is_text()) return size;
    const std::string_view text = value.as_text();
    for (std::uint32_t i = 0; i < size; ++i)
        if (orlith_core::utf8::eq_ignore_ascii_case(list[i], text)) return i;
    return size;
}

Ordering by_number(std::uint32_t a, std::uint32_t b) {
    return a < b ? Ordering::Less : a > b ? Ordering::Greater : Ordering::Equal;
}

// Case only breaks ties: texts are compared by the general order first, and case_order is asked
// when that finds them equal. Two errors tie whatever their codes, so they keep their earlier
// order.
Ordering by_value(const Value& a, const Value& b, bool match_case) {
    if (match_case && a.is_text() && b.is_text()) {
        const Ordering o = orlith_core::value::compare(a, b);
        return o != Ordering::Equal ? o : case_order(a.as_text(), b.as_text());
    }
    if (a.is_error() && b.is_error()) return Ordering::Equal;
    return orlith_core::value::compare(a, b);
}

// A plain key compares the values themselves; a colour or custom list key compares the numbers
// that key_value worked out.
Ordering compare_key(const SortKey& key, const KeyValue& a, const KeyValue& b, bool match_case) {
    const bool a_blank = a.value.is_empty();
    const bool b_blank = b.value.is_empty();
    const bool plain = key.kind == "values" && !key.custom_list;
    // The flags count as 0 and 1, so a blank is greater than any filled cell and two blanks tie.
    // Returning before the reversal below keeps blanks last in both directions.
    if (plain && (a_blank || b_blank)) return by_number(a_blank, b_blank);
    const Ordering o = plain ? by_value(a.value, b.value, match_case) : by_number(a.number, b.number);
    // For colour and list keys a blank on either side also stops the reversal. In a descending key
    // with a list of 3, a blank (3) still follows a listed text (0), though two listed texts swap.
    return key.descending && !a_blank && !b_blank ? orlith_core::value::reverse(o) : o;
}

constexpr std::size_t MAX_KEYS = 64;

EngineError sort_refusal(std::string message) {
    return EngineError(EngineError::InvalidParams{"data.sort", std::move(message)});
}

// The key's line from "row" (columns only) or "column"; none skips the key.
orlith_core::Result<std::optional<std::uint32_t>, EngineError> key_line(const nlohmann::json& item,
                                                                        const orlith_core::addr::RangeRef& range,
                                                                        bool columns) {
    if (columns && item.contains("row")) {
        const auto& row = item["row"];
        // A negative, fractional or non-numeric row does not fail here; the key falls through to
        // its column entry.
        const bool whole = row.is_number_unsigned() || (row.is_number_integer() && row.get<std::int64_t>() >= 0);
        if (whole) {
            const auto n = row.get<std::uint64_t>();
            // Rows arrive counted from 1 and leave counted from 0, so 3 becomes 2. Zero is refused
            // because subtracting 1 would wrap, and larger numbers because the cast would cut
            // them.
            if (n == 0 || n > std::numeric_limits<std::uint32_t>::max())
                return sort_refusal("sort key row must be 1 or greater");
            return std::optional<std::uint32_t>(static_cast<std::uint32_t>(n - 1));
        }
    }
    if (!item.contains("column")) return std::optional<std::uint32_t>();
    const auto column = column_param(item["column"]);
    if (!column) return std::optional<std::uint32_t>();
    // An offset counts from the range's first row when columns are being sorted, and from its
    // first column otherwise.
    return column->in(columns ? range.start.row : range.start.col);
}

orlith_core::Result<std::optional<SortKey>, EngineError> read_key(const nlohmann::json& item,
                                                                  const orlith_core::addr::RangeRef& range,
                                                                  bool columns) {
    const auto line = key_line(item, range, columns);
    if (!line) return line.error();
    if (!*line) return std::optional<SortKey>();
    SortKey key;
    key.line = **line;
    // Only the exact text desc reverses the key; any other order, or none, sorts ascending.
    key.descending = item.contains("order") && item["order"] == "desc";
    if (item.contains("by") && item["by"].is_string()) key.kind = item["by"].get<std::string>();
    if (item.contains("customList") && item["customList"].is_array()) {
        // Created even when no entry is text, which still makes this a list key. Its size is then
        // 0, every value gets position 0, and the key leaves a values sort's order alone.
        key.custom_list.emplace();
        for (const auto& entry : item["customList"])
            if (entry.is_string()) key.custom_list->push_back(entry.get<std::string>());
    }
    return std::optional<SortKey>(std::move(key));
}

// True only for a JSON true; a missing name, a number or a string counts as false. The contains
// test has to come first, since operator[] on a const json needs the key to exist.
bool flag(const nlohmann::json& params, const char* name) {
    return params.is_object() && params.contains(name) && params[name].is_boolean() && params[name].get<bool>();
}

bool is_lower(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_LOWERCASE) != 0; }

}  // namespace

KeyValue key_value(const orlith_model::workbook::Workbook& wb, const orlith_model::sheet::Sheet& sheet,
                   const SortKey& key, std::uint32_t row, std::uint32_t col) {
    using orlith_model::sheet::COL_COUNT;
    using orlith_model::sheet::ROW_COUNT;
    // A position past the grid is read as an empty value with style 0 instead of being looked up
    // in the sheet.
    const bool on_grid = row < ROW_COUNT && col < COL_COUNT;
    KeyValue out;
    // Filled for colour keys too, because compare_key and number_ranks decide by the value, not
    // the colour, whether a cell is blank.
    if (on_grid) out.value = sheet.value(row, col);
    if (key.kind == "values") {
        if (key.custom_list) out.number = list_position(*key.custom_list, out.value);
        return out;
    }
    const bool fill = key.kind == "cellColor";
    if (!fill && key.kind != "fontColor") return out;
    const auto& style = wb.styles.get(on_grid ? sheet.style_id(row, col) : 0);
    // A fill without a pattern counts as no colour, even if its style still holds a foreground
    // colour.
    if (fill)
        out.number = style.fill.pattern == orlith_model::style::PatternType::None
                         ? NO_COLOR
                         : color_number(style.fill.fg, wb.theme);
    else
        out.number = color_number(style.font.color, wb.theme);
    return out;
}

// Meant for texts already found equal apart from case. The first differing characters decide,
// lower case first, so apple comes before Apple. decode moves i and j forward, which is what
// advances the loop.
Ordering case_order(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = orlith_core::utf8::decode(a, i);
        const char32_t cb = orlith_core::utf8::decode(b, j);
        if (ca == cb) continue;
        const bool la = is_lower(ca);
        const bool lb = is_lower(cb);
        // When neither or both are lower case the difference is not one of case, so the search
        // stops with a tie rather than looking further along.
        if (la == lb) return Ordering::Equal;
        return la ? Ordering::Less : Ordering::Greater;
    }
    return Ordering::Equal;
}

// Earlier keys outrank later ones: the second key is consulted only where the first ties. a and b
// need at least one value per key, in key order.
Ordering compare_lines(std::span<const SortKey> keys, std::span<const KeyValue> a, std::span<const KeyValue> b,
                       bool match_case) {
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const Ordering o = compare_key(keys[k], a[k], b[k], match_case);
        if (o != Ordering::Equal) return o;
    }
    return Ordering::Equal;
}

std::vector<std::uint32_t> sort_order(std::span<const SortKey> keys, std::span<const KeyValue> values,
                                      bool match_case) {
    const std::size_t width = keys.size();
    const std::size_t lines = width == 0 ? 0 : values.size() / width;
    if (auto ranked = ranked_order(keys, values, match_case)) return std::move(*ranked);
    std::vector<std::uint32_t> order(lines);
    std::iota(order.begin(), order.end(), 0u);
    orlith_core::value::stable_sort_by_compare(std::span<std::uint32_t>(order), [&](std::uint32_t a, std::uint32_t b) {
        return compare_lines(keys, values.subspan(a * width, width), values.subspan(b * width, width), match_case);
    });
    return order;
}

CommandResult sort(Session& session, const nlohmann::json& params) {
    const auto range = data_range(session, params);
    if (!range) return range.error();
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const auto& wb = *session.active_doc()->wb;
    // An explicit true or false wins; anything else leaves the choice to guess_header.
    const bool header = params.is_object() && params.contains("header") && params["header"].is_boolean()
                            ? params["header"].get<bool>()
                            : guess_header(wb.styles, *wb.sheet(*index), *range);
    const bool columns = params.is_object() && params.contains("orientation") && params["orientation"] == "columns";
    std::vector<SortKey> keys;
    if (params.is_object() && params.contains("keys") && params["keys"].is_array()) {
        // Entries that are not objects or name no line are dropped, but a row out of bounds fails
        // the whole command.
        for (const auto& item : params["keys"]) {
            if (!item.is_object()) continue;
            auto key = read_key(item, *range, columns);
            if (!key) return key.error();
            if (*key) keys.push_back(std::move(**key));
        }
    }
    // With no usable key nothing is sorted: a request for the sort dialog is queued with the range
    // and header choice, and the command succeeds with a null result.
    if (keys.empty()) {
        session.requests.emplace_back(
            UiRequest::OpenDialog{"sort", nlohmann::json{{"range", range->a1()}, {"header", header}}});
        return nlohmann::json();
    }
    if (keys.size() > MAX_KEYS) return sort_refusal("too many sort levels (64 max)");
    return do_sort(session, *range, header, std::move(keys), columns, flag(params, "matchCase"));
}

CommandResult quick_sort(Session& session, const nlohmann::json& params, bool ascending) {
    const auto range = data_range(session, params);
    if (!range) return range.error();
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const DocState& doc = *session.active_doc();
    std::optional<std::uint32_t> col;
    if (params.is_object() && params.contains("column"))
        if (const auto column = column_param(params["column"])) col = column->in(range->start.col);
    // Without a usable column the active cell's column is used, then pulled into the range: for
    // columns 2 to 5, an active column 7 sorts by 5.
    const std::uint32_t clamped = std::clamp(col.value_or(doc.sel.active.col), range->start.col, range->end.col);
    const bool header = guess_header(doc.wb->styles, *doc.wb->sheet(*index), *range);
    SortKey key;
    key.line = clamped;
    key.descending = !ascending;
    return do_sort(session, *range, header, std::vector<SortKey>{std::move(key)}, false, false);
}

}  // namespace orlith_engine::cmd::data
