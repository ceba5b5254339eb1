#pragma once

// JSON form of the date system: "D1900" or "D1904" ({"D1904": null} also reads).

#include "orlith_core/date.h"
#include "orlith_core/json/record.h"

template <>
struct orlith_core::json::Enum<orlith_core::date::DateSystem> {
    static constexpr std::string_view tags[] = {"D1900", "D1904"};
};
