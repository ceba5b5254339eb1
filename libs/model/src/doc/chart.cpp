/*
 * Reads and writes a chart with its series, trendlines, coloured points, area looks and axis
 * scales. Each of these types has a Record whose field table serves both directions, and its Codec
 * passes that table and the object's address to write_record or read_record. Nested values go
 * through the codec of their own type, so a Chart leads to its Series and from there to a
 * Trendline. The Missing and Emit settings in the tables decide what a document may leave out.
 */
#include "orlith_model/doc/chart.h"

#include "orlith_model/doc/anchor.h"
#include "orlith_model/doc/style.h"

namespace orlith_core::json {

using orlith_model::features::AreaLook;
using orlith_model::features::AxisScale;
using orlith_model::features::PointColor;
using orlith_model::features::Chart;
using orlith_model::features::Series;
using orlith_model::features::Trendline;

namespace {
using Extension = orlith_model::doc::FiniteOrZero<double>;
}  // namespace

template <>
struct Record<Trendline> {
    // Used on reading, where it goes into the RecordName; write passes on the fields alone, so the
    // name does not come from there into the document.
    static constexpr std::string_view name = "Trendline";
    // forward and backward go through Extension, so a value that is not finite is written as 0
    // rather than as null. The intercept may be absent instead, which keeps no intercept apart
    // from an intercept of 0.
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
    // The table and the object are passed separately and must belong to the same type: the entries
    // are built from members of Trendline.
    write_record(sink, Record<Trendline>::fields, &trendline);
}

void Codec<Trendline>::read(Source& source, Trendline& trendline) {
    read_record(source, RecordName{"struct ", {}, Record<Trendline>::name}, Record<Trendline>::fields, &trendline);
}

template <>
struct Record<PointColor> {
    static constexpr std::string_view name = "PointColor";
    // The index is stored beside the colour, so an entry says itself which point it means and does
    // not rely on its place in the list.
    static constexpr FieldOps fields[] = {
        field<&PointColor::index>("index"),
        field<&PointColor::color>("color"),
    };
};

void Codec<PointColor>::write(Sink& sink, const PointColor& point) { write_record(sink, Record<PointColor>::fields, &point); }

void Codec<PointColor>::read(Source& source, PointColor& point) {
    read_record(source, RecordName{"struct ", {}, Record<PointColor>::name}, Record<PointColor>::fields, &point);
}

template <>
struct Record<Series> {
    static constexpr std::string_view name = "Series";
    // Absent marks values that may stay unset, Default those that fall back to a default. An empty
    // color_mods or point_colors is not written at all, and its Default rule accepts that gap on
    // reading. trendlines has the same reading rule but no Emit setting, so it is not marked for
    // omission when empty.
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
        field<&Series::color_mods>("color_mods", Missing::Default, Emit::OmitIfEmpty),
        field<&Series::point_colors>("point_colors", Missing::Default, Emit::OmitIfEmpty),
        field<&Series::no_outline>("no_outline", Missing::Default),
    };
};

void Codec<Series>::write(Sink& sink, const Series& series) { write_record(sink, Record<Series>::fields, &series); }

void Codec<Series>::read(Source& source, Series& series) {
    read_record(source, RecordName{"struct ", {}, Record<Series>::name}, Record<Series>::fields, &series);
}

template <>
struct Record<AreaLook> {
    static constexpr std::string_view name = "AreaLook";
    // no_line is a flag of its own because an absent line only means that none is specified; the
    // two cases must stay apart.
    static constexpr FieldOps fields[] = {
        field<&AreaLook::fill>("fill", Missing::Absent),
        field<&AreaLook::line>("line", Missing::Absent),
        field<&AreaLook::line_width>("line_width", Missing::Absent),
        field<&AreaLook::no_line>("no_line", Missing::Default),
    };
};

void Codec<AreaLook>::write(Sink& sink, const AreaLook& look) { write_record(sink, Record<AreaLook>::fields, &look); }

void Codec<AreaLook>::read(Source& source, AreaLook& look) {
    read_record(source, RecordName{"struct ", {}, Record<AreaLook>::name}, Record<AreaLook>::fields, &look);
}

template <>
struct Record<AxisScale> {
    static constexpr std::string_view name = "AxisScale";
    // A limit, unit, base or format that is not set is absent rather than zero, so a min of 0
    // differs from no min at all. reversed falls back to its default.
    static constexpr FieldOps fields[] = {
        field<&AxisScale::min>("min", Missing::Absent),
        field<&AxisScale::max>("max", Missing::Absent),
        field<&AxisScale::major_unit>("major_unit", Missing::Absent),
        field<&AxisScale::log_base>("log_base", Missing::Absent),
        field<&AxisScale::reversed>("reversed", Missing::Default),
        field<&AxisScale::number_format>("number_format", Missing::Absent),
    };
};

void Codec<AxisScale>::write(Sink& sink, const AxisScale& scale) { write_record(sink, Record<AxisScale>::fields, &scale); }

void Codec<AxisScale>::read(Source& source, AxisScale& scale) {
    read_record(source, RecordName{"struct ", {}, Record<AxisScale>::name}, Record<AxisScale>::fields, &scale);
}

template <>
struct Record<Chart> {
    static constexpr std::string_view name = "Chart";
    // The order matters for the array form, where a value is known by its position: a field
    // inserted in the middle would shift the later ones, and arrays already stored would be read
    // into the wrong members.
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
        field<&Chart::format_style>("format_style", Missing::Absent),
        field<&Chart::plot_area>("plot_area", Missing::Absent),
        field<&Chart::back_wall>("back_wall", Missing::Absent),
        field<&Chart::side_wall>("side_wall", Missing::Absent),
        field<&Chart::floor>("floor", Missing::Absent),
        field<&Chart::value_axis>("value_axis", Missing::Default),
        field<&Chart::category_axis>("category_axis", Missing::Default),
        field<&Chart::gap_width>("gap_width", Missing::Absent),
        field<&Chart::overlap>("overlap", Missing::Absent),
        field<&Chart::first_slice_angle>("first_slice_angle", Missing::Absent),
        field<&Chart::hole_size>("hole_size", Missing::Absent),
        field<&Chart::blanks>("blanks", Missing::Default),
        // Last: the array form may leave them out.
        field<&Chart::chart_area>("chart_area", Missing::Default, Emit::OmitIfAbsent),
        field<&Chart::title_size>("title_size", Missing::Default, Emit::OmitIfAbsent),
        field<&Chart::title_bold>("title_bold", Missing::Default, Emit::OmitIfAbsent),
    };
};

void Codec<Chart>::write(Sink& sink, const Chart& chart) { write_record(sink, Record<Chart>::fields, &chart); }

void Codec<Chart>::read(Source& source, Chart& chart) {
    // A chart that has id, kind, anchor, series, legend, data_labels, gridlines, style and by_rows
    // can be read with nothing else present; the remaining fields have a Missing rule and end up
    // unset or at their defaults.
    read_record(source, RecordName{"struct ", {}, Record<Chart>::name}, Record<Chart>::fields, &chart);
}

}  // namespace orlith_core::json
