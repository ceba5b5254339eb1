#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <iterator>
#include <optional>
#include <ranges>
#include <span>
#include <utility>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_core/shared.h>
#include <orlith_model/store/cell.h>
#include <orlith_model/store/row.h>

namespace orlith_model::store {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using cell::Cell;

// The key of the band holding a row: 64 rows per band.
constexpr std::uint32_t band_key(std::uint32_t row) noexcept { return row >> 6; }
// The sheet row at a place (0 to 63) of the band under a key.
constexpr std::uint32_t sheet_row(std::uint32_t key, std::uint32_t place) noexcept { return key << 6 | place; }

// Up to 64 consecutive rows, ascending by place.
struct Band {
    std::vector<Row> rows;

    // Stores a cell of a row of this band in row order, replacing what was
    // there; true when the position was empty. Blank cells are stored like any other.
    bool put(std::uint32_t row, std::uint32_t col, Cell cell);
};

// A band under its key, with the columns of its leftmost and rightmost cells
// (first_col > last_col when it holds none). The store keeps the two up to date
// so that the used range reads no rows; they fit in what would be padding.
struct BandSlot {
    static constexpr std::uint16_t NO_COL = UINT16_MAX;

    BandSlot() = default;
    BandSlot(std::uint32_t band_key, orlith_core::Shared<Band> shared) noexcept
        : key(band_key), band(std::move(shared)) {}

    // Takes the columns from the band's rows: at most 64 first and last columns.
    void measure() noexcept;
    // Takes in a column just stored.
    void widen(std::uint32_t col) noexcept {
        first_col = static_cast<std::uint16_t>(std::min<std::uint32_t>(first_col, col));
        last_col = static_cast<std::uint16_t>(std::max<std::uint32_t>(last_col, col));
    }

    std::uint32_t key = 0;
    std::uint16_t first_col = NO_COL;
    std::uint16_t last_col = 0;
    orlith_core::Shared<Band> band;
};

// The cells of one sheet row on their way between places, as the shifts and
// the builder move them.
struct RowPiece {
    std::uint32_t row;
    Row cells;
};

// One stored cell as the iterations yield it.
struct CellEntry {
    CellRef pos;
    const Cell& cell;
};

// One cell of a row as CellStore::row yields it.
struct RowEntry {
    std::uint32_t col;
    const Cell& cell;
};

// Debug builds catch a store written while a sequence over it is alive: the
// sequence keeps the store's write count from when it began.
class WriteStamp {
public:
    WriteStamp() = default;
#ifndef NDEBUG
    explicit WriteStamp(const std::uint64_t& writes) noexcept : writes_(&writes), seen_(writes) {}
    void check() const noexcept { assert(*writes_ == seen_ && "cell store written while being iterated"); }

private:
    const std::uint64_t* writes_ = nullptr;
    std::uint64_t seen_ = 0;
#else
    explicit WriteStamp(const std::uint64_t&) noexcept {}
    void check() const noexcept {}
#endif
};

class CellStore;

// The cells of a store inside row and column bounds, row-major. Allocates nothing.
class CellIterator {
public:
    using value_type = CellEntry;
    using difference_type = std::ptrdiff_t;
    using iterator_concept = std::input_iterator_tag;

    CellIterator() = default;

    CellEntry operator*() const noexcept;
    CellIterator& operator++() noexcept;
    void operator++(int) noexcept { ++*this; }
    friend bool operator==(const CellIterator& it, std::default_sentinel_t) noexcept {
        return it.band_ == it.band_end_;
    }

private:
    friend class CellStore;
    CellIterator(const CellStore& store, const RangeRef& bounds) noexcept;
    // Moves to the first cell within bounds at or after the current place.
    void settle() noexcept;
    void enter_band() noexcept;
    void enter_row() noexcept;

    const BandSlot* band_ = nullptr;
    const BandSlot* band_end_ = nullptr;
    const Row* row_ = nullptr;
    const Row* row_end_ = nullptr;
    // The current row's number, columns and cells, read once per row.
    std::uint32_t row_number_ = 0;
    const std::uint16_t* cols_ = nullptr;
    const Cell* cells_ = nullptr;
    std::size_t at_ = 0;  // index into the current row's cells
    std::size_t at_end_ = 0;
    RangeRef bounds_;
    WriteStamp stamp_;
};

// A lazy row-major sequence of stored cells; borrows the store.
class CellRange {
public:
    CellIterator begin() const noexcept { return first_; }
    std::default_sentinel_t end() const noexcept { return {}; }

private:
    friend class CellStore;
    explicit CellRange(CellIterator first) noexcept : first_(first) {}
    CellIterator first_;
};

// The cells of one row within a column span, ascending by column.
class RowCells {
public:
    class iterator {
    public:
        using value_type = RowEntry;
        using difference_type = std::ptrdiff_t;
        using iterator_concept = std::input_iterator_tag;

        iterator() = default;
        RowEntry operator*() const noexcept {
            stamp_.check();
            return RowEntry{*col_, *cell_};
        }
        iterator& operator++() noexcept {
            stamp_.check();
            ++col_;
            ++cell_;
            return *this;
        }
        void operator++(int) noexcept { ++*this; }
        friend bool operator==(const iterator& a, const iterator& b) noexcept { return a.col_ == b.col_; }

    private:
        friend class RowCells;
        iterator(const std::uint16_t* col, const Cell* cell, WriteStamp stamp) noexcept
            : col_(col), cell_(cell), stamp_(stamp) {}
        const std::uint16_t* col_ = nullptr;
        const Cell* cell_ = nullptr;
        WriteStamp stamp_;
    };

    RowCells() = default;

