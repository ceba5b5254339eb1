/*
 * Turns a sheet into JSON and back by way of one constexpr table that pairs each listed member
 * with its key. Writing and reading walk that same table, so an entry added there takes effect in
 * both directions. Most members rely on the codec of their own type, while the default sizes, the
 * in-cell pictures and the members held behind shared handles name a codec explicitly. Policies on
 * a table entry settle what a missing key means and whether an empty value is written at all.
 */
#include "orlith_model/doc/sheet.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orlith_core/addr_json.h"
#include "orlith_model/doc/anchor.h"
#include "orlith_model/doc/autofilter.h"
#include "orlith_model/doc/cell_picture.h"
#include "orlith_model/doc/cellmap.h"
#include "orlith_model/doc/chart.h"
#include "orlith_model/doc/comment.h"
#include "orlith_model/doc/cond_format.h"
#include "orlith_model/doc/drawing.h"
#include "orlith_model/doc/lines.h"
#include "orlith_model/doc/pivot.h"
#include "orlith_model/doc/print_settings.h"
#include "orlith_model/doc/protection.h"
#include "orlith_model/doc/slicer.h"
#include "orlith_model/doc/sparkline.h"
#include "orlith_model/doc/stacking.h"
#include "orlith_model/doc/store.h"
#include "orlith_model/doc/style.h"
#include "orlith_model/doc/table.h"
#include "orlith_model/doc/validation.h"

namespace orlith_model::sheet_json {
namespace {

namespace oj = orlith_core::json;
using sheet::PictureMap;
using sheet::Sheet;

// A float that must read back: a non-finite one is written as `Fallback::value`.
// (A type rather than a float template argument, which not every compiler takes.)
template <class Fallback>
struct FiniteF32 {
    // NaN and the infinities have no JSON number form, so they are swapped for the fallback: a NaN
    // column width goes out as 64, an infinite row height as 20. Finite values pass unchanged,
    // zero and negative ones included.
    static void write(oj::Sink& sink, float value) { sink.f32(std::isfinite(value) ? value : Fallback::value); }
    static void read(oj::Source& source, float& value) { value = source.read_f32(); }
};
// Consulted only when a non-finite width is written; FiniteF32::read does not look at it.
struct DefaultColWidth {
    static constexpr float value = 64.0f;
};
struct DefaultRowHeight {
    static constexpr float value = 20.0f;
};

// [[cell, picture], ...] in cell order; of pairs naming one cell the last wins.
struct PictureListCodec {
    using Pair = std::pair<orlith_core::addr::CellRef, cell::CellPicture>;

    // Each picture sits behind its own handle and is written by value, so two cells sharing one
    // picture produce two full copies, and reading gives each cell a separate handle.
    static void write(oj::Sink& sink, const orlith_core::Shared<PictureMap>& pictures) {
        sink.begin_array();
        for (const auto& [cell, picture] : *pictures) {
            sink.begin_array();
            oj::Codec<orlith_core::addr::CellRef>::write(sink, cell);
            oj::Codec<cell::CellPicture>::write(sink, *picture);
            sink.end_array();
        }
        sink.end_array();
    }

    static void read(oj::Source& source, orlith_core::Shared<PictureMap>& pictures) {
        // The list is read whole first, since its pairs may come in any order; the map then sorts
        // them by cell.
        std::vector<Pair> pairs;
        oj::Codec<std::vector<Pair>>::read(source, pairs);
        PictureMap map;
        // insert_or_assign is what lets the later pair win: for [A1, p], [A1, q] the map ends with
        // q, whereas emplace would keep p.
        for (auto& [cell, picture] : pairs)
            map.insert_or_assign(cell, orlith_core::Shared<cell::CellPicture>(std::move(picture)));
        // A new handle replaces the one the sheet had, so pictures it held before the read are not
        // merged in.
        pictures = orlith_core::Shared<PictureMap>(std::move(map));
    }
};

using LinesCodec = doc::SharedCodec<features::LineMap>;
using CommentsCodec = doc::SharedCodec<features::CommentMap, cellmap::Codec<features::Comment>>;
using HyperlinksCodec = doc::SharedCodec<features::HyperlinkMap, cellmap::Codec<features::Hyperlink>>;

// The in-cell pictures sit behind a handle, so the engine cannot see that they are empty.
constexpr oj::FieldOps pictures_field() {
    // The two policies depend on each other: an empty map is left out on writing, so reading has
    // to accept the missing key.
    auto ops = oj::field<&Sheet::cell_pictures, PictureListCodec>("cell_pictures", oj::Missing::Default,
                                                                  oj::Emit::OmitIfEmpty);
    // The pointer is to the whole Sheet, not to the member, so the cast must name the type whose
    // table holds this entry.
    ops.empty = [](const void* sheet) { return static_cast<const Sheet*>(sheet)->cell_pictures->empty(); };
    return ops;
}

}  // namespace
}  // namespace orlith_model::sheet_json

