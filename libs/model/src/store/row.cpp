/*
 * Keeps one row's cells in column order, in one of two forms. A single cell lives inside the row
 * object itself; more cells live in one heap block, with the columns first and the cells after
 * them. The tags tell the forms apart and also carry the row's place in its band. Callers must
 * pass columns in ascending order, since nothing here sorts them.
 */
#include "orlith_model/store/row.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

#include <orlith_core/addr.h>

namespace orlith_model::store {

namespace {

using Col = std::uint16_t;

static_assert(alignof(Cell) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a row block must align its cells");
static_assert(sizeof(Row) == 32, "a one-cell row is its cell and the column and tags in its tail padding");
static_assert(orlith_core::addr::MAX_COL <= std::numeric_limits<Col>::max());

// Length and capacity are stored in 16 bits.
constexpr std::size_t MAX_CAPACITY = std::numeric_limits<std::uint16_t>::max();

}  // namespace

void Row::set_place(std::uint32_t row) noexcept {
    // The ONE flag must be written back with the new place, or the inline cell would be read as a
    // block.
    if (one())
        one_.tags = static_cast<std::uint16_t>(ONE | place_of(row));
    else
        many_.tags = place_of(row);
}

Row::Row(const Row& other) : Row(other.place(), other.cols(), other.cells()) {}

Row::Row(std::uint32_t row, std::span<const std::uint16_t> cols, std::span<const Cell> cells) : Row(row) {
    assert(cols.size() == cells.size());
    const std::size_t len = cells.size();
    if (len == 1) {
        hold_one(cols[0], Cell(cells[0]));
    } else if (len > 1) {
        reallocate(len);
        std::uninitialized_copy_n(cols.data(), len, col_data());
        std::uninitialized_copy_n(cells.data(), len, cell_data());
        // The length is set only once all cells are built, so if a copy throws, the destructor
        // does not touch cells that were never made.
        many_.len = static_cast<std::uint16_t>(len);
    }
}

Row& Row::operator=(const Row& other) {
    // Copying into a temporary first leaves this row unchanged if the copy throws.
    if (this != &other) *this = Row(other);
    return *this;
}

void Row::hold_one(std::uint32_t col, Cell&& cell) noexcept {
    assert(!one() && many_.len == 0 && !many_.block);
    // The place must be read before many_ is destroyed, because the tags are part of it.
    const auto tags = static_cast<std::uint16_t>(ONE | place_of(many_.tags));
    std::destroy_at(&many_);
    std::construct_at(&one_, One{std::move(cell), static_cast<Col>(col), tags});
}

// Takes a row of either form and leaves it in block form. The allocation comes first, so the row
// is intact if it fails, and length and place are read before release() gives up the old storage.
void Row::reallocate(std::size_t capacity) {
    const std::size_t len = size();
    assert(capacity >= len && capacity <= MAX_CAPACITY);
    void* block = ::operator new(cells_offset(capacity) + capacity * sizeof(Cell));
    auto* new_cols = static_cast<Col*>(block);
    auto* new_cells = reinterpret_cast<Cell*>(static_cast<std::byte*>(block) + cells_offset(capacity));
    std::copy_n(cols().data(), len, new_cols);
    std::uninitialized_move_n(cell_data(), len, new_cells);
    const std::uint16_t place = place_of(tags());
    release();
    many_ = Many{block, static_cast<std::uint16_t>(len), static_cast<std::uint16_t>(capacity), {}, place};
}

void Row::assign(std::span<const std::uint16_t> cols, std::span<Cell> cells) {
    assert(empty() && cols.size() == cells.size());
    if (cells.empty()) return;
    if (cells.size() == 1) {
        // An empty row may still own a block, which hold_one does not accept.
        release();
        hold_one(cols[0], std::move(cells[0]));
        return;
    }
    reallocate(cells.size());
    std::copy(cols.begin(), cols.end(), col_data());
    std::uninitialized_move(cells.begin(), cells.end(), cell_data());
    many_.len = static_cast<std::uint16_t>(cells.size());
}

void Row::reserve(std::size_t wanted) {
    if (wanted > capacity()) reallocate(wanted);
}

// Rows grow by an eighth instead of doubling, so a loaded sheet carries little
// slack; the cost stays amortised constant per insertion.
void Row::grow_if_full() {
    // An inline cell counts as full, so a second cell moves the row to a block of capacity 2. A
    // full row of 80 cells grows to 90.
    if (one() || (many_.block && many_.len == many_.cap)) {
        std::size_t len = size();
        reallocate(std::min(MAX_CAPACITY, len + std::max<std::size_t>(1, len / 8)));
    }
}

void Row::push_back(std::uint32_t col, Cell cell) { insert(size(), col, std::move(cell)); }

void Row::insert(std::size_t at, std::uint32_t col, Cell cell) {
    assert(at <= size() && col <= orlith_core::addr::MAX_COL);
    // An empty row that still has a block skips this and reuses it.
    if (!one() && !many_.block) {
        hold_one(col, std::move(cell));
        return;
    }
    grow_if_full();
    const std::size_t len = many_.len;
    Col* cols = col_data();
    Cell* cells = cell_data();
    std::copy_backward(cols + at, cols + len, cols + len + 1);
    if (at == len) {
        std::construct_at(cells + len, std::move(cell));
    } else {
        // The slot past the end is raw memory, so the last cell is constructed there and the
        // others are move-assigned. Inserting at 1 among 3 cells builds cell 2 in slot 3, moves
        // cell 1 to slot 2 and puts the new one in slot 1.
        std::construct_at(cells + len, std::move(cells[len - 1]));
        std::move_backward(cells + at, cells + len - 1, cells + len);
        cells[at] = std::move(cell);
    }
    cols[at] = static_cast<Col>(col);
    ++many_.len;
}

void Row::set_col(std::size_t at, std::uint32_t col) noexcept {
    assert(at < size() && col <= orlith_core::addr::MAX_COL);
    if (one())
        one_.col = static_cast<Col>(col);
    else
        col_data()[at] = static_cast<Col>(col);
}

void Row::erase(std::size_t from, std::size_t to) noexcept {
    assert(from <= to && to <= size());
    if (from == to) return;
    if (one()) {
        release();
        return;
    }
    Col* cols = col_data();
    Cell* cells = cell_data();
    // Closes the gap in both arrays, then cuts the tail. Erasing 1 to 3 from 5 cells moves cells 3
    // and 4 to slots 1 and 2 and leaves a length of 3.
    std::copy(cols + to, cols + many_.len, cols + from);
    std::move(cells + to, cells + many_.len, cells + from);
    truncate(many_.len - (to - from));
}

void Row::truncate(std::size_t count) noexcept {
    if (count >= size()) return;
    if (one()) {
        release();
        return;
    }
    // The block and its capacity stay, ready for later insertions.
    std::destroy(cell_data() + count, cell_data() + many_.len);
    many_.len = static_cast<std::uint16_t>(count);
}

// Moves the cells from `from` up to but not including `to` into a new row with the same place. The
// moved-from cells are still in this row until erase() removes them.
Row Row::take(std::size_t from, std::size_t to) {
    assert(from <= to && to <= size());
    Row piece(place());
    if (to - from == 1) {
        piece.hold_one(cols()[from], std::move(cells()[from]));
    } else if (to > from) {
        piece.reallocate(to - from);
        std::copy(cols().begin() + from, cols().begin() + to, piece.col_data());
        std::uninitialized_move(cell_data() + from, cell_data() + to, piece.cell_data());
        piece.many_.len = static_cast<std::uint16_t>(to - from);
    }
    erase(from, to);
    return piece;
}

}  // namespace orlith_model::store
