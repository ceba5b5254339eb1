#include <algorithm>
#include <cmath>

#include "orlith_xlsx/styles/read.h"
#include "pass.h"

// sheetPr and sheetFormatPr.
namespace orlith_xlsx::sheet_read {

void read_sheet_pr(Pass& pass, const xml::El& el) {
    if (const xml::El* tab = el.child("tabColor")) pass.sheet.tab_color = styles::read_color(*tab, pass.ctx.indexed_colors);
    const xml::El* setup = el.child("pageSetUpPr");
    pass.fit_to_page = setup != nullptr && setup->attr_bool("fitToPage") == true;
}

void read_sheet_format(Pass& pass, const xml::El& el) {
    if (const auto height = el.attr_f64("defaultRowHeight"); height && *height > 0) {
        const auto px = static_cast<float>(std::min(*height, 409.5) * 4 / 3);
        if (px > 0) pass.defaults.row_height = px;
    }
    // A default width of any sign overrides the base width, even when it sets nothing.
    if (const auto width = el.attr_f64("defaultColWidth")) {
        if (const float px = width_px(*width); px > 0) {
            pass.defaults.col_width = px;
            pass.defaults.col_file_width = *width;
        }
        return;
    }
    if (const auto base = el.attr_f64("baseColWidth")) {
        const double b = std::clamp(*base, 0.0, 255.0);
        pass.defaults.col_width = static_cast<float>(std::ceil((b * 7 + 5) / 8) * 8);
    }
}

}  // namespace orlith_xlsx::sheet_read
