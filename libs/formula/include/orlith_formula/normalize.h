#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_core/shared_str.h"
#include "orlith_formula/ast.h"
#include "orlith_formula/parse_error.h"

// The renaming walk between typed formula text and the stored form.
namespace orlith_formula::input {

// Nesting past this many levels fails with "formula is nested too deeply".
inline constexpr std::uint32_t MAX_NESTING = 256;

// The parameter names of the LAMBDA and LET calls around the visited node.
// Entries view name nodes of the tree being walked, which the walk never changes.
class LocalNames {
public:
    // Whether `name` is bound, ignoring ASCII letter case.
    bool contains(std::string_view name) const noexcept;

    std::size_t size() const noexcept { return names_.size(); }
    void push(std::string_view name) { names_.push_back(name); }
    void truncate(std::size_t size) noexcept { names_.resize(size); }

private:
    std::vector<std::string_view> names_;
};

// How a walk renames: boolean literals and names go to `word`, function calls to
// `function`. A rule leaves alone whatever it does not rename.
class Rule {
public:
    virtual ~Rule() = default;
    // Whether the walk enters array constants.
    virtual bool enters_arrays() const noexcept = 0;
    // May replace a Bool or Name node.
    virtual void word(ast::Expr& node, const LocalNames& locals) const = 0;
    // The call's new name, or nothing to keep it.
    virtual std::optional<orlith_core::SharedStr> function(std::string_view name, const LocalNames& locals) const = 0;
};

// Parses the text in the localized syntax (one leading "=" is dropped) and
// normalizes the tree with `rule`; the first error of either is returned as it is.
parser::Parsed<ast::Expr> parse_input(std::string_view text, const Rule& rule);

// Renames the tree in place. LAMBDA parameters and LET names bind for their body
// (and a LET name for the later values); they are never renamed themselves.
parser::Parsed<void> normalize(ast::Expr& node, const Rule& rule, LocalNames& locals, std::uint32_t depth = 0);

// Whether some node lies deeper than MAX_NESTING levels. A run of binary operators
// counts as one level, as the parser reads it; every other child is one deeper.
bool nested_too_deeply(const ast::Expr& tree);

}  // namespace orlith_formula::input
