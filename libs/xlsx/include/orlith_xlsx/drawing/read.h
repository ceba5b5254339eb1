#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// A sheet's drawing part: its pictures, shapes, text boxes, ink strokes and chart frames,
// anchored to the sheet's cells as read so far.
namespace orlith_xlsx::drawing {

// Adds the objects of the drawing part at `path` to the sheet. Only size limits are
// file errors: a missing, damaged or unreadable drawing or relationships part drops the
// whole drawing with a warning, and what else cannot be held is dropped, some of it
// with a warning in the read report.
orlith_core::Result<void, IoError> read_drawing(read::Ctx& ctx, std::string_view path,
                                                orlith_model::sheet::Sheet& sheet);

// An anchor's `from` or `to` cell with the offsets inside it, in pixels, never negative.
struct Marker {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    float col_off = 0.0f;
    float row_off = 0.0f;

    friend bool operator==(const Marker&, const Marker&) = default;
};

Marker marker(const xml::El& element) noexcept;

}  // namespace orlith_xlsx::drawing
