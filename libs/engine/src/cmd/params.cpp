/*
 * Reads command parameters out of JSON and turns them into typed values, sheets, ranges and cells.
 * The simple readers go through member and return an empty optional when a key is absent or has
 * the wrong type, so a caller can't tell these apart. The resolvers that need the session return a
 * Result, whose error names the offending text. target_sheet and target_ranges look at the same
 * reference text, one taking the sheet name from it and the other the areas, so commands use them
 * as a pair.
 */
#include "orlith_engine/cmd/params.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/decimal.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::AnchorMode;
using orlith_model::workbook::Workbook;

// Checked access only: no nlohmann exception can come out of a reader.
const json* member(const json& params, std::string_view key) {
    // find is used because it neither throws nor inserts on a missing key; the check before it
    // lets params be any JSON value.
    if (!params.is_object()) return nullptr;
    const auto it = params.find(key);
    return it == params.end() ? nullptr : &*it;
}

// A non-negative integer however it was built: parsed text gives unsigned, C++ literals signed.
std::optional<std::uint64_t> non_negative_integer(const json& value) {
    // Tested first because nlohmann also counts unsigned values as integers, and reading a large
    // one as signed would make it negative.
    if (value.is_number_unsigned()) return value.get<std::uint64_t>();
    if (value.is_number_integer()) {
        const std::int64_t n = value.get<std::int64_t>();
        if (n >= 0) return static_cast<std::uint64_t>(n);
    }
    return std::nullopt;
}

// The text of "range", else of "cell".
std::optional<std::string_view> reference_text(const json& params) {
    // A "range" that is not text counts as missing, so "cell" is tried next.
    if (auto text = str_param(params, "range")) return text;
    return str_param(params, "cell");
}

// Keys must be in the folded form that anchor_mode_param produces: lower case, without spaces,
// apostrophes, hyphens or underscores. A key written otherwise would not match.
const std::pair<std::string_view, AnchorMode> ANCHOR_MODES[] = {
    {"moveandsize", AnchorMode::MoveAndSize},
    {"twocell", AnchorMode::MoveAndSize},
    {"moveandsizeandcells", AnchorMode::MoveAndSize},
    {"moveonly", AnchorMode::MoveOnly},
    {"onecell", AnchorMode::MoveOnly},
    {"movebutdontsize", AnchorMode::MoveOnly},
    {"movebutdontsizewithcells", AnchorMode::MoveOnly},
    {"absolute", AnchorMode::Absolute},
    {"none", AnchorMode::Absolute},
    {"dontmoveorsize", AnchorMode::Absolute},
    {"dontmoveorsizewithcells", AnchorMode::Absolute},
};

}  // namespace

std::string backquoted(std::string_view text) { return "`" + std::string(text) + "`"; }

// The pointer leads into params and is valid only as long as that object. A key present with a
// JSON null gives a pointer, not nullptr.
const json* param_value(const json& params, std::string_view key) { return member(params, key); }

EngineError bad(std::string_view name, std::string message) {
    return EngineError(EngineError::InvalidParams{std::string(name), std::move(message)});
}

// Strict on type: 1 or "true" is not taken as a boolean.
std::optional<bool> bool_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (!value || !value->is_boolean()) return std::nullopt;
    return value->get<bool>();
}

// Accepts the three ways nlohmann stores a number but not numeric text. Integers beyond 2^53 may
// be rounded.
std::optional<double> f64_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) return static_cast<double>(value->get<std::uint64_t>());
    if (value->is_number_integer()) return static_cast<double>(value->get<std::int64_t>());
    if (value->is_number_float()) return value->get<double>();
    return std::nullopt;
}

// The percent sign is dropped without dividing, so "50%" gives 50, not 0.5. The second trim
// handles a space before the sign, as in "12 %".
std::optional<double> percent_text_number(std::string_view text) {
    text = orlith_core::utf8::trim(text);
    while (text.ends_with('%')) text.remove_suffix(1);
    const std::optional<double> read = orlith_core::num::read_decimal(orlith_core::utf8::trim(text));
    if (!read || !std::isfinite(*read)) return std::nullopt;
    return read;
}

// The view points into the string held by params, so it must not outlive it.
std::optional<std::string_view> str_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (!value || !value->is_string()) return std::nullopt;
    return std::string_view(value->get_ref<const json::string_t&>());
}

std::optional<std::uint32_t> u32_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (!value) return std::nullopt;
    const std::optional<std::uint64_t> n = non_negative_integer(*value);
    if (!n) return std::nullopt;
    // Values too large are clamped rather than refused: 5,000,000,000 becomes 4,294,967,295.
    // Negative numbers and floats, even 3.0, were already turned away above.
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(*n, std::numeric_limits<std::uint32_t>::max()));
}

