/*
 * Gives each structured reference item its written form, with the leading # but no brackets; the
 * parser matches its input against these texts.
 */
#include "orlith_formula/struct_ref.h"

namespace orlith_formula::ast {

std::string_view struct_item_text(StructItem item) noexcept {
    switch (item) {
        case StructItem::All: return "#All";
        case StructItem::Data: return "#Data";
        case StructItem::Headers: return "#Headers";
        case StructItem::Totals: return "#Totals";
        case StructItem::ThisRow: return "#This Row";
    }
    return "";
}

}  // namespace orlith_formula::ast
