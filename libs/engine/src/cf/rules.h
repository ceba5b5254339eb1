#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_core/value.h"
#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/features/cf_rule.h"

namespace orlith_engine::cf {

// An error's literal, any other value's text (empty for an empty value).
std::string cell_text(const orlith_core::value::Value& v);

// The cell a rule is tested at, what it holds and where its formulas are anchored.
struct RuleSite {
    const orlith_model::workbook::Workbook& book;
    std::uint32_t sheet = 0;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    std::uint32_t anchor_row = 0;
    std::uint32_t anchor_col = 0;
    const orlith_core::value::Value& v;
    std::string_view text;
    const CfCache::Formulas& formulas;
};

// What the statistics of a rule's kind must hold.
struct StatsNeeds {
    bool numbers = false;
    bool counts = false;
};
StatsNeeds needs_of(const orlith_model::features::CfRule& rule);

// The formulas of CellIs (a, then b) and Expression, parsed for shifting to any cell.
CfCache::Formulas parse_formulas(const orlith_model::features::CfRule& rule);

// Whether a style rule (every kind but the three graphical ones) matches.
bool matches(const orlith_model::features::CfRule& rule, const RuleSite& site, const RuleStats& stats);

// The day that a time-period rule is tested against.
bool in_time_period(std::string_view period, double value, orlith_core::date::DateSystem system);

// Lays a matching rule's style over the look's: the first wholly, later ones only
// where the look has nothing yet.
void combine_style(CfLook& look, const orlith_model::style::Style& style);

// The graphical kinds add their part to the look; false for any other kind.
bool add_graphic(const orlith_model::features::CfRule& rule, const RuleSite& site, const RuleStats& stats,
                 CfLook& look);

}  // namespace orlith_engine::cf
