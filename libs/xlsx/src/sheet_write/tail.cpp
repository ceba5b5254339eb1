#include "tail.h"

#include <algorithm>

#include "append.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/sheet_write/password_attrs.h"
#include "orlith_xlsx/sheet_write/ranges_xml.h"
#include "orlith_xlsx/sheet_write/scenarios_xml.h"

namespace orlith_xlsx::sheet_write {

namespace {

using orlith_core::addr::RangeRef;

bool intersects(const RangeRef& a, const RangeRef& b) noexcept {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col && b.start.col <= a.end.col;
}

void autofilter(std::string& out, const orlith_model::sheet::Sheet& sheet, write::Out& package) {
    if (const auto range = sheet_filter_range(sheet)) out += autofilter_xml(*range, sheet.autofilter->criteria, package);
}

}  // namespace

std::optional<RangeRef> sheet_filter_range(const orlith_model::sheet::Sheet& sheet) {
    if (!sheet.autofilter) return std::nullopt;
    const RangeRef& range = sheet.autofilter->range;
    if (std::any_of(sheet.tables.begin(), sheet.tables.end(),
                    [&](const auto& table) { return intersects(table.range, range); })) {
        return std::nullopt;
    }
    return range;
}

void protection_xml(std::string& out, const orlith_model::sheet::Sheet& sheet) {
    if (!sheet.protection) return;
    const auto& p = *sheet.protection;
    out += "<sheetProtection sheet=\"1\"";
    if (!p.edit_objects) out += " objects=\"1\"";
    if (!p.edit_scenarios) out += " scenarios=\"1\"";
    const std::pair<bool, std::string_view> allowed[] = {
        {p.format_cells, "formatCells"}, {p.format_columns, "formatColumns"},
        {p.format_rows, "formatRows"},   {p.insert_columns, "insertColumns"},
        {p.insert_rows, "insertRows"},   {p.delete_columns, "deleteColumns"},
        {p.delete_rows, "deleteRows"},   {p.sort, "sort"},
        {p.autofilter, "autoFilter"},
    };
    for (const auto& [on, name] : allowed) {
        if (on) append_attr(out, name, "0");
    }
    if (!p.select_locked) out += " selectLockedCells=\"1\"";
    if (!p.select_unlocked) out += " selectUnlockedCells=\"1\"";
    if (p.password) out += password_attrs(*p.password, "");
    out += "/>";
}

void merges_xml(std::string& out, const orlith_model::sheet::Sheet& sheet) {
    const auto wide = [](const RangeRef& r) { return r.start != r.end; };
    const auto count = std::count_if(sheet.merges.begin(), sheet.merges.end(), wide);
    if (count == 0) return;
    out += "<mergeCells";
    append_attr(out, "count", std::uint64_t(count));
    out += '>';
    for (const RangeRef& range : sheet.merges) {
        if (wide(range)) out += "<mergeCell ref=\"" + range.a1() + "\"/>";
    }
    out += "</mergeCells>";
}

void write_tail(std::string& out, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                const Prepared& prepared, write::Rels& rels, write::Out& package) {
    const auto& sheet = *book.sheet(sheet_index);
    protection_xml(out, sheet);
    out += protected_ranges_xml(sheet.edit_ranges);
    scenarios_xml(out, book, sheet);
    autofilter(out, sheet, package);
    merges_xml(out, sheet);
    const std::vector<std::uint32_t> priorities = file_priorities(sheet);
    cond_formats_xml(out, sheet, priorities, package);
    validations_xml(out, sheet);
    hyperlinks_xml(out, sheet, rels);
    print_options_xml(out, sheet.print);
    const auto kept = passthrough::SheetKept::write(sheet, rels, package);
    margins_xml(out, sheet.print);
    page_setup_xml(out, sheet.print, kept.page_setup_id());
    header_footer_xml(out, sheet.print);
    breaks_xml(out, sheet.print);
    drawing_xml(out, book, sheet_index, rels, package);
    comments_xml(out, sheet, sheet_index, kept, rels, package);
    out += kept.elements();
    tables_xml(out, prepared, rels, package);
    ext_list_xml(out, sheet, priorities);
}

}  // namespace orlith_xlsx::sheet_write
