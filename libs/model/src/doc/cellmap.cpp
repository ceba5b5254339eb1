/*
 * Converts cell references to A1-style map keys and back.
 */
#include "orlith_model/doc/cellmap.h"

namespace orlith_model::cellmap {

std::string key_text(CellRef cell) { return cell.a1(); }

CellRef cell_of_key(orlith_core::json::Source& source, std::string_view key) {
    const auto cell = CellRef::parse(key);
    // fail has to leave the function, because cell is dereferenced next.
    if (!cell) source.fail("invalid cell reference `" + std::string(key) + "`");
    return *cell;
}

}  // namespace orlith_model::cellmap
