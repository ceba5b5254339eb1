#pragma once

#include <string>
#include <vector>

#include "orlith_chart/prim.h"

// A primitive list as a standalone SVG document of the canvas size.
std::string to_svg(const std::vector<orlith_chart::Prim>& list, float W, float H);
