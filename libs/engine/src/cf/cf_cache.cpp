/*
 * Works out what conditional formatting adds to one cell. The formats covering the cell are taken
 * by ascending priority number; a graphical rule adds its part to the look, any other rule is
 * tested and its style combined in. Statistics and parsed formulas are built once per format
 * position and then reused, so later cells need not read the ranges again.
 */
#include "orlith_engine/cf/cf_cache.h"

#include <algorithm>
#include <iterator>

#include "cf/rules.h"
#include "orlith_engine/cf/rule_formula.h"

namespace orlith_engine::cf {

using orlith_core::value::Value;
namespace rule = orlith_model::features::cf_rule;

namespace {

bool covers(const orlith_model::features::CondFormat& format, std::uint32_t row, std::uint32_t col) {
    return std::any_of(format.ranges.begin(), format.ranges.end(), [&](const auto& r) {
        return r.start.row <= row && row <= r.end.row && r.start.col <= col && col <= r.end.col;
    });
}

// The style a style rule lays over a matching cell; none for the graphical kinds.
const orlith_model::style::Style* style_of(const orlith_model::features::CfRule& rule) {
    return std::visit(
        [](const auto& r) -> const orlith_model::style::Style* {
            if constexpr (requires { r.style.value; }) {
                return &*r.style.value;
            } else {
                return nullptr;
            }
        },
        static_cast<const orlith_model::features::CfRule::variant&>(rule));
}

}  // namespace

// A hit is decided by the position alone: neither the sheet nor the format's content is compared,
// so an entry fits only the sheet and state it was built from.
const CfCache::Entry& CfCache::entry(const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                                     std::size_t position) {
    if (const auto found = entries_.find(position); found != entries_.end()) return found->second;
    const auto& sheet = *book.sheet(sheet_index);
    const auto& format = sheet.cond_formats[position];
    const StatsNeeds needs = needs_of(format.rule);
    // Formats with equal ranges and equal needs share one set of statistics, so a Top10 and an
    // AboveAverage rule over the same ranges cause a single gather.
    auto same = std::find_if(gathered_.begin(), gathered_.end(), [&](const Gathered& g) {
        return g.ranges == format.ranges && g.numbers == needs.numbers && g.counts == needs.counts;
    });
    if (same == gathered_.end()) {
        gathered_.push_back({format.ranges, needs.numbers, needs.counts,
                             orlith_core::Shared<RuleStats>(gather(sheet, format.ranges, needs.numbers, needs.counts))});
        same = std::prev(gathered_.end());
    }
    Formulas formulas = parse_formulas(format.rule);
    // Literals stay index for index with the trees; a tree that is no literal leaves an empty
    // slot.
    for (const auto& tree : formulas.trees) formulas.literals.push_back(literal_value(book, sheet_index, tree));
    return entries_.emplace(position, Entry{same->stats, std::move(formulas)}).first->second;
}

std::optional<CfLook> CfCache::look(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                    std::uint32_t row, std::uint32_t col) {
    const auto* s = book.sheet(sheet);
    if (s == nullptr || s->cond_formats.empty()) return std::nullopt;
    std::vector<std::size_t> selected;
    for (std::size_t i = 0; i < s->cond_formats.size(); ++i) {
        if (covers(s->cond_formats[i], row, col)) selected.push_back(i);
    }
    if (selected.empty()) return std::nullopt;
    // Stable, so formats of equal priority keep their order in the sheet's list.
    std::stable_sort(selected.begin(), selected.end(), [&](std::size_t a, std::size_t b) {
        return s->cond_formats[a].priority < s->cond_formats[b].priority;
    });

    // The site refers to this value and views this text, so both must outlive the loop.
    const Value v = s->value(row, col);
    const std::string text = cell_text(v);
    CfLook look;
    bool added = false;
    for (const std::size_t position : selected) {
        const auto& format = s->cond_formats[position];
        const Entry& cached = entry(book, sheet, position);
        const RuleStats& stats = *cached.stats;
        const auto anchor = format.ranges.empty() ? orlith_core::addr::CellRef{row, col} : format.ranges.front().start;
        const RuleSite site{book, sheet, row, col, anchor.row, anchor.col, v, text, cached.formulas};
        if (add_graphic(format.rule, site, stats, look)) {
            // A graphical rule may add nothing, as on a text cell, so the look itself is asked.
            added = added || look.fill || look.bar || look.icon;
            continue;
        }
        if (!matches(format.rule, site, stats)) continue;
        if (const auto* style = style_of(format.rule)) combine_style(look, *style);
        added = true;
        if (format.stop_if_true) break;
    }
    if (!added) return std::nullopt;
    return look;
}

}  // namespace orlith_engine::cf
