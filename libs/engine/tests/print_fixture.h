/*
 * Builds one sheet in memory and turns ranges of it into PDF page content or into the look of a
 * single cell, so that tests can compare the results. Tests first fill the sheet and its styles,
 * then ask for a block, a drawing or a look. Each of these reads the sheet as it is at that
 * moment, so changes made later need a new call.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cf_fixture.h"
#include "orlith_core/addr.h"
#include "orlith_pages/block.h"
#include "orlith_pages/look.h"
#include "orlith_pages/paint_cells.h"
#include "orlith_engine/shown_cells.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::testing::printing {

// PDF y counts up from the bottom of the page, so a top-down position is this height minus y: 970
// means 30 points down.
inline constexpr float PAGE_HEIGHT = 1000;  // a cell of the default size at scale 1 is 48 × 15 points

// The parse result is dereferenced unchecked, here and in area(), so pass well-formed references
// only.
inline orlith_core::addr::CellRef at(std::string_view a1) { return *orlith_core::addr::CellRef::parse(a1); }
inline orlith_core::addr::RangeRef area(std::string_view a1) { return *orlith_core::addr::RangeRef::parse(a1); }

inline orlith_model::style::Fill solid(std::uint32_t rgb) {
    using orlith_model::style::Color;
    return orlith_model::style::Fill{orlith_model::style::PatternType::Solid, Color::Rgb(rgb), Color::Auto()};
}

// A sheet built cell by cell, drawn block by block onto a fresh page.
class PrintFixture : public CfFixture {
protected:
    template <typename Change>
    orlith_model::style::StyleId style(Change change) {
        // Derives from style 0 every time, so changes from separate calls do not add up; put all
        // properties of one style into one change.
        return book.styles.derive(0, change);
    }
    orlith_model::style::StyleId filled(std::uint32_t rgb) {
        return style([&](orlith_model::style::Style& s) { s.fill = solid(rgb); });
    }
    void set_style(std::string_view a1, orlith_model::style::StyleId id) {
        sheet().set_style(at(a1).row, at(a1).col, id);
    }
    void row_style(std::uint32_t row, orlith_model::style::StyleId id) { sheet().rows.make_mut()[row].style = id; }
    void col_style(std::uint32_t col, orlith_model::style::StyleId id) { sheet().cols.make_mut()[col].style = id; }

    orlith_pages::Block block(std::string_view cells, float scale = 1, float x0 = 0, float y0 = 0) {
        const auto r = area(cells);
        // The end row and column are those of the range's last cell, not one past it.
        return *orlith_pages::Block::make(book, 0, {r.start.row, r.end.row}, {r.start.col, r.end.col}, x0, y0, scale,
                                       shown_cells());
    }

    std::string draw(std::string_view cells, bool gridlines = false,
                     std::uint64_t dense_limit = orlith_pages::DENSE_CELL_LIMIT, float scale = 1) {
        orlith_pdf::Page page;
        page.height = PAGE_HEIGHT;
        // Page and cache are new in each call, so nothing from an earlier drawing or an older
        // state of the sheet carries over.
        cf::CfCache cache;
        orlith_pages::draw_block(page, block(cells, scale), gridlines, sheet().cond_formats.empty() ? nullptr : &cache,
                               dense_limit);
        return page.content;
    }

    orlith_pages::Look cell(std::string_view a1) {
        cf::CfCache cache;
        return orlith_pages::cell_look(shown_cells(), book, 0, sheet(), at(a1).row, at(a1).col,
                                     sheet().cond_formats.empty() ? nullptr : &cache);
    }
};

}  // namespace orlith_engine::testing::printing
