#pragma once

// JSON form of a sheet: one object of 35 keys in a fixed order. The in-cell
// pictures and the editable ranges are left out when there are none; spilled
// results and kept package parts are never written and read back empty.

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_core/shared.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/sheet/sheet.h"

template <>
struct orlith_core::json::Enum<orlith_model::sheet::Visibility> {
    static constexpr std::string_view tags[] = {"Visible", "Hidden", "VeryHidden"};
};

template <>
struct orlith_core::json::Enum<orlith_model::sheet::SheetViewMode> {
    static constexpr std::string_view tags[] = {"normal", "pageLayout", "pageBreakPreview"};
};

// The field list lives in src/doc/sheet.cpp, out of every includer's way.
template <>
struct orlith_core::json::Codec<orlith_model::sheet::Sheet> {
    static void write(Sink& sink, const orlith_model::sheet::Sheet& sheet);
    static void read(Source& source, orlith_model::sheet::Sheet& sheet);
};

template <>
struct orlith_core::json::Codec<orlith_core::Shared<orlith_model::sheet::Sheet>>
    : orlith_model::doc::SharedCodec<orlith_model::sheet::Sheet> {};
