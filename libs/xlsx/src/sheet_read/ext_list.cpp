#include <algorithm>
#include <string>

#include "elements.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/styles/read.h"
#include "pass.h"

// The Excel 2010 extensions the model holds: data-bar gradients, extension validations
// and sparkline groups.
namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::SparklineKind;

// False when the rule could not be applied in full.
bool apply_bar_extension(Pass& pass, const xml::El& rule) {
    const auto id = rule.attr("id");
    if (!id) return false;
    const auto found = pass.ctx.rule_ids.find(std::string(*id));
    if (found == pass.ctx.rule_ids.end() || found->second >= pass.sheet.cond_formats.size()) return false;
    const xml::El* bar = rule.child("dataBar");
    auto* base = std::get_if<orlith_model::features::CfRule::DataBar>(&pass.sheet.cond_formats[found->second].rule);
    if (bar == nullptr || base == nullptr) return false;
    base->gradient = bar->attr_bool("gradient") != false;
    const bool other_attr =
        std::any_of(bar->attrs.begin(), bar->attrs.end(), [](const xml::Attr& a) { return a.name != "gradient"; });
    const bool other_child =
        std::any_of(bar->children.begin(), bar->children.end(), [](const xml::El& c) { return c.name != "cfvo"; });
    return !other_attr && !other_child;
}

void read_rule_extensions(Pass& pass, const xml::El& el) {
    bool skipped = false;
    for (const xml::El& formatting : el.kids("conditionalFormatting")) {
        for (const xml::El& rule : formatting.kids("cfRule")) {
            if (!apply_bar_extension(pass, rule)) skipped = true;
        }
    }
    if (skipped) pass.ctx.report.warn("some Excel 2010 conditional format extensions were skipped");
}

std::optional<orlith_core::addr::CellRef> one_cell(const xml::El* sqref) {
    if (sqref == nullptr) return std::nullopt;
    const auto cell = orlith_core::addr::parse_a1_prefix(orlith_core::utf8::trim(sqref->text));
    if (!cell || !cell->rest.empty()) return std::nullopt;
    return orlith_core::addr::CellRef{cell->row, cell->col};
}

void read_sparkline_groups(Pass& pass, const xml::El& el) {
    for (const xml::El& group : el.kids("sparklineGroup")) {
        const auto type = group.attr("type");
        const SparklineKind kind = type == "column"    ? SparklineKind::Column
                                   : type == "stacked" ? SparklineKind::WinLoss
                                                       : SparklineKind::Line;
        const xml::El* series = group.child("colorSeries");
        const auto color =
            series != nullptr ? styles::read_color(*series, pass.ctx.indexed_colors) : orlith_model::style::Color{};
        const bool markers = group.attr_bool("markers") == true;
        const xml::El* lines = group.child("sparklines");
        if (lines == nullptr) continue;
        for (const xml::El& line : lines->kids("sparkline")) {
            const auto cell = one_cell(line.child("sqref"));
            if (!cell) continue;
            const xml::El* f = line.child("f");
            pass.sheet.sparklines.push_back({.cell = *cell,
                                             .source = f != nullptr ? std::string(orlith_core::utf8::trim(f->text)) : "",
                                             .kind = kind,
                                             .color = color,
                                             .markers = markers});
        }
    }
}

}  // namespace

void read_ext_list(Pass& pass, const xml::El& el) {
    for (const xml::El& ext : el.kids("ext")) {
        for (const xml::El& child : ext.children) {
            if (child.name == "conditionalFormattings") {
                read_rule_extensions(pass, child);
            } else if (child.name == "dataValidations") {
                read_validations(pass, child);
            } else if (child.name == "sparklineGroups") {
                read_sparkline_groups(pass, child);
            }
        }
    }
}

}  // namespace orlith_xlsx::sheet_read
