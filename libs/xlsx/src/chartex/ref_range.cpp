/*
 * Resolves a text to one range on one existing sheet, or to nothing if it is not a plain
 * reference.
 */
#include "orlith_xlsx/chartex/ref_range.h"

#include "orlith_formula/parser.h"

namespace orlith_xlsx::chartex {

std::optional<SheetRange> ref_range(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                    std::string_view text) {
    using orlith_formula::ast::SheetSel;
    const auto parsed = orlith_formula::parser::parse_syntax(text);
    if (!parsed || !parsed->is(orlith_formula::ast::Expr::Kind::Ref)) return std::nullopt;
    const auto& ref = parsed->as_ref();
    std::optional<std::size_t> index;
    // A span of sheets leaves the index unset and so resolves to nothing.
    switch (ref.sheet.kind()) {
        case SheetSel::Current: index = sheet; break;
        case SheetSel::One: index = book.sheet_index(ref.sheet.first()); break;
        case SheetSel::Span: break;
    }
    // A reference without a sheet name takes the caller's index as it is, so that is checked here
    // too.
    if (!index || !book.sheet(*index)) return std::nullopt;
    return SheetRange{*index, ref.range()};
}

}  // namespace orlith_xlsx::chartex
