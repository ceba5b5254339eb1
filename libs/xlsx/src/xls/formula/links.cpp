#include "orlith_xlsx/xls/formula/links.h"

namespace orlith_xlsx::xls::formula {

orlith_core::Result<std::optional<orlith_formula::ast::SheetSel>> Links::sheet_sel(std::uint16_t index) const {
    using orlith_formula::ast::SheetSel;
    if (index >= extern_sheets.size()) return orlith_core::fail("reference to a missing sheet link");
    const auto& entry = extern_sheets[index];
    if (entry.supbook >= supbooks.size()) return orlith_core::fail("reference to a missing workbook link");
    if (supbooks[entry.supbook].book != Book::Self) {
        return orlith_core::fail("references to other workbooks (external links)");
    }
    const auto first = static_cast<std::int16_t>(entry.first);
    const auto last = static_cast<std::int16_t>(entry.last);
    const auto exists = [&](std::int16_t i) { return i >= 0 && static_cast<std::size_t>(i) < sheets.size(); };
    if (!exists(first) || !exists(last)) return std::optional<SheetSel>();
    if (first == last) return std::optional<SheetSel>(SheetSel::one(sheets[first]));
    return std::optional<SheetSel>(SheetSel::span(sheets[first], sheets[last]));
}

}  // namespace orlith_xlsx::xls::formula
