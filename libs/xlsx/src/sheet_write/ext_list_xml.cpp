/*
 * Writes the sheet's extension list: solid data bars, which need the x14 form, and sparkline
 * groups. ext_list_xml collects both blocks in one string and adds the surrounding element only if
 * something was written. The data bars take their ids from the same priorities that
 * cond_formats_xml uses, so both must be given the same vector. Neighbouring sparklines with equal
 * settings are joined into one group.
 */
#include "append.h"
#include "orlith_formula/printer.h"
#include "orlith_xlsx/sheet_read/sparkline_group.h"
#include "orlith_xlsx/sheet_write/cf_rule_xml.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_model::features::CfRule;
using orlith_model::features::SparklineKind;

std::string namespaces() {
    return " xmlns:x14=\"" + std::string(write::uri::X14_MAIN) + "\" xmlns:xm=\"" + std::string(write::uri::XM_MAIN) +
           "\"";
}

void data_bars(std::string& out, const orlith_model::sheet::Sheet& sheet,
               const std::vector<std::uint32_t>& priorities) {
    std::string body;
    const auto kept_of = kept_thresholds(sheet);
    for (std::size_t i = 0; i < sheet.cond_formats.size(); ++i) {
        const auto& format = sheet.cond_formats[i];
        const auto* bar = std::get_if<CfRule::DataBar>(&format.rule);
        // Bars with a gradient need no entry here, and one without ranges has no sqref to write.
        if (format.ranges.empty() || bar == nullptr || bar->gradient) continue;
        const auto* kept = kept_of[i];
        // Gives the n-th kept threshold, 0 for the minimum and 1 for the maximum, or null when
        // nothing was kept or the list is too short.
        const auto x14 = [kept](std::size_t n) {
            return kept && n < kept->x14_cfvos.size() ? &kept->x14_cfvos[n] : nullptr;
        };
        body += "<x14:conditionalFormatting><x14:cfRule type=\"dataBar\" id=\"" + data_bar_id(priorities[i]) +
                "\"><x14:dataBar gradient=\"0\">" + x14_cfvo(bar->min, x14(0)) + x14_cfvo(bar->max, x14(1)) +
                "</x14:dataBar></x14:cfRule><xm:sqref>" + sqref(format.ranges) +
                "</xm:sqref></x14:conditionalFormatting>";
    }
    if (body.empty()) return;
    out += "<ext uri=\"{78C0D931-6437-407d-A8A1-0F90B4350D7D}\"" + namespaces() + "><x14:conditionalFormattings>" +
           body + "</x14:conditionalFormattings></ext>";
}

// Sparklines read from one group are written as one group again while nothing has
// set them apart; one made here is a group of its own.
bool same_group(const orlith_model::features::Sparkline& a, const orlith_model::features::Sparkline& b) {
    // Group 0 marks a sparkline that was not read from a group, so two of those never join even
    // when all their settings match.
    return a.kept.group != 0 && a.kind == b.kind && a.color == b.color && a.markers == b.markers && a.kept == b.kept;
}

void group_head(std::string& out, const orlith_model::features::Sparkline& s) {
    out += "<x14:sparklineGroup";
    // Only a group made here gets this default; one that was read brings its own attributes
    // through kept.attrs.
    if (s.kept.group == 0) out += " displayEmptyCellsAs=\"gap\"";
    // The names are checked: a document's kept settings are data, never markup.
    for (const auto& [name, value] : s.kept.attrs) {
        if (sheet_read::sparkline_name_in(sheet_read::SPARKLINE_KEPT_ATTRS, name))
            out += " " + name + "=\"" + xml::esc_attr(value) + "\"";
    }
    if (s.kind == SparklineKind::Column) out += " type=\"column\"";
    if (s.kind == SparklineKind::WinLoss) out += " type=\"stacked\"";
    if (s.markers) out += " markers=\"1\"";
    out += "><x14:colorSeries ";
    // An automatic color has no value to write, so a fixed blue stands in for it.
    out += s.color == orlith_model::style::Color::Auto() ? "rgb=\"FF376092\"" : styles::color_attrs(s.color);
    out += "/>";
    // The outer loop runs over the fixed list of names, so the color elements come out in that
    // list's order whatever order they were kept in, and a kept name that isn't on the list is
    // dropped.
    for (const std::string_view name : sheet_read::SPARKLINE_KEPT_COLORS) {
        for (const auto& [kept_name, color] : s.kept.colors) {
            if (kept_name == name) out += "<x14:" + kept_name + " " + styles::color_attrs(color) + "/>";
        }
    }
    if (!s.kept.dates.empty()) out += "<xm:f>" + xml::esc(s.kept.dates) + "</xm:f>";
    out += "<x14:sparklines>";
}

void sparklines(std::string& out, const orlith_model::sheet::Sheet& sheet) {
    if (sheet.sparklines.empty()) return;
    out += "<ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\" xmlns:x14=\"" + std::string(write::uri::X14_MAIN) +
           "\"><x14:sparklineGroups xmlns:xm=\"" + std::string(write::uri::XM_MAIN) + "\">";
    const auto& all = sheet.sparklines;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& s = all[i];
        // Opening looks back and closing looks ahead, and both test the same pair in the same
        // order, so a group ends exactly where the next begins. With sparklines A, A, B the head
        // is written at the first A and at B, and the end at the second A and at B. Equal
        // sparklines that aren't adjacent form separate groups.
        if (i == 0 || !same_group(all[i - 1], s)) group_head(out, s);
        // A source without a sheet name refers to this sheet, so the quoted name is put in front:
        // A1:A5 becomes the sheet name, "!" and A1:A5.
        const std::string source = s.source.find('!') != std::string::npos
                                       ? s.source
                                       : orlith_formula::printer::quote_sheet(sheet.name) + "!" + s.source;
        out += "<x14:sparkline><xm:f>" + xml::esc(source) + "</xm:f><xm:sqref>";
        append_cell(out, s.cell.row, s.cell.col);
        out += "</xm:sqref></x14:sparkline>";
        if (i + 1 == all.size() || !same_group(s, all[i + 1])) out += "</x14:sparklines></x14:sparklineGroup>";
    }
    out += "</x14:sparklineGroups></ext>";
}

}  // namespace

void ext_list_xml(std::string& out, const orlith_model::sheet::Sheet& sheet,
                  const std::vector<std::uint32_t>& priorities) {
    std::string body;
    data_bars(body, sheet, priorities);
    sparklines(body, sheet);
    if (!body.empty()) out += "<extLst>" + body + "</extLst>";
}

}  // namespace orlith_xlsx::sheet_write
