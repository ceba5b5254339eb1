/*
 * Walks the ext entries of a sheet's extension list and picks a reader by the name of each child
 * element. Data-bar extensions do not add rules: they amend records already in
 * pass.sheet.cond_formats, found through the ids that read_cf put in rule_ids, so the conditional
 * formats have to be read first. Extension validations are appended by the same reader as the main
 * ones. Sparkline groups are flattened into one record per sparkline, each carrying the settings
 * of its group.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "elements.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/sheet_read/sparkline_group.h"
#include "orlith_xlsx/sheet_write/cf_rule_xml.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/xml/el_write.h"
#include "pass.h"

// The Excel 2010 extensions the model holds: data-bar gradients, extension validations
// and sparkline groups.
namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::SparklineKind;

// The extension's thresholds' attributes as read where the writer would write others,
// while they are the base rule's two ends.
void keep_x14_cfvos(Pass& pass, const xml::El& bar, std::size_t format) {
    // std::get throws on another kind of rule; the caller has already checked that this one is a
    // data bar. The pointers below follow file order, lower end first.
    const auto& base = std::get<orlith_model::features::CfRule::DataBar>(pass.sheet.cond_formats[format].rule);
    const orlith_model::features::CfValueKind* values[] = {&base.min, &base.max};
    std::vector<std::string> texts;
    bool differs = false;
    for (const xml::El& cfvo : bar.kids("cfvo")) {
        const bool formula_only = std::all_of(cfvo.children.begin(), cfvo.children.end(),
                                              [](const xml::El& c) { return c.name == "f"; });
        // An f child holds the threshold's value and is accepted; another child, or a third cfvo,
        // means attributes alone cannot describe the bar, so nothing is stored.
        if (!formula_only || texts.size() == 2) return;
        texts.push_back(xml::attrs_text(cfvo));
        differs = differs || texts.back() != sheet_write::x14_cfvo_attrs(*values[texts.size() - 1]);
    }
    // Indexing creates the entry if the base thresholds needed none, which leaves its cfvos list
    // empty.
    if (differs && texts.size() == 2) pass.cfvo_texts[format].x14_cfvos = std::move(texts);
}

// False when the rule could not be applied in full.
bool apply_bar_extension(Pass& pass, const xml::El& rule) {
    const auto id = rule.attr("id");
    if (!id) return false;
    const auto found = pass.ctx.rule_ids.find(std::string(*id));
    // The id must be known and its index must lie within this sheet's list before the rule is
    // looked up.
    if (found == pass.ctx.rule_ids.end() || found->second >= pass.sheet.cond_formats.size()) return false;
    const xml::El* bar = rule.child("dataBar");
    auto* base = std::get_if<orlith_model::features::CfRule::DataBar>(&pass.sheet.cond_formats[found->second].rule);
    if (bar == nullptr || base == nullptr) return false;
    // Set before the checks for leftovers, so a false result can still have changed the rule: a
    // bar with gradient="0" and one more attribute loses its gradient and is also reported as
    // skipped. An absent gradient means true.
    base->gradient = bar->attr_bool("gradient") != false;
    keep_x14_cfvos(pass, *bar, found->second);
    const bool other_attr =
        std::any_of(bar->attrs.begin(), bar->attrs.end(), [](const xml::Attr& a) { return a.name != "gradient"; });
    // Children other than the thresholds, such as colours, are not carried over, so they count as
    // skipped.
    const bool other_child =
        std::any_of(bar->children.begin(), bar->children.end(), [](const xml::El& c) { return c.name != "cfvo"; });
    return !other_attr && !other_child;
}

// Gathers the failures into a flag so that the element gives at most one warning, however many
// rules were skipped.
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
    // Text left over after the first cell reference rules it out: "A1:B2" leaves ":B2" and gives
    // none.
    if (!cell || !cell->rest.empty()) return std::nullopt;
    return orlith_core::addr::CellRef{cell->row, cell->col};
}

// Collects what the sparkline record has no field of its own for: the listed attributes and
// colours, and the group's own f text as dates. The number is shared by all sparklines of the
// group.
orlith_model::features::SparklineGroupKept kept_group(const Pass& pass, const xml::El& group, std::uint32_t number) {
    orlith_model::features::SparklineGroupKept kept{.group = number, .attrs = {}, .colors = {}, .dates = {}};
    for (const xml::Attr& a : group.attrs) {
        if (sparkline_name_in(SPARKLINE_KEPT_ATTRS, a.name)) kept.attrs.emplace_back(a.name, a.value);
    }
    for (const xml::El& child : group.children) {
        if (sparkline_name_in(SPARKLINE_KEPT_COLORS, child.name)) {
            kept.colors.emplace_back(child.name, styles::read_color(child, pass.ctx.indexed_colors));
        }
    }
    if (const xml::El* dates = group.child("f")) kept.dates = std::string(orlith_core::utf8::trim(dates->text));
    // A lone sparkline with gaps for empty cells is what the writer makes of one of
    // the model's own: nothing to keep.
    std::size_t count = 0;
    if (const xml::El* lines = group.child("sparklines")) {
        for ([[maybe_unused]] const xml::El& line : lines->kids("sparkline")) ++count;
    }
    // With two or more sparklines the record is kept even if plain, because the shared number
    // shows that they belong together.
    const bool lone = count == 1;
    const bool plain = kept.colors.empty() && kept.dates.empty() && kept.attrs.size() == 1 &&
                       kept.attrs[0] == std::pair<std::string, std::string>{"displayEmptyCellsAs", "gap"};
    if (lone && plain) return {};
    return kept;
}

void read_sparkline_groups(Pass& pass, const xml::El& el) {
    std::uint32_t number = 0;
    for (const xml::El& group : el.kids("sparklineGroup")) {
        // Counted before the check for sparklines, so a group without them still uses up a number
        // and the numbers follow the order of groups in the element, starting at 1.
        ++number;
        const auto type = group.attr("type");
        // An absent or unknown type becomes Line.
        const SparklineKind kind = type == "column"    ? SparklineKind::Column
                                   : type == "stacked" ? SparklineKind::WinLoss
                                                       : SparklineKind::Line;
        const xml::El* series = group.child("colorSeries");
        const auto color =
            series != nullptr ? styles::read_color(*series, pass.ctx.indexed_colors) : orlith_model::style::Color{};
        const bool markers = group.attr_bool("markers") == true;
        const xml::El* lines = group.child("sparklines");
        if (lines == nullptr) continue;
        const auto kept = kept_group(pass, group, number);
        for (const xml::El& line : lines->kids("sparkline")) {
            const auto cell = one_cell(line.child("sqref"));
            // A sparkline whose place is not a single cell is dropped, and the rest of its group
            // is still read.
            if (!cell) continue;
            const xml::El* f = line.child("f");
            pass.sheet.sparklines.push_back({.cell = *cell,
                                             .source = f != nullptr ? std::string(orlith_core::utf8::trim(f->text)) : "",
                                             .kind = kind,
                                             .color = color,
                                             .markers = markers,
                                             .kept = kept});
        }
    }
}

}  // namespace

// Children with other names are passed over without a warning.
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