std::optional<std::int64_t> i64_param(const json& params, std::string_view key) {
    const json* value = member(params, key);
    if (!value) return std::nullopt;
    if (value->is_number_unsigned()) {
        const std::uint64_t n = value->get<std::uint64_t>();
        // Unlike u32_param, a number too large for the type gives nothing instead of being
        // clamped.
        if (n > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(n);
    }
    if (value->is_number_integer()) return value->get<std::int64_t>();
    return std::nullopt;
}

SheetSplit split_sheet(std::string_view text) {
    // The last '!' separates sheet from cells, so a quoted sheet name may itself contain one.
    const std::size_t bang = text.rfind('!');
    // No sheet is different from an empty name: "!A1" gives an empty name, which callers then look
    // up.
    if (bang == std::string_view::npos) return {std::nullopt, text};
    std::string_view quoted_name = text.substr(0, bang);
    while (quoted_name.starts_with('\'')) quoted_name.remove_prefix(1);
    while (quoted_name.ends_with('\'')) quoted_name.remove_suffix(1);
    std::string name;
    name.reserve(quoted_name.size());
    // Two apostrophes in a row stand for one in a quoted name: the first is kept and the second
    // skipped, so 'Year''s End'!B2 splits into Year's End and B2.
    for (std::size_t i = 0; i < quoted_name.size(); ++i) {
        name.push_back(quoted_name[i]);
        if (quoted_name[i] == '\'' && i + 1 < quoted_name.size() && quoted_name[i + 1] == '\'') ++i;
    }
    return {std::move(name), text.substr(bang + 1)};
}

// The order of choice is the "sheet" parameter by name or zero-based index, then a sheet name in
// the reference text, then the active sheet. A name or index that matches nothing is an error and
// does not fall through to the next choice.
orlith_core::Result<std::size_t, EngineError> target_sheet(const Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& book = *(*doc)->wb;

    if (const json* sheet = member(params, "sheet")) {
        if (sheet->is_string()) {
            const auto& name = sheet->get_ref<const json::string_t&>();
            if (const auto index = book.sheet_index(name)) return *index;
            return bad("sheet", "no sheet named " + backquoted(name));
        }
        // A "sheet" of another kind, such as null or a negative number, is passed over as if
        // absent.
        if (const auto index = non_negative_integer(*sheet)) {
            if (*index < book.sheets.size()) return static_cast<std::size_t>(*index);
            return bad("sheet", "no such sheet");
        }
    }
    if (const auto text = reference_text(params)) {
        if (const SheetSplit split = split_sheet(*text); split.sheet) {
            if (const auto index = book.sheet_index(*split.sheet)) return *index;
            return bad("range", "no sheet named " + backquoted(*split.sheet));
        }
    }
    return static_cast<std::size_t>(book.active_sheet);
}

orlith_core::Result<std::vector<RangeRef>, EngineError> target_ranges(const Session& session, const json& params) {
    const auto text = reference_text(params);
    if (!text) {
        const auto doc = session.doc();
        if (!doc) return doc.error();
        return (*doc)->sel.ranges;
    }
    // The sheet name is dropped here, so callers get it from target_sheet. One prefix serves the
    // whole list: "Sheet1!A1:B2,D4" gives A1:B2 and D4.
    std::string_view rest = split_sheet(*text).rest;
    std::vector<RangeRef> ranges;
    for (;;) {
        const std::size_t comma = rest.find(',');
        // On the last piece comma is npos, and substr then takes all that is left.
        const std::string_view piece = rest.substr(0, comma);
        const auto range = RangeRef::parse(piece);
        // One unreadable piece fails the whole call; no partial list is returned.
        if (!range) return bad("range", "not a range: " + backquoted(piece));
        ranges.push_back(*range);
        if (comma == std::string_view::npos) return ranges;
        rest.remove_prefix(comma + 1);
    }
}

// Has three outcomes: an error, an empty optional when the key is absent or null, or the cell.
// Callers must check the Result before the optional inside it.
orlith_core::Result<std::optional<CellRef>, EngineError> cell_param_on(const Session& session, const json& params,
                                                                       std::string_view key, std::size_t sheet) {
    const json* value = member(params, key);
    if (!value || value->is_null()) return std::optional<CellRef>();
    const std::string for_key = " for " + backquoted(key);
    if (!value->is_string()) return bad("cell", "invalid cell reference " + backquoted(json_text(*value)) + for_key);

    const std::string_view text = value->get_ref<const json::string_t&>();
    const SheetSplit split = split_sheet(text);
    const auto cell = CellRef::parse(split.rest);
    if (!cell) return bad("cell", "invalid cell reference " + backquoted(text) + for_key);
    if (split.sheet) {
        const auto doc = session.doc();
        if (!doc) return doc.error();
        // sheet_index gives an optional, and an empty one differs from every index, so an unknown
        // sheet name ends in this same error.
        if ((*doc)->wb->sheet_index(*split.sheet) != sheet)
            return bad("cell", backquoted(text) + for_key + " names a sheet other than the one this command works on");
    }
    return std::optional<CellRef>(*cell);
}

orlith_core::Result<std::optional<CellRef>, EngineError> cell_param(const Session& session, const json& params,
                                                                    std::string_view key) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    // A sheet name in the text is accepted only if it names the active sheet.
    return cell_param_on(session, params, key, static_cast<std::size_t>((*doc)->wb->active_sheet));
}

std::optional<AnchorMode> anchor_mode_param(const json& params) {
    std::optional<std::string_view> text = str_param(params, "mode");
    if (!text) text = str_param(params, "anchorMode");
    if (!text) return std::nullopt;
    std::string folded;
    for (const char c : *text) {
        // Folding lets menu wording match the table: "Don't move or size" becomes dontmoveorsize,
        // which is Absolute.
        if (c == ' ' || c == '\'' || c == '-' || c == '_') continue;
        folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    const auto* found = std::find_if(std::begin(ANCHOR_MODES), std::end(ANCHOR_MODES),
                                     [&](const auto& entry) { return entry.first == folded; });
    // An unknown mode looks the same to the caller as no mode at all.
    if (found == std::end(ANCHOR_MODES)) return std::nullopt;
    return found->second;
}

}  // namespace orlith_engine::cmd
