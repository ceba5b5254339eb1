#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/passthrough/kept_out.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

// Kept package content written back on save. Writing it back is not built yet, so each
// of these adds nothing and leaves the texts it is given as they are.
namespace orlith_xlsx::passthrough {

// The kept workbook state: sheets the model does not hold and the external references.
class WorkbookKept {
public:
    // The kept sheet elements at `position` (or from it on, with `last`), and the next
    // sheet id after them.
    std::pair<std::string, std::uint32_t> sheet_entries(std::size_t position, bool last,
                                                        std::uint32_t next_sheet_id) const;
};

WorkbookKept write_workbook(const orlith_model::workbook::Workbook& book, write::Rels& workbook_rels,
                            write::Out& out);
// The kept workbook elements of that name, in their order.
std::string workbook_elements(const orlith_model::workbook::Workbook& book, std::string_view name);
// Moves the queued package relationships into the set.
void write_package_rels(KeptOut& kept, write::Rels& package_rels);

// The kept parts of one sheet as written.
class SheetKept {
public:
    static SheetKept write(const orlith_model::sheet::Sheet& sheet, write::Rels& sheet_rels, write::Out& out);

    std::optional<std::string> page_setup_id() const;
    // The kept picture, oleObjects and controls elements.
    std::string elements() const;
    std::optional<std::string> lone_vml(write::Rels& sheet_rels, write::Out& out) const;
    // The note drawing with the kept drawing's shapes inserted.
    std::string notes_vml(std::string note_drawing, std::string_view vml_part, write::Out& out) const;
};

}  // namespace orlith_xlsx::passthrough
