#include <algorithm>
#include <numeric>
#include <utility>

#include "orlith_model/store/store.h"

namespace orlith_model::store {

namespace {

using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

// Of cells given with repeated or descending columns, the last one given for
// each column, in column order.
void keep_last_by_col(std::vector<std::uint16_t>& cols, std::vector<Cell>& cells) {
    std::vector<std::size_t> order(cols.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return cols[a] < cols[b]; });
    std::vector<std::uint16_t> kept_cols;
    std::vector<Cell> kept_cells;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + 1 < order.size() && cols[order[i + 1]] == cols[order[i]]) continue;
        kept_cols.push_back(cols[order[i]]);
        kept_cells.push_back(std::move(cells[order[i]]));
    }
    cols = std::move(kept_cols);
    cells = std::move(kept_cells);
}

// Sorts keys by the 20 bits above `shift`, keeping the order of keys equal
// there: two stable counting passes of 10 bits, through `spare`.
void sort_by_top_bits(std::vector<std::uint64_t>& keys, std::vector<std::uint64_t>& spare, unsigned shift) {
    constexpr unsigned DIGIT = 10;
    constexpr std::size_t BUCKETS = std::size_t{1} << DIGIT;
    spare.resize(keys.size());
    for (unsigned at = shift; at < shift + 2 * DIGIT; at += DIGIT) {
        std::size_t starts[BUCKETS + 1] = {};
        for (std::uint64_t key : keys) ++starts[(key >> at & (BUCKETS - 1)) + 1];
        std::partial_sum(starts, starts + BUCKETS + 1, starts);
        for (std::uint64_t key : keys) spare[starts[key >> at & (BUCKETS - 1)]++] = key;
        keys.swap(spare);
    }
}

}  // namespace

bool CellStore::Builder::append(std::uint32_t row, std::uint32_t col, Cell cell) {
    if (row > MAX_ROW || col > MAX_COL) return false;
    if (open_ && row < row_) {
        const std::uint32_t key = band_key(row);
        if (key >= aside_.size()) aside_.resize(std::size_t{key} + 1);
        std::vector<Aside>& cells = aside_[key];
        if (cells.empty()) cells.reserve(16);  // spares the first few doublings
        cells.push_back(Aside{row, col, std::move(cell)});
        return true;
    }
    if (!open_ || row != row_) {
        if (open_) {
            close_row();
            if (band_key(row) != band_key(row_)) close_band();
        }
        open_ = true;
        row_ = row;
    }
    if (!cols_.empty() && col <= cols_.back()) cols_ascending_ = false;
    blanks_ += cell.is_blank();
    cols_.push_back(static_cast<std::uint16_t>(col));
    cells_.push_back(std::move(cell));
    return true;
}

void CellStore::Builder::append_row(std::uint32_t row, Row cells) {
    if (cells.empty()) return;
    if (open_) {
        close_row();
        if (band_key(row) != band_key(row_)) close_band();
    }
    // Left open and empty, so the next row closes nothing.
    open_ = true;
    row_ = row;
    cells.set_place(row);
    first_col_ = std::min(first_col_, cells.cols().front());
    last_col_ = std::max(last_col_, cells.cols().back());
    len_ += cells.size();
    if (band_rows_.capacity() == 0) band_rows_.reserve(64);
    band_rows_.push_back(std::move(cells));
}

// Moves the row in flight into its band, exactly sized and without blank cells.
void CellStore::Builder::close_row() {
    if (!cols_ascending_) keep_last_by_col(cols_, cells_);
    if (blanks_ > 0) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            if (cells_[i].is_blank()) continue;
            cols_[kept] = cols_[i];
            if (kept != i) cells_[kept] = std::move(cells_[i]);
            ++kept;
        }
        cols_.resize(kept);
        cells_.resize(kept);
    }
    if (!cells_.empty()) {
        // Rows of a band come to at most 64: room for them all avoids moving them later.
        if (band_rows_.capacity() == 0) band_rows_.reserve(64);
        band_rows_.emplace_back(row_).assign(cols_, cells_);
        first_col_ = std::min(first_col_, cols_.front());
        last_col_ = std::max(last_col_, cols_.back());
        len_ += cells_.size();
    }
    cols_.clear();
    cells_.clear();
    cols_ascending_ = true;
    blanks_ = 0;
}

