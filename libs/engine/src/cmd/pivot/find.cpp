/*
 * Works out which pivot table a command means and returns its sheet and its index on that sheet.
 * With a `pivot` parameter it matches by name or id, trying the active sheet before the others;
 * without one the active cell decides. It changes nothing, and the commands pass the position on
 * to update.
 */
#include <cstdint>
#include <limits>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::pivot {
namespace {

using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_model::sheet::Sheet;

// The id a JSON value names: an integer as written, within 32 bits. A larger
// number must match nothing rather than the largest id.
std::optional<std::uint32_t> id_of(const nlohmann::json& value) {
    std::uint64_t id = 0;
    if (value.is_number_unsigned()) {
        id = value.get<std::uint64_t>();
    } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        // A json value built from a signed C++ integer stays signed even when it is not negative,
        // so the unsigned test alone would miss it. Negative numbers and fractions yield no id.
        id = static_cast<std::uint64_t>(value.get<std::int64_t>());
    } else {
        return std::nullopt;
    }
    // Without this check the cast would wrap: 4294967296 would turn into 0 and could match a table
    // with id 0.
    if (id > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

// A string is compared with names only, so "3" does not find the table with id 3. A value that is
// neither a string nor a valid id matches nothing.
bool matches(const PivotTable& def, const nlohmann::json& wanted, std::optional<std::uint32_t> id) {
    if (wanted.is_string()) return eq_ignore_ascii_case(def.name, wanted.get_ref<const std::string&>());
    return id && def.id == *id;
}

std::optional<std::size_t> find_in(const Sheet& sheet, const nlohmann::json& wanted,
                                   std::optional<std::uint32_t> id) {
    for (std::size_t i = 0; i < sheet.pivots.size(); ++i) {
        if (matches(sheet.pivots[i], wanted, id)) return i;
    }
    return std::nullopt;
}

// The first report holding the active cell, else the sheet's last pivot table.
std::size_t at_cell(const Sheet& sheet, orlith_core::addr::CellRef at) {
    for (std::size_t i = 0; i < sheet.pivots.size(); ++i) {
        // A table with no recorded range is skipped. Both ends of the range are inclusive.
        const auto& range = sheet.pivots[i].last_range;
        if (range && range->start.row <= at.row && at.row <= range->end.row && range->start.col <= at.col &&
            at.col <= range->end.col) {
            return i;
        }
    }
    // The sheet must have at least one pivot table, or this subtraction would wrap around;
    // find_pivot checks that before calling.
    return sheet.pivots.size() - 1;
}

}  // namespace

orlith_core::Result<PivotPos, EngineError> find_pivot(const Session& session, const nlohmann::json& params) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const std::size_t active = wb.active_sheet_index().value_or(0);
    const nlohmann::json* wanted = params.is_object() && params.contains("pivot") ? &params["pivot"] : nullptr;
    // An explicit null is treated like a missing `pivot`.
    if (!wanted || wanted->is_null()) {
        const Sheet* sheet = wb.sheet(active);
        if (!sheet || sheet->pivots.empty()) {
            return EngineError(EngineError::Unavailable{"pivot", "select a cell in a PivotTable (or pass `pivot`)"});
        }
        return PivotPos{active, at_cell(*sheet, (*doc)->sel.active)};
    }
    const auto id = id_of(*wanted);
    if (const Sheet* sheet = wb.sheet(active)) {
        // The active sheet goes first, so its table wins if another sheet has one that matches as
        // well.
        if (auto found = find_in(*sheet, *wanted, id)) return PivotPos{active, *found};
    }
    for (std::size_t s = 0; s < wb.sheets.size(); ++s) {
        if (s == active) continue;
        if (auto found = find_in(*wb.sheet(s), *wanted, id)) return PivotPos{s, *found};
    }
    const std::string shown = wanted->is_string() ? wanted->get<std::string>() : json_text(*wanted);
    return bad("pivot", "no PivotTable `" + shown + "`");
}

}  // namespace orlith_engine::cmd::pivot