    iterator begin() const noexcept { return iterator(cols_, cells_, stamp_); }
    iterator end() const noexcept { return iterator(cols_ + count_, cells_ + count_, stamp_); }
    std::size_t size() const noexcept { return count_; }
    bool empty() const noexcept { return count_ == 0; }

private:
    friend class CellStore;
    RowCells(const std::uint16_t* cols, const Cell* cells, std::size_t count, WriteStamp stamp) noexcept
        : cols_(cols), cells_(cells), count_(count), stamp_(stamp) {}
    const std::uint16_t* cols_ = nullptr;
    const Cell* cells_ = nullptr;
    std::size_t count_ = 0;
    WriteStamp stamp_;
};

// The cells of one sheet in 64-row bands. Copies share every band until one side
// writes into it; that write copies the one band. Blank cells are never stored.
// Positions are not checked, but columns must lie inside the sheet; only the
// shifts drop cells that leave it.
class CellStore {
public:
    class Builder;

    CellStore() = default;

    std::span<const BandSlot> bands() const noexcept { return bands_; }
    std::uint64_t len() const noexcept { return len_; }
    bool empty() const noexcept { return bands_.empty(); }

    const Cell* get(std::uint32_t row, std::uint32_t col) const noexcept;
    // A stored cell with content; a style alone counts as absent.
    bool has(std::uint32_t row, std::uint32_t col) const noexcept;
    // The cells of a row from first_col to last_col inclusive.
    RowCells row(std::uint32_t row, std::uint32_t first_col, std::uint32_t last_col) const noexcept;

    // Stores the cell, or removes the position when the cell is blank.
    void set(std::uint32_t row, std::uint32_t col, Cell cell);
    std::optional<Cell> remove(std::uint32_t row, std::uint32_t col);
    // Writable access valid until the next write. Emptying a cell through it
    // leaves a blank entry behind.
    Cell* get_mut(std::uint32_t row, std::uint32_t col);

    // Every stored cell, row-major. The store must not be written meanwhile.
    CellRange iter() const noexcept;
    // The stored cells inside an ordered range, row-major.
    CellRange iter_range(const RangeRef& range) const noexcept;

    // Moves every cell with row >= at by offset rows; cells leaving the sheet are lost.
    void shift_rows(std::uint32_t at, std::int64_t offset);
    // Moves every cell with column >= at by offset columns.
    void shift_cols(std::uint32_t at, std::int64_t offset);
    // Moves the cells of columns c1..c2 (either order), from row at to the last row, by offset rows.
    void shift_rows_in_cols(std::uint32_t c1, std::uint32_t c2, std::uint32_t at, std::int64_t offset);
    // Moves the cells of rows r1..r2 (either order), from column at to the last column, by offset columns.
    void shift_cols_in_rows(std::uint32_t r1, std::uint32_t r2, std::uint32_t at, std::int64_t offset);
    // Removes the cells of an ordered range and returns them row-major.
    std::vector<std::pair<CellRef, Cell>> take_range(const RangeRef& range);

    // The smallest range holding every stored cell; reads each band's slot, not its rows.
    std::optional<RangeRef> used_range() const noexcept;
    // Positions whose cells differ; bands both stores share are skipped unseen.
    std::vector<CellRef> diff(const CellStore& other) const;

private:
    friend class CellIterator;
    enum class Axis { Rows, Cols };

    // Marks a write, for the iterators' debug check.
    void touch() noexcept {
#ifndef NDEBUG
        ++writes_;
#endif
    }
    // Takes out the cells inside bounds, as pieces in row-major order.
    std::vector<RowPiece> extract(const RangeRef& bounds);
    // Puts back pieces in row-major order, one per row; they replace what is
    // where they land, and a blank cell in them clears its position.
    void merge_in(std::vector<RowPiece> pieces);
    void move_block(const RangeRef& bounds, Axis axis, std::int64_t offset);

    std::vector<BandSlot> bands_;
    std::uint64_t len_ = 0;
    std::uint64_t writes_ = 0;  // counted in debug builds only
};

// Loads a store from cells in any order, as importers list them: the result is
// the store that set() of each appended cell, in order, would give. Rows
// appended in ascending order stream into bands as they close, so only one
// band is in flight; a cell behind the rows already seen is kept aside and
// sorted in at the end. A row's cells may come in any column order.
class CellStore::Builder {
public:
    // False, and nothing kept, for a position past the sheet.
    bool append(std::uint32_t row, std::uint32_t col, Cell cell);
    // A whole row of cells at sheet row `row`, taken as it is. Precondition:
    // `row` lies past every cell given so far, and `cells` holds no blank cell.
    void append_row(std::uint32_t row, Row cells);
    // The store, with exact capacities; the builder is left empty.
    CellStore finish();

private:
    struct Aside {
        std::uint32_t row;
        std::uint32_t col;
        Cell cell;
    };
    void close_row();
    void close_band();
    void merge_aside(CellStore& store);

    std::vector<BandSlot> bands_;
    std::vector<Row> band_rows_;  // the band in flight, and the columns of its outer cells
    std::uint16_t first_col_ = BandSlot::NO_COL;
    std::uint16_t last_col_ = 0;
    bool open_ = false;           // a row is in flight
    std::uint32_t row_ = 0;
    std::vector<std::uint16_t> cols_;
    std::vector<Cell> cells_;
    bool cols_ascending_ = true;
    std::size_t blanks_ = 0;  // blank cells in the row in flight
    std::vector<std::vector<Aside>> aside_;  // cells behind the stream, by band key
    std::uint64_t len_ = 0;
};

}  // namespace orlith_model::store

// Their iterators point into the store, not into the range objects.
template <>
inline constexpr bool std::ranges::enable_borrowed_range<orlith_model::store::CellRange> = true;
template <>
inline constexpr bool std::ranges::enable_borrowed_range<orlith_model::store::RowCells> = true;
