#pragma once

// The document forms of charts, their series and trendlines (json::to_text,
// json::from_text and the in-memory values of orlith_core/json/value.h).

#include <string_view>

#include "orlith_core/json/record.h"
#include "orlith_model/doc/codecs.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/series.h"

namespace orlith_core::json {

// Kinds and legend positions are tagged by their names.
template <>
struct Enum<orlith_model::features::ChartKind> {
    static constexpr const auto& tags = orlith_model::features::CHART_KIND_NAMES;
};

template <>
struct Enum<orlith_model::features::LegendPos> {
    static constexpr const auto& tags = orlith_model::features::LEGEND_POS_NAMES;
};

template <>
struct Enum<orlith_model::features::BlanksAs> {
    static constexpr const auto& tags = orlith_model::features::BLANKS_AS_NAMES;
};

template <>
struct Enum<orlith_model::features::LineDash> {
    static constexpr std::string_view tags[] = {
        "Solid",        "Dot",     "Dash",   "LgDash",     "DashDot",       "LgDashDot",
        "LgDashDotDot", "SysDash", "SysDot", "SysDashDot", "SysDashDotDot",
    };
};

// "Linear", ... or {"Polynomial": order} and {"MovingAverage": period}; the tags
// are the kinds' names.
template <>
struct Variant<orlith_model::features::TrendlineKind> {
    using K = orlith_model::features::TrendlineKind;
    using Storage = K::variant;
    static constexpr std::string_view name = "TrendlineKind";
    static constexpr const auto& tags = orlith_model::features::TRENDLINE_KIND_NAMES;
    static constexpr AltOps alternatives[] = {
        unit_alt<Storage, 0>(tags[0]),
        unit_alt<Storage, 1>(tags[1]),
        unit_alt<Storage, 2>(tags[2]),
        newtype_alt<Storage, 3, orlith_model::doc::Unwrapped<&K::Polynomial::order>>(tags[3]),
        unit_alt<Storage, 4>(tags[4]),
        newtype_alt<Storage, 5, orlith_model::doc::Unwrapped<&K::MovingAverage::period>>(tags[5]),
    };
};

// A non-finite forward or backward extension is written as 0.0.
template <>
struct Codec<orlith_model::features::Trendline> {
    static void write(Sink& sink, const orlith_model::features::Trendline& trendline);
    static void read(Source& source, orlith_model::features::Trendline& trendline);
};

template <>
struct Codec<orlith_model::features::Series> {
    static void write(Sink& sink, const orlith_model::features::Series& series);
    static void read(Source& source, orlith_model::features::Series& series);
};

template <>
struct Codec<orlith_model::features::AreaLook> {
    static void write(Sink& sink, const orlith_model::features::AreaLook& look);
    static void read(Source& source, orlith_model::features::AreaLook& look);
};

template <>
struct Codec<orlith_model::features::PointColor> {
    static void write(Sink& sink, const orlith_model::features::PointColor& point);
    static void read(Source& source, orlith_model::features::PointColor& point);
};

template <>
struct Codec<orlith_model::features::AxisScale> {
    static void write(Sink& sink, const orlith_model::features::AxisScale& scale);
    static void read(Source& source, orlith_model::features::AxisScale& scale);
};

template <>
struct Codec<orlith_model::features::Chart> {
    static void write(Sink& sink, const orlith_model::features::Chart& chart);
    static void read(Source& source, orlith_model::features::Chart& chart);
};

}  // namespace orlith_core::json
