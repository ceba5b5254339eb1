#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_model/sheet/workbook.h"

// Histograms, waterfalls, funnels, treemaps, sunbursts and box-and-whisker charts as
// extended chart parts. Their data references are not written into the part: each goes
// on the package's formula list and the part names it "_xlchart.v1.N" by its position,
// which the workbook part writes as a hidden name.
namespace orlith_xlsx::chartex {

// The six kinds written as extended chart parts; every other kind is an ordinary chart part.
inline bool is_extended(orlith_model::features::ChartKind kind) noexcept {
    using orlith_model::features::ChartKind;
    return kind >= ChartKind::Histogram && kind <= ChartKind::BoxWhisker;
}

// The extended chart part. `sheet` holds the chart; references without a sheet name
// refer to it. Presentation (point colours, gaps, statistics, binning) follows the kind.
std::string write_chartex(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                          const orlith_model::features::Chart& chart, std::vector<std::string>& formulas);

// One formula element: the text goes on `formulas` unchanged, whatever it holds, and
// the element names it by its position; a reference along one row reads by rows.
std::string f_xml(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::string_view text,
                  std::vector<std::string>& formulas);

// The chart-style and colour-style parts that go with every extended chart; fixed texts.
std::string style_xml();
std::string colors_xml();

}  // namespace orlith_xlsx::chartex
