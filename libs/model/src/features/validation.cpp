/*
 * Names the error styles and tells whether a list source points at cells.
 */
#include "orlith_model/features/validation.h"

#include "features/names.h"
#include "orlith_core/utf8.h"
#include "orlith_formula/parser.h"

namespace orlith_model::features {

std::string_view name(ErrorStyle style) noexcept { return name_at(ERROR_STYLE_NAMES, static_cast<std::size_t>(style)); }

bool list_names_cells(std::string_view f1) {
    std::string_view source = orlith_core::utf8::trim(f1);
    // This test must come before the search for '!': a quoted list such as "Yes!,No" would
    // otherwise count as a reference to another sheet.
    if (source.starts_with('"')) return false;
    if (source.find('!') != std::string_view::npos) return true;
    if (source.starts_with('=')) source.remove_prefix(1);
    const auto tree = orlith_formula::parser::parse_syntax(source);
    using Kind = orlith_formula::ast::Expr::Kind;
    return tree && (tree.value().is(Kind::Ref) || tree.value().is(Kind::Name));
}

}  // namespace orlith_model::features
