#include <array>
#include <string_view>

#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using Apply = void (*)(Pass&, const xml::El&);

// Elements whose readers come with the sheet feature readers.
void not_read_yet(Pass&, const xml::El&) {}

// Read while the part streamed (pass.h); what is left of them here is empty.
void streamed(Pass&, const xml::El&) {}

struct Entry {
    std::string_view name;
    Apply apply;
};

constexpr std::array<Entry, 20> TABLE = {{
    {"sheetPr", read_sheet_pr},
    {"sheetViews", read_sheet_views},
    {"sheetFormatPr", streamed},
    {"cols", streamed},
    {"sheetProtection", not_read_yet},
    {"protectedRanges", not_read_yet},
    {"autoFilter", not_read_yet},
    {"mergeCells", read_merges},
    {"conditionalFormatting", not_read_yet},
    {"dataValidations", not_read_yet},
    {"hyperlinks", read_hyperlinks},
    {"printOptions", not_read_yet},
    {"pageMargins", not_read_yet},
    {"pageSetup", not_read_yet},
    {"headerFooter", not_read_yet},
    {"rowBreaks", not_read_yet},
    {"colBreaks", not_read_yet},
    {"drawing", not_read_yet},
    {"tableParts", not_read_yet},
    {"extLst", not_read_yet},
}};

}  // namespace

void walk(Pass& pass, const xml::El& root) {
    for (const xml::El& el : root.children) {
        for (const Entry& entry : TABLE) {
            if (entry.name == el.name) {
                entry.apply(pass, el);
                break;
            }
        }
    }
}

}  // namespace orlith_xlsx::sheet_read
