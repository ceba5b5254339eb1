#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/cell.h"

// Whether a formula cell must be saved as a dynamic-array formula over itself:
// a static walk of its tree that never evaluates anything.
namespace orlith_xlsx::array_formula {

struct Shape {
    bool multi = false;  // the value may span more than one cell or element
    bool needs = false;  // a multi-cell area meets a single-value place outside an array context
    // The value may be an area of cells, which a formula without dynamic arrays
    // intersects where one value is taken; an array, written or computed, is lifted
    // there by every reader alike.
    bool area = false;

    friend bool operator==(const Shape&, const Shape&) = default;
};

// Defined names' formulas parsed once per save, keyed by their place in the
// workbook's list; none for a formula that does not parse.
class NameTrees {
public:
    const std::optional<orlith_formula::ast::Expr>& get(const orlith_model::workbook::Workbook& book,
                                                        const orlith_model::workbook::DefinedName& name);
    // How many names have been parsed.
    std::size_t parsed() const noexcept { return trees_.size(); }

private:
    std::unordered_map<std::size_t, std::optional<orlith_formula::ast::Expr>> trees_;
};

// The state of one test.
struct Scan {
    // Nodes met through names and texts, which may refer to each other; a formula's
    // own nodes cost nothing, however many.
    static constexpr std::uint32_t BUDGET = 4096;
    // Well past the parser's nesting, which a formula's own tree never reaches; a run of
    // one operator is walked at one depth.
    static constexpr std::uint32_t MAX_DEPTH = 1024;
    static constexpr std::size_t MAX_ARGS = 255;

    const orlith_model::workbook::Workbook& workbook;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    NameTrees& names;
    // LET names enclosing the node examined, innermost last; views into trees
    // that outlive the scan.
    std::vector<std::pair<std::string_view, Shape>> bindings;
    std::uint32_t budget = BUDGET;
    // Set when the depth or the budget ran out: the answer is a guess on the safe side.
    bool gave_up = false;

    Shape expr(const orlith_formula::ast::Expr& node, std::size_t sheet, bool array_context, std::uint32_t depth);
};

bool needs_array(const orlith_model::workbook::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                 std::uint32_t col, const orlith_model::cell::Formula& formula, NameTrees& names);
// With its own name cache: a save passes one cache for all its cells instead.
bool needs_array(const orlith_model::workbook::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                 std::uint32_t col, const orlith_model::cell::Formula& formula);

}  // namespace orlith_xlsx::array_formula
