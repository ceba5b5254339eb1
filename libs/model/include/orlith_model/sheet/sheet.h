#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_core/value.h"
#include "orlith_model/store/cell.h"
#include "orlith_model/style/color.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/comment.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/features/lines.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/features/print_settings.h"
#include "orlith_model/features/protection.h"
#include "orlith_model/features/slicer.h"
#include "orlith_model/features/stacking.h"
#include "orlith_model/features/sparkline.h"
#include "orlith_model/features/table.h"
#include "orlith_model/features/validation.h"
#include "orlith_model/sheet/preserved.h"
#include "orlith_model/sheet/spill_ranges.h"
#include "orlith_model/store/store.h"

namespace orlith_model::sheet {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using cell::Cell;
using cell::CellPicture;
using features::LineMap;
using style::StyleId;

enum class Visibility : std::uint8_t { Visible, Hidden, VeryHidden };
enum class SheetViewMode : std::uint8_t { Normal, PageLayout, PageBreakPreview };

using PictureMap = std::map<CellRef, orlith_core::Shared<CellPicture>>;

// Row counts and column counts of every sheet.
inline constexpr std::uint32_t ROW_COUNT = orlith_core::addr::MAX_ROW + 1;
inline constexpr std::uint32_t COL_COUNT = orlith_core::addr::MAX_COL + 1;

// One worksheet. The large maps sit behind copy-on-write handles, so a copy
// shares them (and the cell bands) until one side writes: read through `->`,
// write through `make_mut()`. A sheet is copied only on purpose, with clone().
// Positions are not checked; callers pass rows below ROW_COUNT and columns
// below COL_COUNT.
class Sheet {
public:
    static Sheet make(std::string name);
    // An unnamed sheet with the defaults, for readers that fill in every field.
    Sheet() = default;

    Sheet(Sheet&&) noexcept = default;
    Sheet& operator=(Sheet&&) noexcept = default;
    Sheet& operator=(const Sheet&) = delete;
    ~Sheet() = default;

    Sheet clone() const { return Sheet(*this); }

    std::string name;
    store::CellStore cells;
    orlith_core::Shared<PictureMap> cell_pictures;
    // Written by recalculation only; never saved.
    orlith_core::Shared<SpillRanges> spill_ranges;
    orlith_core::Shared<LineMap> cols;
    orlith_core::Shared<LineMap> rows;
    float default_col_width = 64.0f;   // pixels at 100% zoom
    float default_row_height = 20.0f;  // pixels at 100% zoom
    // The default width as a read package wrote it (characters), written again while
    // `default_col_width` is still what it reads as; a note for the writer, never saved here.
    std::optional<double> default_col_file_width;
    std::vector<RangeRef> merges;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> freeze;  // frozen rows, frozen columns
    std::optional<style::Color> tab_color;
    Visibility visibility = Visibility::Visible;
    bool show_gridlines = true;
    bool show_headings = true;
    bool show_formulas = false;
    bool show_zeros = true;
    bool right_to_left = false;
    std::uint16_t zoom = 100;  // percent
    std::vector<features::CondFormat> cond_formats;
    std::vector<features::Validation> validations;
    std::vector<features::Table> tables;
    std::optional<features::AutoFilter> autofilter;
    orlith_core::Shared<features::CommentMap> comments;
    orlith_core::Shared<features::HyperlinkMap> hyperlinks;
    std::vector<features::Chart> charts;
    std::vector<features::Image> images;
    std::vector<features::Shape> shapes;
    std::vector<features::Sparkline> sparklines;
    std::vector<features::Slicer> slicers;
    // The objects above back to front; see stacking_order() for the ones it leaves out.
    std::vector<features::ObjectKey> stacking;
    std::vector<features::PivotTable> pivots;
    std::optional<features::SheetProtection> protection;
    std::vector<features::EditRange> edit_ranges;
    features::PrintSettings print;
    CellRef view_active;
    CellRef view_top_left;
    SheetViewMode view = SheetViewMode::Normal;
    // Never saved in the native document.
    preserved::PreservedRef preserved;

    // The stored value, or the spilled value where no cell holds content.
    Value value(std::uint32_t row, std::uint32_t col) const;
    // The cell's own style, else the row's, else the column's, else 0.
    StyleId style_id(std::uint32_t row, std::uint32_t col) const noexcept;

    void set_cell(std::uint32_t row, std::uint32_t col, Cell cell);
    // A constant cell that keeps the position's effective style.
    void set_value(std::uint32_t row, std::uint32_t col, Value value);
    // Keeps value, formula and any picture.
    void set_style(std::uint32_t row, std::uint32_t col, StyleId style);
    std::optional<Cell> remove_cell(std::uint32_t row, std::uint32_t col);
    // Precondition: the range's start is at or before its end in both coordinates.
    std::vector<std::pair<CellRef, Cell>> take_cells(const RangeRef& range);
    // The cell shows the picture and holds #VALUE!, keeping its effective style.
    void set_picture(std::uint32_t row, std::uint32_t col, orlith_core::Shared<CellPicture> picture);

    std::optional<RangeRef> merge_at(std::uint32_t row, std::uint32_t col) const noexcept;
    const features::Table* table_at(std::uint32_t row, std::uint32_t col) const noexcept;
    bool has_filter_button(std::uint32_t row, std::uint32_t col) const noexcept;
    bool is_row_hidden(std::uint32_t row) const noexcept;
    // A hidden row among the data rows of a filter with at least one criterion.
    bool is_row_filtered(std::uint32_t row) const noexcept;
    // The stored cells and every spill range; none when both are empty.
    std::optional<RangeRef> used_range() const noexcept;

    // Geometry in pixels at 100% zoom. A hidden line is 0 high.
    float row_height(std::uint32_t row) const noexcept;
    float col_width(std::uint32_t col) const noexcept;
    // Offsets of the top and left edges; the count itself gives the far edge.
    double row_top(std::uint32_t row) const noexcept;
    double col_left(std::uint32_t col) const noexcept;

private:
    explicit Sheet(std::string sheet_name) : name(std::move(sheet_name)) {}
    // Only clone() and the workbook's copy-on-write handle copy a sheet.
    Sheet(const Sheet&) = default;
    friend class orlith_core::Shared<Sheet>;
};

}  // namespace orlith_model::sheet
