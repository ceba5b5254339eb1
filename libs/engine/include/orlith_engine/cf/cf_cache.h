#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orlith_model/features/cf_value.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"

namespace orlith_engine::cf {

// What one conditional format's ranges hold, read once per cache.
struct RuleStats {
    std::vector<double> numbers;  // finite numbers only, ascending
    std::unordered_map<std::string, std::uint32_t> counts;  // lower-cased text of every non-empty value
    double mean = 0.0;
    double deviation = 0.0;  // population standard deviation
};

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

// Statistics of one sheet's conditional formats, keyed by the format's position in
// its list. They stay as first gathered: a caller wanting fresh ones makes a new cache.
class CfCache {
public:
    // None when the sheet is missing, has no formats or no rule added anything.
    std::optional<CfLook> look(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                               std::uint32_t col);

private:
    std::unordered_map<std::size_t, RuleStats> stats_;
};

// Gathers the statistics of the format at `position` of the sheet.
RuleStats gather(const orlith_model::sheet::Sheet& sheet, std::size_t position);

// A rule formula written for the anchor, rewritten for another cell; text that
// does not parse comes back unchanged.
std::string relative(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col, std::uint32_t row,
                     std::uint32_t col);

// The number a threshold stands for at the formatted cell.
double threshold(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                 std::uint32_t col, const RuleStats& stats, const orlith_model::features::CfValueKind& kind);

}  // namespace orlith_engine::cf
