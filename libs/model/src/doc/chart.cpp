#include <charconv>
#include <string>

#include "doc/codecs.h"
#include "orlith_model/doc/chart.h"
#include "orlith_model/doc/features.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::Chart;
using orlith_model::features::Series;
using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;
namespace json_codecs = orlith_model::features::json_codecs;

namespace {

using TrendlineKindStorage = TrendlineKind::variant;

constexpr AltOps trendline_kind_alternatives[] = {
    unit_alt<TrendlineKindStorage, 0>("Linear"),
    unit_alt<TrendlineKindStorage, 1>("Exponential"),
    unit_alt<TrendlineKindStorage, 2>("Logarithmic"),
    newtype_alt<TrendlineKindStorage, 3, json_codecs::Unwrapped<&TrendlineKind::Polynomial::order>>("Polynomial"),
    unit_alt<TrendlineKindStorage, 4>("Power"),
    newtype_alt<TrendlineKindStorage, 5, json_codecs::Unwrapped<&TrendlineKind::MovingAverage::period>>(
        "MovingAverage"),
};

using Extension = json_codecs::FiniteOrZero<double>;

}  // namespace

void Codec<TrendlineKind>::write(Sink& sink, const TrendlineKind& kind) {
    const TrendlineKindStorage& storage = kind;
    write_variant(sink, trendline_kind_alternatives, storage.index(), &storage);
}

void Codec<TrendlineKind>::read(Source& source, TrendlineKind& kind) {
    TrendlineKindStorage& storage = kind;
    read_variant(source, "TrendlineKind", trendline_kind_alternatives, &storage);
}

template <>
struct Record<Trendline> {
    static constexpr std::string_view name = "Trendline";
    static constexpr FieldOps fields[] = {
        field<&Trendline::kind>("kind"),
        field<&Trendline::name>("name", Missing::Absent),
        field<&Trendline::forward, Extension>("forward"),
        field<&Trendline::backward, Extension>("backward"),
        field<&Trendline::intercept>("intercept", Missing::Absent),
        field<&Trendline::display_equation>("display_equation"),
        field<&Trendline::display_r_squared>("display_r_squared"),
        field<&Trendline::color>("color", Missing::Absent),
        field<&Trendline::width>("width", Missing::Absent),
        field<&Trendline::dash>("dash", Missing::Absent),
    };
};

void Codec<Trendline>::write(Sink& sink, const Trendline& trendline) {
    write_record(sink, Record<Trendline>::fields, &trendline);
}

void Codec<Trendline>::read(Source& source, Trendline& trendline) {
    read_record(source, RecordName{"struct ", {}, Record<Trendline>::name}, Record<Trendline>::fields, &trendline);
}

template <>
struct Record<Series> {
    static constexpr std::string_view name = "Series";
    static constexpr FieldOps fields[] = {
        field<&Series::name>("name", Missing::Absent),
        field<&Series::categories>("categories", Missing::Absent),
        field<&Series::values>("values"),
        field<&Series::bubble_sizes>("bubble_sizes", Missing::Absent),
        field<&Series::color>("color", Missing::Absent),
        field<&Series::secondary>("secondary"),
        field<&Series::kind>("kind", Missing::Absent),
        field<&Series::smooth>("smooth", Missing::Default),
        field<&Series::trendlines>("trendlines", Missing::Default),
    };
};

void Codec<Series>::write(Sink& sink, const Series& series) { write_record(sink, Record<Series>::fields, &series); }

void Codec<Series>::read(Source& source, Series& series) {
    read_record(source, RecordName{"struct ", {}, Record<Series>::name}, Record<Series>::fields, &series);
}

template <>
struct Record<Chart> {
    static constexpr std::string_view name = "Chart";
    static constexpr FieldOps fields[] = {
        field<&Chart::id>("id"),
        field<&Chart::kind>("kind"),
        field<&Chart::anchor>("anchor"),
        field<&Chart::title>("title", Missing::Absent),
        field<&Chart::series>("series"),
        field<&Chart::legend>("legend"),
        field<&Chart::data_labels>("data_labels"),
        field<&Chart::gridlines>("gridlines"),
        field<&Chart::style>("style"),
        field<&Chart::x_title>("x_title", Missing::Absent),
        field<&Chart::y_title>("y_title", Missing::Absent),
        field<&Chart::source>("source", Missing::Absent),
        field<&Chart::by_rows>("by_rows"),
        field<&Chart::pivot>("pivot", Missing::Absent),
    };
};

void Codec<Chart>::write(Sink& sink, const Chart& chart) { write_record(sink, Record<Chart>::fields, &chart); }

void Codec<Chart>::read(Source& source, Chart& chart) {
    read_record(source, RecordName{"struct ", {}, Record<Chart>::name}, Record<Chart>::fields, &chart);
}

}  // namespace orlith_core::json

namespace orlith_model::features {

namespace json = orlith_core::json;

std::string_view name(ChartKind kind) noexcept {
    return json::Enum<ChartKind>::tags[static_cast<std::size_t>(kind)];
}

std::string_view name(LegendPos pos) noexcept {
    return json::Enum<LegendPos>::tags[static_cast<std::size_t>(pos)];
}

std::string debug_text(const TrendlineKind& kind) {
    const TrendlineKind::variant& storage = kind;
    std::string text(json::trendline_kind_alternatives[storage.index()].tag);
    auto append_count = [&text](auto count) {
        char digits[16];
        text += '(';
        text.append(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
        text += ')';
    };
    if (const auto* polynomial = std::get_if<TrendlineKind::Polynomial>(&storage))
        append_count(unsigned{polynomial->order});
    else if (const auto* average = std::get_if<TrendlineKind::MovingAverage>(&storage))
        append_count(average->period);
    return text;
}

}  // namespace orlith_model::features
