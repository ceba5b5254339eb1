/*
 * Carries the formula texts of a workbook through a tree mapping, be it a structural edit or a
 * rename. Each text is parsed, mapped with the name of the sheet it stands on, and printed again;
 * one that does not parse is left alone. The texts are changed on copies of a sheet's lists, and
 * the sheet is opened for writing only after a difference is found. `rewrite` handles the cell
 * formulas first and then passes the same edits on to charts, sparklines, rules, validations and
 * pivot sources.
 */
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_engine/cmd/edit/rewrite.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_formula/parser.h"
#include "orlith_formula/printer.h"

#include "cmd/texts/rule_texts.h"

namespace orlith_engine::cmd::sheet {
namespace {

namespace adjust = orlith_formula::adjust;
namespace ast = orlith_formula::ast;
using orlith_model::features::CfRule;
using orlith_model::sheet::Sheet;

// What a rewrite does to the formula texts of one host sheet.
struct TextRewrite {
    // Both members only borrow, so the host name and the mapping must outlive this object.
    std::string_view host;
    const TreeMap& map;

    // The text rewritten, a leading "=" kept; none when it does not parse.
    std::optional<std::string> adjusted(std::string_view text, bool references_only = false) const {
        auto parsed = orlith_formula::parser::parse_syntax(text);
        if (!parsed) return std::nullopt;
        // With `references_only`, a text that parses as anything but a single reference is left as
        // it is; pivot sources use this.
        if (references_only && parsed->kind() != ast::Expr::Kind::Ref) return std::nullopt;
        // The "=" is put back by hand, so "=A1" keeps its sign and "A1" does not gain one.
        std::string out = text.starts_with('=') ? "=" : "";
        out += orlith_formula::printer::print(map(std::move(parsed).value(), host));
        return out;
    }

    // Stores the reprinted text (with `reprint`) or only a changed one; gives whether the text changed.
    bool reprint_or_change(std::string& text, bool reprint) const {
        if (!reprint) return change(text);
        auto out = adjusted(text);
        if (!out) return false;
        const bool changed = *out != text;
        text = std::move(*out);
        return changed;
    }

    // Gives whether the text changed.
    bool change(std::string& text, bool references_only = false) const {
        auto out = adjusted(text, references_only);
        // The comparison is between texts, so a formula the printer merely spells differently
        // counts as changed too.
        if (!out || *out == text) return false;
        text = std::move(*out);
        return true;
    }

    bool change(std::optional<std::string>& text) const { return text && change(*text); }

    bool change(CfRule& rule) const {
        return texts::change_rule_texts(rule, [this](std::string& text) { return change(text); });
    }
};

// Rules, validations and pivot sources of a sheet are written only when a text
// changed, so an untouched sheet stays shared with the document.
void rewrite_rules(orlith_model::workbook::Workbook& wb, std::size_t index, const TextRewrite& texts) {
    // The three lists are copied while the sheet is still shared, and `shown` is not used again
    // once the sheet has been opened for writing.
    const Sheet& shown = *wb.sheets[index];
    auto formats = shown.cond_formats;
    bool formats_changed = false;
    // `|=` does not short-circuit, so every rule is rewritten even after the first change; `||`
    // would stop calling `change`.
    for (auto& format : formats) formats_changed |= texts.change(format.rule);
    auto validations = shown.validations;
    bool validations_changed = false;
    for (auto& validation : validations) {
        validations_changed |= texts.change(validation.f1);
        validations_changed |= texts.change(validation.f2);
    }
    auto pivots = shown.pivots;
    bool pivots_changed = false;
    for (auto& pivot : pivots) pivots_changed |= texts.change(pivot.source, true);
    if (!formats_changed && !validations_changed && !pivots_changed) return;
    Sheet& sheet = *wb.sheet_mut(index);
    if (formats_changed) sheet.cond_formats = std::move(formats);
    if (validations_changed) sheet.validations = std::move(validations);
    if (pivots_changed) sheet.pivots = std::move(pivots);
}

// Series and sparkline texts; the sheet is copied only when one changed.
void rewrite_drawn_sources(orlith_model::workbook::Workbook& wb, std::size_t index, const TextRewrite& texts,
                           FeatureTexts which) {
    const bool reprint = which.reprint_series;
    const Sheet& shown = *wb.sheets[index];
    // Sheets with nothing drawn leave before any list is copied.
    if (shown.charts.empty() && shown.sparklines.empty()) return;
    auto charts = shown.charts;
    bool changed = false;
    for (auto& chart : charts) {
        if (which.sources_and_sizes) changed |= texts.change(chart.source);
        for (auto& series : chart.series) {
            changed |= texts.reprint_or_change(series.values, reprint);
            if (series.categories) changed |= texts.reprint_or_change(*series.categories, reprint);
            if (series.name) changed |= texts.reprint_or_change(*series.name, reprint);
            if (which.sources_and_sizes) changed |= texts.change(series.bubble_sizes);
        }
    }
    auto sparklines = shown.sparklines;
    for (auto& sparkline : sparklines) {
        changed |= texts.reprint_or_change(sparkline.source, reprint);
        // An empty dates text means there is nothing to rewrite, so it is not handed to the
        // parser.
        if (!sparkline.kept.dates.empty()) changed |= texts.reprint_or_change(sparkline.kept.dates, reprint);
    }
    if (!changed) return;
    Sheet& sheet = *wb.sheet_mut(index);
    // One flag covers both lists, so a change in either stores both; the other then holds the same
    // content as before.
    sheet.charts = std::move(charts);
    sheet.sparklines = std::move(sparklines);
}

}  // namespace

void rewrite_feature_texts(orlith_model::workbook::Workbook& wb, const TreeMap& map, FeatureTexts which) {
    for (std::size_t i = 0; i < wb.sheets.size(); ++i) {
        // The name is copied because the sheet may be replaced when it is opened for writing,
        // while `texts` still holds a view of it.
        const std::string host = wb.sheets[i]->name;
        const TextRewrite texts{.host = host, .map = map};
        rewrite_drawn_sources(wb, i, texts, which);
        rewrite_rules(wb, i, texts);
    }
}

void rewrite(orlith_model::workbook::Workbook& wb, std::string_view sheet_name, const adjust::Edit& edit) {
    // The span covers the caller's single edit, which lives until the call returns.
    rewrite(wb, sheet_name, std::span(&edit, 1));
}

void rewrite(orlith_model::workbook::Workbook& wb, std::string_view sheet_name, std::span<const adjust::Edit> edits) {
    edit::rewrite_all_formulas(wb, sheet_name, edits);
    rewrite_feature_texts(
        wb,
        [&](ast::Expr tree, std::string_view host) {
            // Edits apply in order, each to the result of the one before, so a later edit must be
            // given in the coordinates the earlier ones leave. `host` is the sheet the formula
            // stands on and `sheet_name` the edited one; adjusting needs both to tell whether a
            // reference without a sheet name is affected.
            for (const adjust::Edit& edit : edits) tree = adjust::adjust(std::move(tree), host, sheet_name, edit);
            return tree;
        },
        FeatureTexts{.reprint_series = true, .sources_and_sizes = false});
}

}  // namespace orlith_engine::cmd::sheet
