/*
 * Answers two questions about the validation rules of the active sheet: would a given input be
 * accepted in one cell, and which filled cells break their rule. Both commands return early with
 * the error when there is no document or active sheet, and neither changes the workbook. The first
 * hands the decision to check_validation and turns a refusal into JSON. The second walks the
 * stored cells of each rule's ranges, clipped to the used range, finds the rule that governs each
 * cell and collects the A1 names of the refused ones.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "active_sheet.h"
#include "orlith_core/range_overlap.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "rule_check.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Validation;

// Circling stops looking at a range after this many positions, empty ones counted.
constexpr std::uint64_t CIRCLE_LIMIT = 100'000;

// Takes the later start and the earlier end, so A2:C9 with B1:D5 gives B2:C5. The two must
// overlap: otherwise an end lands before its start and the width computed from it is meaningless.
// The caller tests that first.
RangeRef intersection(const RangeRef& a, const RangeRef& b) {
    return {{std::max(a.start.row, b.start.row), std::max(a.start.col, b.start.col)},
            {std::min(a.end.row, b.end.row), std::min(a.end.col, b.end.col)}};
}

// Whether a rule before `rule` reaches into the range, so that some of its
// cells may be governed by another rule.
bool shadowed(const std::vector<Validation>& rules, std::size_t rule, const RangeRef& range) {
    // Stops before the rule itself, since a later rule does not count as shadowing. A false result
    // spares circle_invalid a governing_rule lookup for each cell.
    for (std::size_t earlier = 0; earlier < rule; ++earlier)
        for (const RangeRef& other : rules[earlier].ranges)
            if (orlith_core::addr::overlaps(other, range)) return true;
    return false;
}

}  // namespace

CommandResult validate_cmd(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto sheet = active_sheet(session);
    if (!sheet) return sheet.error();
    const auto given = cell_param(session, params, "cell");
    if (!given) return given.error();
    // An absent "cell" means the active cell, while a cell_param error has already returned above.
    const CellRef at = given->value_or((*doc)->sel.active);
    const auto refusal =
        check_validation(*(*doc)->wb, *sheet, at.row, at.col, str_param(params, "input").value_or(""));
    if (!refusal) return json{{"ok", true}};
    // A refused input is still a successful command: the refusal travels as data, with the title
    // and style taken from the rule that refused.
    return json{{"ok", false},
                {"message", refusal->message},
                {"title", refusal->rule.error_title},
                {"style", orlith_model::features::name(refusal->rule.error_style)}};
}

CommandResult circle_invalid(Session& session, const json&) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto sheet_index = active_sheet(session);
    if (!sheet_index) return sheet_index.error();
    const auto& wb = *(*doc)->wb;
    const auto& sheet = *wb.sheet(*sheet_index);
    json invalid = json::array();
    const auto used = sheet.used_range();
    // One check per rule for the whole run: the workbook does not change meanwhile.
    std::vector<std::optional<RuleCheck>> checks(sheet.validations.size());
    // The slot comes from pointer arithmetic, so the argument must be an element of
    // sheet.validations itself; a copy would give a meaningless index.
    const auto check_for = [&](const Validation& rule) -> RuleCheck& {
        auto& check = checks[static_cast<std::size_t>(&rule - sheet.validations.data())];
        if (!check) check.emplace(wb, *sheet_index, rule);
        return *check;
    };
    // A sheet with no used range skips the loop, and the result is an empty list.
    for (std::size_t r = 0; r < sheet.validations.size() && used; ++r) {
        for (const RangeRef& range : sheet.validations[r].ranges) {
            if (!orlith_core::addr::overlaps(range, *used)) continue;
            const RangeRef visited = intersection(range, *used);
            // Ends are inclusive, hence the + 1. Widening to 64 bits comes first so that rows
            // times width below cannot overflow.
            const std::uint64_t width = std::uint64_t{visited.end.col} - visited.start.col + 1;
            const bool other_rules = shadowed(sheet.validations, r, visited);
            for (const auto entry : sheet.cells.iter_range(visited)) {
                // Zero-based position counted row by row, gaps included: in B2:D10 the width is 3,
                // so C4 is at 2 * 3 + 1 = 7.
                const std::uint64_t place =
                    (std::uint64_t{entry.pos.row} - visited.start.row) * width + (entry.pos.col - visited.start.col);
                // Leaves only this range; the next one starts its own count.
                if (place >= CIRCLE_LIMIT) break;
                if (sheet.cell_pictures->contains(entry.pos)) continue;
                const std::string input = entry.cell.input_text();
                if (input.empty()) continue;
                // The cell lies in a range of rule r, so some rule covers it and the pointer is
                // used without a null test.
                const Validation* rule = other_rules ? governing_rule(sheet, entry.pos.row, entry.pos.col)
                                                     : &sheet.validations[r];
                if (check_for(*rule).refuses(entry.pos.row, entry.pos.col, input))
                    invalid.push_back(entry.pos.a1());
            }
        }
    }
    return json{{"invalid", std::move(invalid)}};
}

}  // namespace orlith_engine::cmd::data
