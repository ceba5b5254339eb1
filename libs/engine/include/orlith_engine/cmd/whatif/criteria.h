#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/error.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"

// The criteria of the advanced filter: a criteria range compiled once into
// conditions on the columns of a list, and the test of one list row.
namespace orlith_engine::cmd::whatif {

// A text criterion such as ">=10", "=abc", "a*" or "<>", taken apart once.
// Letters compare through the full Unicode lower-case mapping; texts order by
// their UTF-8 bytes.
class TextCriterion {
public:
    explicit TextCriterion(std::string_view criterion);
    // Whether a list cell, by its value and the text the grid shows for it, meets the criterion.
    bool holds(const orlith_core::value::Value& cell, std::string_view shown) const;

private:
    enum class Op : std::uint8_t { None, Eq, Ne, Lt, Gt, Le, Ge };
    bool holds_text_equal(std::string_view lowered) const;

    Op op_ = Op::None;
    bool all_ = false;           // an empty criterion, or "<", ">", "<=", ">=" alone
    bool bare_ = false;          // "=" or "<>" with nothing after it
    std::string operand_;        // lowercased
    std::string begins_;         // operand_ and "*": the pattern without an operator
    std::optional<double> number_;
    bool has_wildcard_ = false;  // the operand holds "*" or "?"
};

// The text rule for one cell; the filter compiles it once as a TextCriterion.
bool text_rule(const orlith_core::value::Value& cell, std::string_view shown, std::string_view criterion);

// A criteria cell under a label naming a list column.
struct ColumnCond {
    std::uint32_t column = 0;  // within the list
    orlith_core::value::Value value;
    std::optional<TextCriterion> text;  // when the value is text
};

// A formula under a label naming no column, written for the list's first data row.
struct ComputedCond {
    orlith_formula::ast::Expr tree;
    std::size_t sheet = 0;
    orlith_core::addr::CellRef cell;
};

using Cond = std::variant<ColumnCond, ComputedCond>;

struct Criteria {
    // One per criteria row below the labels; a row holds when all its conditions do.
    std::vector<std::vector<Cond>> alternatives;
};

// The trimmed, lowercased shown text of each cell of the range's first row.
std::vector<std::string> labels_of(const orlith_model::workbook::Workbook& wb, const SheetRange& range);

// Fails with the message naming a label that matches no list column over a
// cell that is not a usable formula.
orlith_core::Result<Criteria, EngineError> compile_criteria(const orlith_model::workbook::Workbook& wb,
                                                            std::span<const std::string> list_labels,
                                                            const SheetRange& criteria);

// The shown texts of one list row, each computed on first use.
class RowTexts {
public:
    RowTexts(const orlith_model::workbook::Workbook& wb, const SheetRange& list);
    void start_row(std::uint32_t row);
    const std::string& at(std::uint32_t column);

private:
    const orlith_model::workbook::Workbook& wb_;
    const orlith_model::sheet::Sheet* sheet_;
    std::uint32_t first_col_;
    std::uint32_t row_ = 0;
    std::vector<std::optional<std::string>> texts_;
};

// Whether a data row of the list meets the criteria; `texts` must be started on that row.
bool row_selected(const Criteria& criteria, const orlith_model::workbook::Workbook& wb, const SheetRange& list,
                  std::uint32_t row, RowTexts& texts);

}  // namespace orlith_engine::cmd::whatif
