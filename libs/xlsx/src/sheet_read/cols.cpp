#include <algorithm>
#include <numeric>
#include <vector>

#include "pass.h"

namespace orlith_xlsx::sheet_read {
namespace {

using orlith_model::features::LineInfo;
using orlith_model::sheet::COL_COUNT;

std::optional<ColRecord> col_record(const Pass& pass, const xml::El& col) {
    const auto min = col.attr_u32("min");
    const auto max = col.attr_u32("max");
    if (!min || !max || *min < 1 || *min > COL_COUNT || *max < *min) return std::nullopt;

    // A width is kept as written, custom or not, even where it is the default's.
    LineInfo info;
    if (col.attr("width")) {
        const double width = col.attr_f64("width").value_or(0.0);
        info.size = width_px(width);
        info.file_size = width;
        info.custom = col.attr_bool("customWidth") == true;
    }
    info.hidden = col.attr_bool("hidden") == true;
    info.collapsed = col.attr_bool("collapsed") == true;
    info.outline = static_cast<std::uint8_t>(std::min<std::uint32_t>(col.attr_u32("outlineLevel").value_or(0), 7));
    const auto& xf_styles = pass.ctx.xf_styles;
    if (const auto style = col.attr_u32("style"); style && *style < xf_styles.size() && xf_styles[*style] != 0) {
        info.style = xf_styles[*style];
    }
    // A custom width equal to the default is kept: the column keeps it when the default changes.
    const bool plain = !info.hidden && info.outline == 0 && !info.collapsed && !info.style && !info.size;
    if (plain) return std::nullopt;
    return ColRecord{*min - 1, std::min(*max, COL_COUNT) - 1, info};
}

}  // namespace

void read_col(Pass& pass, const xml::El& col) {
    if (auto record = col_record(pass, col)) pass.cols.push_back(std::move(*record));
}

void apply_sizes(Pass& pass) {
    pass.sheet.default_col_width = pass.defaults.col_width;
    pass.sheet.default_col_file_width = pass.defaults.col_file_width;
    pass.sheet.default_row_height = pass.defaults.row_height;
    if (pass.cols.empty()) return;
    // next[c] leads to the first unclaimed column at or after c; COL_COUNT means none.
    std::vector<std::uint32_t> next(COL_COUNT + 1);
    std::iota(next.begin(), next.end(), 0u);
    const auto unclaimed = [&](std::uint32_t c) {
        while (next[c] != c) {
            next[c] = next[next[c]];
            c = next[c];
        }
        return c;
    };
    auto& cols = pass.sheet.cols.make_mut();
    for (auto record = pass.cols.rbegin(); record != pass.cols.rend(); ++record) {
        for (std::uint32_t c = unclaimed(record->first); c <= record->last; c = unclaimed(c)) {
            cols[c] = record->info;
            next[c] = c + 1;
        }
    }
}

}  // namespace orlith_xlsx::sheet_read
