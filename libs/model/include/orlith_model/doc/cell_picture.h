#pragma once

// JSON form of an in-cell picture: {"data": base64 with padding, "mime", "alt"},
// in that order. A sheet keeps its pictures as addr::CellPairs<CellPicture>.

#include "orlith_core/json/record.h"
#include "orlith_model/doc/b64.h"
#include "orlith_model/store/cell.h"

template <>
struct orlith_core::json::Record<orlith_model::cell::CellPicture> {
    static constexpr std::string_view name = "CellPicture";
    static constexpr FieldOps fields[] = {
        field<&orlith_model::cell::CellPicture::data, orlith_model::b64::Codec>("data"),
        field<&orlith_model::cell::CellPicture::mime>("mime"),
        field<&orlith_model::cell::CellPicture::alt>("alt"),
    };
};
