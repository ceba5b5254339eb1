/*
 * Keeps the page layout of one sheet in app.page_cache and builds it again when it is out of date
 * or too short. `grid_for` serves drawing and covers what the scrolled view shows; `ensure_covers`
 * serves a single cell that must be within the layout. Both make a key from the active document
 * and the sheet, look for a cached grid under it, and ask the page builder for more rows or
 * columns if `reaches` says no. A changed generation or sheet handle makes the cached grid
 * useless.
 */
#include "orlith_ui/paper_view/geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::paper_view {

namespace {

using orlith_pages::PageGrid;
using GridHandle = orlith_core::Shared<PageGrid>;

// Coverage grows in steps, so that scrolling does not lay the pages out every frame.
constexpr std::uint64_t VIEW_ROW_STEP = 512;
constexpr std::uint64_t VIEW_COL_STEP = 32;
// Spare rows and columns that `ensure_covers` asks for past the needed cell, so that nearby cells
// need no new layout.
constexpr std::uint64_t REVEAL_ROWS = 64;
constexpr std::uint64_t REVEAL_COLS = 8;
constexpr std::uint64_t LINE_CAP = std::numeric_limits<std::uint32_t>::max();

struct Key {
    std::uint64_t uid = 0;
    std::uint64_t generation = 0;
    std::size_t sheet = 0;
    orlith_model::workbook::SheetHandle sheet_handle;
};

// None without an active document or past the workbook's sheets.
std::optional<Key> current_key(const SheetApp& app, const orlith_model::workbook::Workbook& book,
                               std::size_t sheet_index) {
    const orlith_engine::DocState* doc = app.session.active_doc();
    const orlith_model::workbook::SheetHandle* handle = book.sheet_handle(sheet_index);
    if (doc == nullptr || handle == nullptr) return std::nullopt;
    return Key{doc->uid, doc->generation, sheet_index, *handle};
}

const PageCache* cached(const SheetApp& app, const Key& key) {
    const auto& c = app.page_cache;
    // The handle is compared by identity, so a replaced sheet misses even with the same index and
    // generation.
    const bool same = c && c->uid == key.uid && c->generation == key.generation && c->sheet == key.sheet &&
                      c->sheet_handle.ptr_eq(key.sheet_handle);
    return same ? &*c : nullptr;
}

void store(SheetApp& app, Key key, GridHandle grid) {
    app.page_cache = PageCache{key.uid, key.generation, key.sheet, std::move(key.sheet_handle), std::move(grid)};
}

// Bands hold first and last line; with no bands the answer is 0, which reaches no line from 1 on.
std::uint64_t last_line(const std::vector<PageGrid::Band>& bands) { return bands.empty() ? 0 : bands.back().second; }

bool reaches(const PageGrid& grid, std::uint64_t row, std::uint64_t col) {
    // A grid that runs to the end reaches any line, however far its last band goes. Rows and
    // columns must both pass.
    return (grid.rows_to_end || last_line(grid.row_bands) >= row) &&
           (grid.cols_to_end || last_line(grid.col_bands) >= col);
}

// Holds the line at the 32-bit limit before the cast: 5000000000 becomes 4294967295 instead of
// wrapping to a small number.
std::uint32_t capped(std::uint64_t line) { return static_cast<std::uint32_t>(std::min(line, LINE_CAP)); }

// The next multiple of the step: 600 with 512 gives 1111 / 512 * 512 = 1024, while 512 stays 512.
std::uint64_t round_up(std::uint64_t line, std::uint64_t step) { return (line + step - 1) / step * step; }

// The last line a screen of `extent` points shows past `scroll`, in the sheet's own
// line sizes (the pages hold fewer, so this never falls short), plus one.
std::uint64_t estimated_last(const orlith_model::sheet::LineIndex& index, float extent, float scale, float scroll,
                             std::uint64_t last) {
    // The extent is on screen and is divided by the scale; the scroll is already in sheet units.
    // An extent of 600 at scale 1.5 with scroll 200 gives 400 + 200 = 600.
    const double offset = static_cast<double>(extent) / scale + static_cast<double>(scroll);
    // An offset that is not finite, as from a scale of 0, cannot be looked up and counts as the
    // last line.
    const std::uint64_t line = std::isfinite(offset) ? std::uint64_t{index.line_at(offset)} + 1 : last;
    return std::min(line, last);
}

std::optional<GridHandle> built(const PageBuilder& build, const orlith_model::workbook::Workbook& book,
                                std::size_t sheet_index, std::uint64_t row, std::uint64_t col) {
    std::optional<PageGrid> grid = build(book, sheet_index, capped(row), capped(col));
    if (!grid) return std::nullopt;
    return GridHandle(std::move(*grid));
}

}  // namespace

std::optional<GridHandle> grid_for(SheetApp& app, const orlith_model::workbook::Workbook& book,
                                   std::size_t sheet_index, float width, float height, float scroll_x,
                                   float scroll_y, const PageBuilder& build) {
    std::optional<Key> key = current_key(app, book, sheet_index);
    if (!key) return std::nullopt;
    const PageCache* hit = cached(app, *key);
    std::optional<GridHandle> grid = hit ? std::optional<GridHandle>(hit->grid) : built(build, book, sheet_index, 0, 0);
    if (!grid) return std::nullopt;
    bool fresh = hit == nullptr;

    const float s = grid::paged_scale(key->sheet_handle.get(), (*grid)->scale);
    const std::uint64_t row =
        estimated_last((*grid)->row_index, height, s, scroll_y, orlith_core::addr::MAX_ROW);
    const std::uint64_t col = estimated_last((*grid)->col_index, width, s, scroll_x, orlith_core::addr::MAX_COL);
    if (!reaches(**grid, row, col)) {
        // Asks for the view's lines in whole steps: a view down to row 600 gets 1024 rows, and
        // scrolling within them builds nothing. If this fails, the cache stays as it was.
        grid = built(build, book, sheet_index, round_up(row, VIEW_ROW_STEP), round_up(col, VIEW_COL_STEP));
        if (!grid) return std::nullopt;
        fresh = true;
    }
    // The key is moved away here, so it must not be read afterwards.
    if (fresh) store(app, std::move(*key), *grid);
    return grid;
}

void ensure_covers(SheetApp& app, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                   std::uint32_t row, std::uint32_t col, const PageBuilder& build) {
    std::optional<Key> key = current_key(app, book, sheet_index);
    if (!key) return;
    std::uint64_t need_row = row;
    std::uint64_t need_col = col;
    if (const PageCache* hit = cached(app, *key)) {
        if (reaches(*hit->grid, row, col)) return;
        // Asks for at least what the cached grid covers, so revealing a far column does not lose
        // rows: with 1024 rows cached, row 100 still leads to a request for 1024 + 64 = 1088.
        need_row = std::max(need_row, last_line(hit->grid->row_bands));
        need_col = std::max(need_col, last_line(hit->grid->col_bands));
    }
    if (auto grid = built(build, book, sheet_index, need_row + REVEAL_ROWS, need_col + REVEAL_COLS))
        store(app, std::move(*key), std::move(*grid));
}

}  // namespace orlith_ui::paper_view
