#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/passthrough/kept_out.h"
#include "orlith_xlsx/passthrough/kept_parts.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

// Kept package content written back on save. What no longer works in the workbook as it
// stands is left out of that save only; the kept content itself never changes.
namespace orlith_xlsx::passthrough {

// A kept chart sheet as written, under its new relationship id.
struct KeptSheet {
    std::string name;
    std::string rel_id;
    std::uint32_t position = 0;  // model worksheets before it
    std::uint8_t state = 0;
};

// What the workbook part needs of the kept workbook content.
struct WorkbookKept {
    std::string external_refs;
    std::vector<KeptSheet> sheets;

    // The sheet elements of the kept sheets at `position` (or from it on, with
    // `trailing`), and the sheet id after them.
    std::pair<std::string, std::uint32_t> sheet_entries(std::size_t position, bool trailing,
                                                        std::uint32_t next_sheet_id) const;
};

// Writes the kept workbook-level parts, attaches their relationships to the (still
// empty) workbook list and queues the kept package relationships.
WorkbookKept write_workbook(const orlith_model::workbook::Workbook& book, write::Rels& workbook_rels,
                            write::Out& out);
// The kept workbook elements of that place, in their order.
std::string workbook_elements(const orlith_model::workbook::Workbook& book, std::string_view place);
// Moves the queued package relationships into the set.
void write_package_rels(KeptOut& kept, write::Rels& package_rels);

// The kept content of the worksheet being written.
struct SheetKept {
    PartNames names;
    RelIds ids;
    const orlith_model::preserved::Preserved* kept = nullptr;  // borrowed for the write

    static SheetKept write(const orlith_model::sheet::Sheet& sheet, write::Rels& sheet_rels, write::Out& out);

    std::optional<std::string> page_setup_id() const;
    // The kept picture, oleObjects and controls elements, in that order.
    std::string elements() const;
    // Writes the kept drawing alone and gives the id of the worksheet's relationship to it.
    std::optional<std::string> lone_vml(write::Rels& sheet_rels, write::Out& out) const;
    // The note drawing merged into the kept drawing, to be written as `vml_name`.
    std::string notes_vml(std::string own_vml, std::string_view vml_name, write::Out& out) const;
    // The relationships part of a drawing written as `vml_name`.
    void write_vml_rels(std::span<const orlith_model::preserved::PreservedRel> rels, std::string_view vml_name,
                        write::Out& out) const;
};

}  // namespace orlith_xlsx::passthrough
