#pragma once

#include <cstdint>

#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::sheet_read {

// Shows the notes whose shapes in the legacy drawing are marked visible; threaded
// comments and hidden shapes change nothing. Elements deeper than 256 are not visited.
void read_note_visibility(const xml::El& el, orlith_model::sheet::Sheet& sheet, std::uint32_t depth);

}  // namespace orlith_xlsx::sheet_read
