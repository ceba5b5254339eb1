#include "orlith_xlsx/write/write_xlsx.h"

#include <map>
#include <string>

#include "book_parts.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/pivot/writer.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/richdata/write.h"
#include "orlith_xlsx/sheet_write/password_attrs.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"
#include "orlith_xlsx/styles/num_fmts.h"
#include "orlith_xlsx/styles/write.h"
#include "orlith_xlsx/theme/kept.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "sheet_name_check.h"
#include "workbook_part.h"

namespace orlith_xlsx::write {

namespace {

using orlith_model::sheet::Visibility;
using orlith_model::workbook::Workbook;

constexpr std::string_view WORKSHEET_TYPE = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";

std::string_view workbook_type(XlsxKind kind) noexcept {
    switch (kind.kind) {
        case XlsxKind::Xlsm: return "application/vnd.ms-excel.sheet.macroEnabled.main+xml";
        case XlsxKind::Xltx: return "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";
        case XlsxKind::Xltm: return "application/vnd.ms-excel.template.macroEnabled.main+xml";
        default: return "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
    }
}

// What the format cannot hold, in the order the refusals are checked.
std::optional<std::string> refusal(const Workbook& book) {
    if (book.sheets.empty()) return "a workbook needs at least one sheet";
    for (const auto& sheet : book.sheets) {
        for (const auto& [pos, picture] : *sheet->cell_pictures) {
            const auto* cell = sheet->cells.get(pos.row, pos.col);
            if (cell && cell->formula) return "a static cell picture cannot also contain a formula";
        }
    }
    return sheet_name_refusal(book);
}

// The active sheet when it is visible, else the first visible sheet, else sheet 0.
std::size_t active_tab(const Workbook& book) {
    const auto visible = [&](std::size_t i) { return book.sheets[i]->visibility == Visibility::Visible; };
    if (const auto active = book.active_sheet_index(); active && visible(*active)) return *active;
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        if (visible(i)) return i;
    }
    return 0;
}

std::string_view state_attr(Visibility v) noexcept {
    switch (v) {
        case Visibility::Hidden: return " state=\"hidden\"";
        case Visibility::VeryHidden: return " state=\"veryHidden\"";
        default: return "";
    }
}

bool has_checkbox_style(const Workbook& book) {
    for (const auto& style : book.styles.styles()) {
        if (style.num_fmt.code() == "checkbox") return true;
    }
    return false;
}

}  // namespace

