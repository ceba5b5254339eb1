#pragma once

#include <cstddef>
#include <string_view>

#include "orlith_formula/ast.h"

namespace orlith_formula::parser {

// The tree of a formula parsed for one use, as parse_syntax gives it, its nodes in
// memory this thread keeps between parses: building it takes nothing from the
// allocator and its end frees no node one by one. Such trees end in the reverse
// order of their making, which their scopes ensure; one parsed while another is in
// use nests above it.
class ScratchTree {
public:
    explicit ScratchTree(std::string_view text);
    ~ScratchTree();
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    // None when the text does not parse.
    const ast::Expr* tree() const noexcept { return parsed_ ? &tree_ : nullptr; }

private:
    void release_payloads() noexcept;

    ast::Expr tree_;
    std::size_t mark_chunk_ = 0;
    std::size_t mark_used_ = 0;
    bool parsed_ = false;
    bool holds_payloads_ = false;
};

}  // namespace orlith_formula::parser
