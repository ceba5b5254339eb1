#pragma once

#include <optional>
#include <string>

#include "orlith_model/features/chart.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

// An extended chart part (root chartSpace) read into the model's chart. Silent: what
// the model cannot hold (binning, statistics, point colours, text looks) is passed over.
namespace orlith_xlsx::chartex {

// The chart, or none when the part has no plot area region, a series of a layout the
// model has no kind for, or no series kept (a Pareto chart's line is left out). Data
// come back as the part names them ("_xlchart.v1.N"); style is 2, id and anchor 0.
std::optional<orlith_model::features::Chart> read_chartex(const xml::El& root, const orlith_model::style::Theme& theme);

// A numDim or strDim's formula in program form, one "=" cut; none without an f child.
std::optional<std::string> formula(const xml::El& dimension);

}  // namespace orlith_xlsx::chartex
