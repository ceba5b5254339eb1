#include <array>
#include <string_view>

#include "orlith_xlsx/drawing/read.h"
#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using Apply = void (*)(Pass&, const xml::El&);

// The part the sheet's drawing relationship names; only a size limit ends the sheet.
void read_drawing_part(Pass& pass, const xml::El& el) {
    const package::Rel* rel = pass.rel(el.attr("id"));
    if (rel == nullptr) return;
    if (auto read = drawing::read_drawing(pass.ctx, rel->target, pass.sheet); !read) pass.failure = read.error();
}

// Read while the part streamed (pass.h); what is left of them here is empty.
void streamed(Pass&, const xml::El&) {}

struct Entry {
    std::string_view name;
    Apply apply;
};

constexpr std::array<Entry, 21> TABLE = {{
    {"sheetPr", read_sheet_pr},
    {"sheetViews", read_sheet_views},
    {"sheetFormatPr", streamed},
    {"cols", streamed},
    {"sheetProtection", read_sheet_protection},
    {"protectedRanges", read_protected_ranges},
    {"scenarios", read_scenarios},
    {"autoFilter", read_sheet_autofilter},
    {"mergeCells", read_merges},
    {"conditionalFormatting", read_cf},
    {"dataValidations", read_validations},
    {"hyperlinks", read_hyperlinks},
    {"printOptions", read_print_options},
    {"pageMargins", read_page_margins},
    {"pageSetup", read_page_setup},
    {"headerFooter", read_header_footer},
    {"rowBreaks", read_row_breaks},
    {"colBreaks", read_col_breaks},
    {"drawing", read_drawing_part},
    {"tableParts", read_table_parts},
    {"extLst", read_ext_list},
}};

}  // namespace

void walk(Pass& pass, const xml::El& root) {
    pass.root = &root;
    for (const xml::El& el : root.children) {
        if (pass.failure) break;
        for (const Entry& entry : TABLE) {
            if (entry.name == el.name) {
                entry.apply(pass, el);
                break;
            }
        }
    }
    pass.root = nullptr;
}

}  // namespace orlith_xlsx::sheet_read