void CellStore::Builder::close_band() {
    if (band_rows_.empty()) return;
    band_rows_.shrink_to_fit();
    BandSlot& slot = bands_.emplace_back(band_key(row_), orlith_core::Shared<Band>(Band{std::move(band_rows_)}));
    slot.first_col = std::exchange(first_col_, BandSlot::NO_COL);
    slot.last_col = std::exchange(last_col_, 0);
    band_rows_ = {};
}

// Puts the cells set aside into the store as set() would, each after all that
// streamed in. A band the stream did not make is built here; rows for one it
// did are laid over it, blank cells included, since those clear what streamed in.
void CellStore::Builder::merge_aside(CellStore& store) {
    std::vector<BandSlot> built;
    std::vector<RowPiece> over;
    auto streamed = store.bands_.begin();
    // A cell's place and column, its index in the band's list (which cannot
    // reach 2^43 cells) so that sorting keeps repeats in the order given, and
    // a bit for a blank cell so that choosing the cells to keep reads none.
    constexpr unsigned POSITION_SHIFT = 44;
    constexpr std::uint64_t INDEX_MASK = (std::uint64_t{1} << 43) - 1;
    std::vector<std::uint64_t> order, spare;
    for (std::uint32_t key = 0; key < aside_.size(); ++key) {
        std::vector<Aside>& cells = aside_[key];
        if (cells.empty()) continue;
        order.resize(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i)
            order[i] = std::uint64_t{(cells[i].row & 63) << 14 | cells[i].col} << POSITION_SHIFT |
                       std::uint64_t{i} << 1 | cells[i].cell.is_blank();
        // Built in index order, so a stable sort by position alone sorts them
        // whole; short lists sort faster by comparison.
        if (order.size() < 512)
            std::sort(order.begin(), order.end());
        else
            sort_by_top_bits(order, spare, POSITION_SHIFT);
        auto position = [&](std::size_t i) { return order[i] >> POSITION_SHIFT; };
        auto cell_at = [&](std::size_t i) -> Cell& { return cells[order[i] >> 1 & INDEX_MASK].cell; };
        while (streamed != store.bands_.end() && streamed->key < key) ++streamed;
        const bool laid_over = streamed != store.bands_.end() && streamed->key == key;
        // The last given of each position; a blank one only where it clears something.
        auto kept = [&](std::size_t i) {
            return (i + 1 == order.size() || position(i + 1) != position(i)) && (laid_over || !(order[i] & 1));
        };
        std::size_t places = 0;
        for (std::size_t i = 0; i < order.size(); ++i) places += i == 0 || position(i) >> 14 != position(i - 1) >> 14;
        std::vector<Row> rows;
        rows.reserve(laid_over ? 0 : places);
        for (std::size_t i = 0; i < order.size();) {
            const auto place = static_cast<std::uint32_t>(position(i) >> 14);
            std::size_t end = i, count = 0;
            for (; end < order.size() && position(end) >> 14 == place; ++end) count += kept(end);
            Row row(place);
            row.reserve(count);
            for (; i < end; ++i)
                if (kept(i)) row.push_back(static_cast<std::uint32_t>(position(i) & MAX_COL), std::move(cell_at(i)));
            if (laid_over)
                over.push_back(RowPiece{sheet_row(key, place), std::move(row)});
            else if (!row.empty())
                rows.push_back(std::move(row));
        }
        cells = {};
        if (rows.empty()) continue;
        for (const Row& row : rows) store.len_ += row.size();
        rows.shrink_to_fit();
        built.emplace_back(key, orlith_core::Shared<Band>(Band{std::move(rows)})).measure();
    }
    aside_ = {};

    std::vector<BandSlot> bands;
    bands.reserve(store.bands_.size() + built.size());
    std::merge(std::make_move_iterator(store.bands_.begin()), std::make_move_iterator(store.bands_.end()),
               std::make_move_iterator(built.begin()), std::make_move_iterator(built.end()), std::back_inserter(bands),
               [](const BandSlot& a, const BandSlot& b) { return a.key < b.key; });
    store.bands_ = std::move(bands);
    store.merge_in(std::move(over));
}

CellStore CellStore::Builder::finish() {
    if (open_) {
        close_row();
        close_band();
        open_ = false;
    }
    CellStore store;
    store.bands_ = std::move(bands_);
    store.bands_.shrink_to_fit();
    store.len_ = len_;
    if (!aside_.empty()) merge_aside(store);
    *this = Builder();
    return store;
}

}  // namespace orlith_model::store
