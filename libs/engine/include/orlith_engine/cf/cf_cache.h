#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/color.h"
#include "orlith_model/style/style.h"
#include "orlith_pages/cond_look.h"

namespace orlith_engine::cf {

// What one conditional format's ranges hold, read once per cache. Only what the
// rule's kind reads is gathered: numbers for ranks, averages and the graphical
// kinds, counts for duplicates and uniques.
struct RuleStats {
    std::vector<double> numbers;  // finite numbers only, ascending
    std::unordered_map<std::string, std::uint32_t> counts;  // lower-cased text of every non-empty value
    double mean = 0.0;
    double deviation = 0.0;  // population standard deviation
};

// The looks are the page painter's records, so printing and the grid paint them alike.
using orlith_pages::CfLook;
using orlith_pages::DataBarLook;
using orlith_pages::IconLook;

// Statistics of one sheet's conditional formats, keyed by the format's position in
// its list. They stay as first gathered: a caller wanting fresh ones makes a new cache.
class CfCache final : public orlith_pages::CondLooks {
public:
    // None when the sheet is missing, has no formats or no rule added anything.
    std::optional<CfLook> look(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                               std::uint32_t col) override;

    // Rule formulas parsed once per format; none where the text does not parse.
    struct Formulas {
        std::vector<std::optional<orlith_formula::ast::Expr>> trees;
        // Beside each tree, the value of a lone literal: the same at every cell but the anchor, so it is
        // evaluated once instead of once per cell.
        std::vector<std::optional<orlith_core::value::Value>> literals;
    };

private:
    struct Entry {
        orlith_core::Shared<RuleStats> stats;
        Formulas formulas;
    };
    struct Gathered {
        std::vector<orlith_core::addr::RangeRef> ranges;
        bool numbers = false;
        bool counts = false;
        orlith_core::Shared<RuleStats> stats;
    };

    const Entry& entry(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::size_t position);

    std::unordered_map<std::size_t, Entry> entries_;
    // Formats over the same ranges share one reading of them.
    std::vector<Gathered> gathered_;
};

// Reads the numbers and/or the lower-cased texts of the values in the ranges.
RuleStats gather(const orlith_model::sheet::Sheet& sheet, const std::vector<orlith_core::addr::RangeRef>& ranges,
                 bool numbers, bool counts);

// A rule formula written for the anchor, rewritten for another cell; text that
// does not parse comes back unchanged.
std::string relative(std::string_view text, std::uint32_t anchor_row, std::uint32_t anchor_col, std::uint32_t row,
                     std::uint32_t col);

// The number a threshold stands for at the formatted cell.
double threshold(const orlith_model::workbook::Workbook& book, std::uint32_t sheet, std::uint32_t row,
                 std::uint32_t col, const RuleStats& stats, const orlith_model::features::CfValueKind& kind);

}  // namespace orlith_engine::cf
