#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_formula/ast.h"

// Syntax trees back to canonical formula text, without the leading "=".
namespace orlith_formula::printer {

// Program text is what the parser reads back as the same tree. File text is a
// package's: structured references in their long forms and function names as
// the tree holds them, prefixes and all, for the file reader to strip.
enum class Form : std::uint8_t { Program, File };

// The canonical A1 text of a tree: SUM(A1,B1).
std::string print(const ast::Expr& tree, Form form = Form::Program);

// Appends the tree's text. With a base cell (the zero-based cell holding the formula)
// references are written in R1C1 form relative to it. Adds no blanks and no
// parentheses beyond the tree's Paren nodes; never recurses along operator chains.
void write_expr(std::string& out, const ast::Expr& tree, std::optional<orlith_core::addr::CellRef> base = std::nullopt);

// A tree's text split at its references: tells cheaply whether another text is the
// same formula filled elsewhere, the tree with its relative references moved. Keeps
// pointers into the tree, which must outlive it.
class FilledText {
public:
    explicit FilledText(const ast::Expr& tree);

    // Whether `text` is the tree's text with its relative references moved by `shift`;
    // false when one would leave the sheet. Then `text` parses to the moved tree: the
    // printer writes what the parser reads back as the same tree.
    bool matches(std::string_view text, ast::RefShift shift) const;

    // Where a reference's corners stand in the text, after any sheet prefix.
    struct Slot {
        std::size_t start = 0;
        std::size_t end = 0;
        const ast::RefKind* kind = nullptr;
        std::string_view separator;
    };

private:
    std::string text_;
    std::vector<Slot> slots_;
};

// The reference with its sheet prefix; `separator` stands between the two corners
// or bounds (":", or a trim operator such as ".:.").
std::string range_a1(const ast::Reference& ref, std::string_view separator);
// $B$3, B$3, $B3, B3.
std::string anchor_a1(ast::RefAnchor corner);
std::string range_r1c1(const ast::Reference& ref, std::uint32_t base_row, std::uint32_t base_col,
                       std::string_view separator);
// R3C2, R[-1]C, RC[4].
std::string anchor_r1c1(ast::RefAnchor corner, std::uint32_t base_row, std::uint32_t base_col);

// Empty for the current sheet, else the sheet part and "!": 'My Sheet'!, Jan:Mar!.
std::string sheet_prefix(const ast::Reference& ref);
// The sheet name as written in a reference, quoted when it would not read back bare.
std::string quote_sheet(std::string_view name);
bool needs_quotes(std::string_view name);

// Sales[[#Headers],[Amount]]; with short forms the this-row item is written "@".
std::string write_struct_ref(const ast::StructRef& ref, bool short_forms);

}  // namespace orlith_formula::printer
