#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"

namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_pages {

struct DataBarLook {
    float length = 0.0f;  // fraction of the cell, 0 to 1
    orlith_model::style::RgbTriple color;
    bool gradient = false;
};

struct IconLook {
    std::string set;
    std::uint32_t index = 0;  // 0 is the set's first icon
};

// The conditional look of one cell, for the painter to lay over the cell's own.
struct CfLook {
    std::optional<orlith_model::style::Style> style;
    std::optional<IconLook> icon;
    std::optional<DataBarLook> bar;
    std::optional<orlith_model::style::RgbTriple> fill;
    bool hide_value = false;
};

// The conditional looks of one sheet's cells. Working them out needs the
// formula engine, so the layers above implement this; an implementation may
// keep what it gathers, so each sheet of a printing gets a fresh one.
class CondLooks {
public:
    virtual ~CondLooks() = default;
    // None when the sheet is missing, has no formats or no rule added anything.
    virtual std::optional<CfLook> look(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                       std::uint32_t row, std::uint32_t col) = 0;
};

}  // namespace orlith_pages
