#pragma once

// JSON form of a sheet: one object of 35 keys in a fixed order. The in-cell
// pictures and the editable ranges are left out when there are none; spilled
// results and kept package parts are never written and read back empty.

#include <string_view>
#include <utility>

#include "orlith_core/json/record.h"
#include "orlith_core/shared.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_model::sheet_json {

// A copy-on-write handle written as the value it holds; each read makes a new one.
template <typename T, typename C = orlith_core::json::Codec<T>>
struct SharedCodec {
    static void write(orlith_core::json::Sink& sink, const orlith_core::Shared<T>& handle) { C::write(sink, *handle); }
    static void read(orlith_core::json::Source& source, orlith_core::Shared<T>& handle) {
        T value{};
        C::read(source, value);
        handle = orlith_core::Shared<T>(std::move(value));
    }
};

}  // namespace orlith_model::sheet_json

template <>
struct orlith_core::json::Enum<orlith_model::sheet::Visibility> {
    static constexpr std::string_view tags[] = {"Visible", "Hidden", "VeryHidden"};
};

template <>
struct orlith_core::json::Enum<orlith_model::sheet::SheetViewMode> {
    static constexpr std::string_view tags[] = {"normal", "pageLayout", "pageBreakPreview"};
};

// The field list lives in sheet_json.cpp, away from the feature records' headers.
template <>
struct orlith_core::json::Codec<orlith_model::sheet::Sheet> {
    static void write(Sink& sink, const orlith_model::sheet::Sheet& sheet);
    static void read(Source& source, orlith_model::sheet::Sheet& sheet);
};

template <>
struct orlith_core::json::Codec<orlith_core::Shared<orlith_model::sheet::Sheet>>
    : orlith_model::sheet_json::SharedCodec<orlith_model::sheet::Sheet> {};