template <>
struct orlith_core::json::Record<orlith_model::sheet::Sheet> {
    using Sheet = orlith_model::sheet::Sheet;
    template <class F>
    using FiniteF32 = orlith_model::sheet_json::FiniteF32<F>;
    using DefaultColWidth = orlith_model::sheet_json::DefaultColWidth;
    using DefaultRowHeight = orlith_model::sheet_json::DefaultRowHeight;

    static constexpr std::string_view name = "Sheet";
    // The strings are the stored format: renaming one stops existing documents from matching it,
    // while a member can be renamed freely if its string stays. cell_pictures, edit_ranges and
    // stacking pair OmitIfEmpty with Missing::Default so that a sheet without them reads back. The
    // array is constexpr, which is why pictures_field has to be constexpr too.
    static constexpr FieldOps fields[] = {
        field<&Sheet::name>("name"),
        field<&Sheet::cells>("cells"),
        orlith_model::sheet_json::pictures_field(),
        field<&Sheet::cols, orlith_model::sheet_json::LinesCodec>("cols"),
        field<&Sheet::rows, orlith_model::sheet_json::LinesCodec>("rows"),
        field<&Sheet::default_col_width, FiniteF32<DefaultColWidth>>("default_col_width"),
        field<&Sheet::default_row_height, FiniteF32<DefaultRowHeight>>("default_row_height"),
        field<&Sheet::merges>("merges"),
        field<&Sheet::freeze>("freeze", Missing::Absent),
        field<&Sheet::tab_color>("tab_color", Missing::Absent),
        field<&Sheet::visibility>("visibility"),
        field<&Sheet::show_gridlines>("show_gridlines"),
        field<&Sheet::show_headings>("show_headings"),
        field<&Sheet::show_formulas>("show_formulas"),
        field<&Sheet::show_zeros>("show_zeros"),
        field<&Sheet::right_to_left>("right_to_left"),
        field<&Sheet::zoom>("zoom"),
        field<&Sheet::cond_formats>("cond_formats"),
        field<&Sheet::validations>("validations"),
        field<&Sheet::tables>("tables"),
        field<&Sheet::autofilter>("autofilter", Missing::Absent),
        field<&Sheet::comments, orlith_model::sheet_json::CommentsCodec>("comments"),
        field<&Sheet::hyperlinks, orlith_model::sheet_json::HyperlinksCodec>("hyperlinks"),
        field<&Sheet::charts>("charts"),
        field<&Sheet::images>("images"),
        field<&Sheet::shapes>("shapes"),
        field<&Sheet::sparklines>("sparklines"),
        field<&Sheet::slicers>("slicers", Missing::Default),
        field<&Sheet::pivots>("pivots", Missing::Default),
        field<&Sheet::protection>("protection", Missing::Absent),
        field<&Sheet::edit_ranges>("edit_ranges", Missing::Default, Emit::OmitIfEmpty),
        field<&Sheet::print>("print"),
        field<&Sheet::view_active>("view_active"),
        field<&Sheet::view_top_left>("view_top_left"),
        field<&Sheet::view>("view", Missing::Default),
        field<&Sheet::stacking>("stacking", Missing::Default, Emit::OmitIfEmpty),
    };
};

namespace orlith_core::json {

using SheetRecord = Record<orlith_model::sheet::Sheet>;

// The record goes to the engine beside its field table, and the table's callbacks may take it as
// an untyped pointer, so the table and the object must belong to the same type.
void Codec<orlith_model::sheet::Sheet>::write(Sink& sink, const orlith_model::sheet::Sheet& sheet) {
    write_record(sink, SheetRecord::fields, &sheet);
}

void Codec<orlith_model::sheet::Sheet>::read(Source& source, orlith_model::sheet::Sheet& sheet) {
    read_record(source, RecordName{"struct ", {}, SheetRecord::name}, SheetRecord::fields, &sheet);
}

}  // namespace orlith_core::json
