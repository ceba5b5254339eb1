#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "orlith_model/sheet/sheet.h"
#include "prepared.h"

// The worksheet part from its declaration to the end of the column records.
namespace orlith_xlsx::sheet_write {

// A style id as the part writes it: ids past the style table become 0.
inline std::uint32_t clamp_style(std::uint32_t style, std::size_t style_count) noexcept {
    return style < style_count ? style : 0;
}

void write_head(std::string& out, const orlith_model::sheet::Sheet& sheet, const Prepared& prepared, bool selected,
                std::size_t style_count);

}  // namespace orlith_xlsx::sheet_write
