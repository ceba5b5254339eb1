#include "orlith_xlsx/xls/parsed.h"

#include "orlith_xlsx/xls/invalid.h"

namespace orlith_xlsx::xls {

orlith_core::Result<Parsed, IoError> parsed(records::Cursor& cursor) {
    const auto length = cursor.u16();
    if (!length) return length.error();
    auto rest = cursor.rest();
    if (rest.size() < *length) return invalid("formula runs past the end of its record");
    const auto split = rest.begin() + *length;
    return Parsed{{rest.begin(), split}, {split, rest.end()}};
}

}  // namespace orlith_xlsx::xls
