/*
 * Turns the labels on the edges of a selection into workbook names for the cells beside them.
 * create_from_selection first collects candidates from the chosen edges, with name_from_label
 * making each label fit to be a name, then sets aside those that already exist unless they may be
 * replaced. The rest are written in one edit transaction. Names are compared in ASCII lower case
 * throughout, so the existing names, the duplicates and the removal must keep using the same key.
 */
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include "cmd/formulas/name_list.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;

// `formula` is a reference with its sheet and no leading equals sign, in the shape
// Sheet1!$B$2:$B$4.
struct Candidate {
    std::string name;
    std::string formula;
};

// Letters, numbers of any script and the period survive; other characters, spaces included, become
// underscores in name_from_label.
bool keeps_in_name(char32_t cp) {
    const auto c = static_cast<UChar32>(cp);
    return cp == U'.' || u_hasBinaryProperty(c, UCHAR_ALPHABETIC) || (U_GET_GC_MASK(c) & U_GC_N_MASK) != 0;
}

// An error cell still gives a label, its literal; a value that has no text form gives an empty
// one, which yields no name.
std::string label_text(const Value& value) {
    if (value.is_error()) return std::string(value.as_error().literal());
    auto text = value.to_text();
    return text.ok() ? std::move(text).value() : std::string();
}

// The label as a name, or empty when it makes none.
std::string name_from_label(std::string_view label) {
    const std::string_view trimmed = orlith_core::utf8::trim(label);
    std::string name;
    for (std::size_t at = 0; at < trimmed.size();) {
        const char32_t cp = orlith_core::utf8::decode(trimmed, at);
        if (keeps_in_name(cp))
            orlith_core::utf8::encode(cp, name);
        else
            name += '_';
    }
    // "Unit price" becomes "Unit_price". A name that is refused gets one more try behind an
    // underscore, so "2nd half" would be tried as "2nd_half" and then "_2nd_half"; if that fails
    // too, the label is dropped.
    if (!name.empty() && !valid_name(name)) name.insert(0, "_");
    return valid_name(name) ? name : std::string();
}

bool flag(const json& params, std::string_view key, bool fallback) {
    return bool_param(params, key).value_or(fallback);
}

}  // namespace

CommandResult create_from_selection(Session& session, const json& params) {
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    const orlith_core::addr::RangeRef area = ranges->empty() ? orlith_core::addr::RangeRef{} : ranges->front();
    const bool top = flag(params, "top", true), left = flag(params, "left", false);
    const bool bottom = flag(params, "bottom", false), right = flag(params, "right", false);
    const bool replace = flag(params, "replace", false);
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const Sheet* sheet = wb.sheet(wb.active_sheet_index().value_or(0));
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});

    // Signed 64-bit numbers let `r2 - 1` go below zero for a range ending in row 0, where the
    // clamp catches it; unsigned ones would wrap to a huge row.
    const std::int64_t r1 = area.start.row, c1 = area.start.col, r2 = area.end.row, c2 = area.end.col;
    const std::int64_t first_row = r1 + (top ? 1 : 0), last_row = std::max<std::int64_t>(0, r2 - (bottom ? 1 : 0));
    const std::int64_t first_col = c1 + (left ? 1 : 0), last_col = std::max<std::int64_t>(0, c2 - (right ? 1 : 0));
    const std::string prefix = orlith_formula::printer::quote_sheet(sheet->name) + "!";
    const auto cell = [](std::int64_t row, std::int64_t col) {
        return CellRef{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)};
    };
    std::vector<Candidate> candidates;
    const auto add = [&](std::int64_t label_row, std::int64_t label_col, CellRef from, CellRef to) {
        std::string name = name_from_label(label_text(
            sheet->value(static_cast<std::uint32_t>(label_row), static_cast<std::uint32_t>(label_col))));
        if (name.empty()) return;
        candidates.push_back({std::move(name), prefix + absolute_cell(from) + ":" + absolute_cell(to)});
    };
    // For A1:C4 with top and left on, the data is B2:C4: B1 names B2:B4, C1 names C2:C4, and A2
    // names B2:C2. The corner A1 names nothing, because both loops run over the data's own rows
    // and columns. A one-row selection with top on leaves no data and is passed over.
    if (first_row <= last_row && first_col <= last_col) {
        for (const auto& [on, row] : {std::pair{top, r1}, std::pair{bottom, r2}})
            if (on)
                for (std::int64_t col = first_col; col <= last_col; ++col)
                    add(row, col, cell(first_row, col), cell(last_row, col));
        for (const auto& [on, col] : {std::pair{left, c1}, std::pair{right, c2}})
            if (on)
                for (std::int64_t row = first_row; row <= last_row; ++row)
                    add(row, col, cell(row, first_col), cell(row, last_col));
    }

    // Keys in ASCII lower case: one hash look-up per label instead of a walk of the name list.
    std::unordered_set<std::string> existing;
    // Only workbook-wide names can collide, since the new ones have no scope; a sheet's own name
    // of the same spelling is neither skipped nor removed.
    for (const DefinedName& name : wb.names)
        if (!name.scope) existing.insert(orlith_core::utf8::ascii_lowercase(name.name));
    std::vector<Candidate> created;
    json skipped = json::array();
    for (Candidate& candidate : candidates) {
        if (!replace && existing.contains(orlith_core::utf8::ascii_lowercase(candidate.name)))
            skipped.push_back(candidate.name);
        else
            created.push_back(std::move(candidate));
    }
    // Each name is made as if removed and appended in turn: the last label of a name wins.
    std::unordered_map<std::string, std::size_t> last;
    // Labels "Cost" and "cost" share the key "cost", which ends up at index 1, so only the second
    // becomes a name.
    for (std::size_t i = 0; i < created.size(); ++i) last[orlith_core::utf8::ascii_lowercase(created[i].name)] = i;
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        // Formulas anywhere may use these names, and no changed cells are listed here, so
        // everything is recalculated.
        ctx.recalc_all = true;
        // This removes something only with `replace` on; otherwise colliding labels were skipped
        // and `last` holds no existing name.
        std::erase_if(ctx.wb.names, [&](const DefinedName& name) {
            return !name.scope && last.contains(orlith_core::utf8::ascii_lowercase(name.name));
        });
        for (std::size_t i = 0; i < created.size(); ++i) {
            // The index operator adds no entry here, as the loop above filled in a key for each
            // created name.
            if (last[orlith_core::utf8::ascii_lowercase(created[i].name)] != i) continue;
            ctx.wb.names.push_back(DefinedName{.name = created[i].name, .scope = std::nullopt,
                                               .formula = created[i].formula, .comment = {}});
        }
        return {};
    });
    if (!done) return done.error();
    return json{{"created", created.size()}, {"skipped", std::move(skipped)}};
}

}  // namespace orlith_engine::cmd::formulas
