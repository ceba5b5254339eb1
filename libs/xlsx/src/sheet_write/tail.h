#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/passthrough/kept_writer.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"
#include "prepared.h"

// The worksheet's elements after the cells, in the schema's order.
namespace orlith_xlsx::sheet_write {

void write_tail(std::string& out, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                const Prepared& prepared, write::Rels& rels, write::Out& package);

// The pieces write_tail puts together; each appends nothing when it has nothing to say.
void protection_xml(std::string& out, const orlith_model::sheet::Sheet& sheet);
void merges_xml(std::string& out, const orlith_model::sheet::Sheet& sheet);
// The file priority of each conditional format, by list position: its rank in a stable
// sort by priority, from 1.
std::vector<std::uint32_t> file_priorities(const orlith_model::sheet::Sheet& sheet);
void cond_formats_xml(std::string& out, const orlith_model::sheet::Sheet& sheet,
                      const std::vector<std::uint32_t>& priorities, write::Out& package);
// The drawing part with its media and chart parts, and the drawing element.
void drawing_xml(std::string& xml, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                 write::Rels& sheet_rels, write::Out& out);
// The comments, threaded comments and note drawing parts and the legacyDrawing
// element; without comments, the kept note drawing.
void comments_xml(std::string& out, const orlith_model::sheet::Sheet& sheet, std::size_t sheet_index,
                  const passthrough::SheetKept& kept, write::Rels& rels, write::Out& package);
// The table parts and the tableParts element.
void tables_xml(std::string& out, const Prepared& prepared, write::Rels& rels, write::Out& package);
// The extension list with the solid data bars' and the sparklines' entries.
void ext_list_xml(std::string& out, const orlith_model::sheet::Sheet& sheet,
                  const std::vector<std::uint32_t>& priorities);
void validations_xml(std::string& out, const orlith_model::sheet::Sheet& sheet);
void hyperlinks_xml(std::string& out, const orlith_model::sheet::Sheet& sheet, write::Rels& rels);
void print_options_xml(std::string& out, const orlith_model::features::PrintSettings& print);
void margins_xml(std::string& out, const orlith_model::features::PrintSettings& print);
void page_setup_xml(std::string& out, const orlith_model::features::PrintSettings& print,
                    const std::optional<std::string>& rel_id);
void header_footer_xml(std::string& out, const orlith_model::features::PrintSettings& print);
void breaks_xml(std::string& out, const orlith_model::features::PrintSettings& print);

}  // namespace orlith_xlsx::sheet_write
