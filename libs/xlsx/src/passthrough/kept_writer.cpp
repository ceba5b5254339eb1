/*
 * Provides the calls through which saving asks for kept content. Workbook and sheet calls add no
 * XML or parts: they return empty results, or hand back the sheet id or note drawing they were
 * given.
 */
#include "orlith_xlsx/passthrough/kept_writer.h"

namespace orlith_xlsx::passthrough {

std::pair<std::string, std::uint32_t> WorkbookKept::sheet_entries(std::size_t, bool,
                                                                  std::uint32_t next_sheet_id) const {
    return {std::string(), next_sheet_id};
}

WorkbookKept write_workbook(const orlith_model::workbook::Workbook&, write::Rels&, write::Out&) { return {}; }

std::string workbook_elements(const orlith_model::workbook::Workbook&, std::string_view) { return {}; }

// Ids are not passed on, only type, target and the external flag. Clearing the list afterwards
// means that a second call adds nothing twice.
void write_package_rels(KeptOut& kept, write::Rels& package_rels) {
    for (const auto& rel : kept.package_rels) package_rels.add_raw(rel.type, rel.target, rel.external);
    kept.package_rels.clear();
}

SheetKept SheetKept::write(const orlith_model::sheet::Sheet&, write::Rels&, write::Out&) { return {}; }

std::optional<std::string> SheetKept::page_setup_id() const { return std::nullopt; }

std::string SheetKept::elements() const { return {}; }

std::optional<std::string> SheetKept::lone_vml(write::Rels&, write::Out&) const { return std::nullopt; }

std::string SheetKept::notes_vml(std::string note_drawing, std::string_view, write::Out&) const {
    return note_drawing;
}

}  // namespace orlith_xlsx::passthrough
