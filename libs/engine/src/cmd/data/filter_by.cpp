/*
 * Sets, replaces or removes one column's criterion in the active sheet's filter and returns the
 * number of hidden rows. filter_by first resolves the range, column and criterion, using the range
 * a new filter would get if none exists. It then installs that filter if needed, and finally swaps
 * the criterion and applies the filter within one edit transaction.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_model::features::FilterCriterion;

constexpr std::string_view ID = "data.filterBy";
constexpr std::uint32_t DEFAULT_TOP_COUNT = 10;

const json& member(const json& params, std::string_view key) {
    // Static, so the reference returned for a missing key stays valid. Otherwise the reference
    // points into params, which has to outlive it.
    static const json none;
    if (!params.is_object()) return none;
    const auto it = params.find(key);
    return it == params.end() ? none : *it;
}

bool has(const json& params, std::string_view key) { return params.is_object() && params.contains(key); }

// A JSON integer >= 0, its low 32 bits.
std::optional<std::uint32_t> count_param(const json& value) {
    if (value.is_number_unsigned()) return static_cast<std::uint32_t>(value.get<std::uint64_t>());
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
        return static_cast<std::uint32_t>(value.get<std::int64_t>());
    return std::nullopt;
}

FilterCriterion custom(const json& given) {
    const auto condition = [&](std::string_view op_key, std::string_view value_key) {
        // The dereference needs op_key to hold a string; both uses below test that with str_param
        // first.
        return FilterCriterion::Condition{std::string(*str_param(given, op_key)),
                                          edit::json_to_input(member(given, value_key))};
    };
    FilterCriterion::Custom c;
    c.a = str_param(given, "op") ? condition("op", "value")
                                 : FilterCriterion::Condition{"=", edit::json_to_input(member(given, "value"))};
    if (str_param(given, "op2")) c.b = condition("op2", "value2");
    // Matters only when op2 supplied a second condition; the two are joined by "and" unless told
    // otherwise.
    c.and_ = bool_param(given, "and").value_or(true);
    return c;
}

// None removes the column's criterion.
std::optional<FilterCriterion> criterion(const json& params) {
    // The order of the tests decides when several parameters are given: clear, values, custom,
    // top, aboveAverage. A call with none of them also returns none, so naming just a column
    // removes its criterion.
    if (bool_param(params, "clear") == true) return std::nullopt;
    // An empty array still makes a criterion, one that lists no text; it does not count as a
    // missing parameter.
    if (const json& values = member(params, "values"); values.is_array()) {
        FilterCriterion::Values v;
        for (const json& item : values) v.values.push_back(edit::json_to_input(item));
        v.blanks = bool_param(params, "blanks").value_or(false);
        return v;
    }
    if (has(params, "custom")) return custom(member(params, "custom"));
    if (has(params, "top")) {
        const json& top = member(params, "top");
        FilterCriterion::Top10 t;
        // member gives null when top is not an object, so the count then falls back to 10.
        t.count = count_param(member(top, "count")).value_or(DEFAULT_TOP_COUNT);
        t.bottom = bool_param(top, "bottom").value_or(false);
        t.percent = bool_param(top, "percent").value_or(false);
        return t;
    }
    // Tests presence, not the value: false is a criterion of its own and must not be taken for a
    // missing one.
    if (const auto above = bool_param(params, "aboveAverage")) return FilterCriterion::AboveAverage{*above};
    return std::nullopt;
}

// Counts every hidden row of the sheet, including those outside the filter range.
std::size_t hidden_rows(const orlith_model::sheet::Sheet& sheet) {
    return static_cast<std::size_t>(
        std::count_if(sheet.rows->begin(), sheet.rows->end(), [](const auto& entry) { return entry.second.hidden; }));
}

}  // namespace

CommandResult filter_by(Session& session, const json& params) {
    const auto index = active_sheet(session);
    if (!index) return index.error();
    const auto& existing = (*session.doc())->wb->sheet(*index)->autofilter;
    const bool create = !existing;
    // Every refusal comes before the filter is created, so a refusal changes nothing.
    const auto range = create ? filter_range(session, json::object())
                              : orlith_core::Result<RangeRef, EngineError>(existing->range);
    if (!range) return range.error();
    const auto column = column_param(member(params, "column"));
    if (!column) return bad(ID, "missing `column`");
    const auto col = column->in(range->start.col);
    // Letters can name a column left of the filter, so the lower bound is tested too; without it
    // the subtraction below would wrap.
    if (!col || *col < range->start.col || *col > range->end.col) return bad(ID, "column outside the filter range");
    // Criteria are stored relative to the filter's first column: in a filter starting at column 2,
    // sheet column 4 has offset 2.
    const std::uint32_t offset = *col - range->start.col;
    std::optional<FilterCriterion> wanted = criterion(params);

    if (create) {
        if (auto made = install_filter(session, json::object()); !made) return made.error();
        // Looked up afresh through the session, since `existing` was bound before install_filter
        // ran.
        if (!(*session.doc())->wb->sheet(*index)->autofilter) return EngineError(EngineError::Message{"no filter"});
    }
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(*index);
        if (!sheet) return sheet.error();
        if (auto& filter = (*sheet)->autofilter) {
            // Erasing before adding leaves at most one criterion for the column; when none is
            // wanted, this step is the whole removal.
            std::erase_if(filter->criteria, [&](const auto& entry) { return entry.first == offset; });
            if (wanted) filter->criteria.emplace_back(offset, std::move(*wanted));
        }
        apply_filter(ctx.wb, *index);
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    return json{{"hiddenRows", hidden_rows(*(*session.doc())->wb->sheet(*index))}};
}

}  // namespace orlith_engine::cmd::data