orlith_core::Result<std::vector<std::uint8_t>, IoError> write_xlsx(const Workbook& book, XlsxKind kind, bool values_left) {
    if (auto refused = refusal(book)) return IoError::invalid(std::move(*refused));

    Out out;
    out.sst.rich = book.rich_texts.get();
    out.default_type("rels", "application/vnd.openxmlformats-package.relationships+xml");
    out.default_type("xml", "application/xml");

    const std::size_t active = active_tab(book);
    bool all_hidden = true;
    for (const auto& sheet : book.sheets) all_hidden = all_hidden && sheet->visibility != Visibility::Visible;

    Rels workbook_rels;
    const auto kept = passthrough::write_workbook(book, workbook_rels, out);
    pivot::PivotWriter pivots{book};

    std::string sheets_text;
    std::uint32_t next_sheet_id = 1;
    // Each sheet's place among the written sheet elements, kept entries included.
    std::vector<std::size_t> positions(book.sheets.size());
    for (std::size_t i = 0; i < book.sheets.size(); ++i) {
        auto [entries, next_id] = kept.sheet_entries(i, false, next_sheet_id);
        sheets_text += entries;
        next_sheet_id = next_id;
        positions[i] = next_sheet_id - 1;

        auto part = sheet_write::write_sheet(book, i, i == active, out);
        pivots.add_sheet(book, i, out, part.rels);
        const std::string n = std::to_string(i + 1);
        out.part("xl/worksheets/sheet" + n + ".xml", std::move(part.xml), WORKSHEET_TYPE);
        if (!part.rels.empty()) out.part("xl/worksheets/_rels/sheet" + n + ".xml.rels", part.rels.xml());
        const std::string id = workbook_rels.add("worksheet", "worksheets/sheet" + n + ".xml");

        const auto& sheet = *book.sheets[i];
        const bool shown_anyway = all_hidden && i == active;
        sheets_text += "<sheet name=\"" + xml::esc_attr(sheet.name) + "\" sheetId=\"" + std::to_string(next_sheet_id) +
                       "\"" + std::string(shown_anyway ? "" : state_attr(sheet.visibility)) + " r:id=\"" + id + "\"/>";
        ++next_sheet_id;
    }
    sheets_text += kept.sheet_entries(book.sheets.size(), true, next_sheet_id).first;

    const std::string names = defined_names(book, out.chart_formulas, positions);

    std::string workbook(xml::DECLARATION);
    workbook += "<workbook xmlns=\"";
    workbook += uri::SPREADSHEET_MAIN;
    workbook += "\" xmlns:r=\"";
    workbook += uri::RELATIONSHIPS;
    workbook += "\">";
    workbook += passthrough::workbook_elements(book, "fileVersion");
    workbook += "<workbookPr";
    if (book.date_system == orlith_core::date::DateSystem::D1904) workbook += " date1904=\"1\"";
    workbook += theme::default_version_attr(book.theme) + "/>";
    if (book.protected_structure) {
        workbook += "<workbookProtection";
        if (book.structure_password) workbook += sheet_write::password_attrs(*book.structure_password, "workbook");
        workbook += " lockStructure=\"1\"/>";
    }
    workbook += "<bookViews><workbookView activeTab=\"" + std::to_string(positions[active]) + "\"/></bookViews><sheets>" +
                sheets_text + "</sheets>" + kept.external_refs;
    if (!names.empty()) workbook += "<definedNames>" + names + "</definedNames>";
    workbook += calc_pr(book.calc, out.full_calc_on_load || values_left);
    workbook += pivots.workbook_xml(workbook_rels);
    if (const auto ext = passthrough::workbook_elements(book, "ext"); !ext.empty()) workbook += "<extLst>" + ext + "</extLst>";
    workbook += "</workbook>";

    auto styles = styles::write_styles(book, out.dxfs.items, pivots.number_formats(book));
    std::move(pivots).finish(book, out, styles::format_ids(styles.num_fmt_ids));
    out.part("xl/styles.xml", std::move(styles.text), "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml");
    workbook_rels.add("styles", "styles.xml");
    if (has_checkbox_style(book)) {
        out.part("xl/featurePropertyBag/featurePropertyBag.xml", checkbox_bags_xml(),
                 "application/vnd.ms-excel.featurepropertybag+xml");
        workbook_rels.add_uri(uri::FEATURE_PROPERTY_BAG_REL, "featurePropertyBag/featurePropertyBag.xml");
    }
    out.part("xl/theme/theme1.xml", theme::theme_part(book.theme), "application/vnd.openxmlformats-officedocument.theme+xml");
    workbook_rels.add("theme", "theme/theme1.xml");
    out.part("xl/sharedStrings.xml", shared_strings_xml(out.sst),
             "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml");
    workbook_rels.add("sharedStrings", "sharedStrings.xml");
    if (!out.pictures.pictures.empty()) {
        if (auto written = richdata::write(out.pictures, out, workbook_rels); !written) return written.error();
    } else if (out.dynamic_arrays) {
        out.part("xl/metadata.xml", dynamic_array_metadata_xml(),
                 "application/vnd.openxmlformats-officedocument.spreadsheetml.sheetMetadata+xml");
        workbook_rels.add("sheetMetadata", "metadata.xml");
    }
    if (!out.persons.empty()) {
        out.part("xl/persons/person.xml", persons_xml(out.persons), "application/vnd.ms-excel.person+xml");
        workbook_rels.add_uri(uri::PERSON_REL, "persons/person.xml");
    }
    out.part("xl/workbook.xml", std::move(workbook), workbook_type(kind));
    const bool macro_kind = kind == XlsxKind::Xlsm || kind == XlsxKind::Xltm;
    if (macro_kind && book.vba_project) {
        workbook_rels.add("vbaProject", "vbaProject.bin");
        out.part("xl/vbaProject.bin", std::string(book.vba_project->begin(), book.vba_project->end()),
                 "application/vnd.ms-office.vbaProject");
    }
    out.part("xl/_rels/workbook.xml.rels", workbook_rels.xml());
    out.part("docProps/core.xml", core_props_xml(book.props), "application/vnd.openxmlformats-package.core-properties+xml");
    out.part("docProps/app.xml", app_props_xml(book.props),
             "application/vnd.openxmlformats-officedocument.extended-properties+xml");

    Rels package_rels;
    package_rels.add("officeDocument", "xl/workbook.xml");
    package_rels.add("core-properties", "docProps/core.xml");
    package_rels.add("extended-properties", "docProps/app.xml");
    passthrough::write_package_rels(out.kept, package_rels);
    out.part("_rels/.rels", package_rels.xml());
    return out.archive();
}

}  // namespace orlith_xlsx::write
