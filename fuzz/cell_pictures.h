#pragma once

#include <string_view>

#include "fail.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/richdata/image_type.h"

namespace orlith_fuzz {

// The images the image references of cell pictures may name: a 1 x 1 PNG (tiny_png.h),
// and a GIF that must be refused.
inline constexpr std::string_view PICTURE_IMAGE_RELS =
    "<Relationships><Relationship Id=\"rI1\" Type=\"urn:t/image\" Target=\"../media/image1.png\"/>"
    "<Relationship Id=\"rI2\" Type=\"urn:t/image\" Target=\"../media/image2.gif\"/></Relationships>";
inline constexpr std::string_view GIF = "GIF89a";

// Cell pictures only of PNG or JPEG within their bounds.
inline void check_cell_pictures(const orlith_model::workbook::Workbook& book, std::string_view input) {
    for (const auto& sheet : book.sheets) {
        for (const auto& [at, picture] : *sheet->cell_pictures) {
            const auto type = orlith_xlsx::richdata::image_type(picture->data);
            if (!type || type->mime != picture->mime) fail("a cell picture not of its type", input);
        }
    }
}

}  // namespace orlith_fuzz
