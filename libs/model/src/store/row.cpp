#include "orlith_model/store/row.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <memory>
#include <new>
#include <utility>

#include <orlith_core/addr.h>

namespace orlith_model::store {

namespace {

using Col = std::uint16_t;

static_assert(alignof(Cell) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a row block must align its cells");
static_assert(sizeof(Row) == 16, "a band holds many rows");
static_assert(orlith_core::addr::MAX_COL <= std::numeric_limits<Col>::max());

constexpr std::size_t MAX_CAPACITY = std::numeric_limits<std::uint16_t>::max();

}  // namespace

Row::Row(const Row& other) : row(other.row) {
    reserve(other.len_);
    std::uninitialized_copy_n(other.col_data(), other.len_, col_data());
    std::uninitialized_copy_n(other.cell_data(), other.len_, cell_data());
    len_ = other.len_;
}

Row::Row(Row&& other) noexcept
    : row(other.row), len_(std::exchange(other.len_, 0)), cap_(std::exchange(other.cap_, 0)),
      block_(std::exchange(other.block_, nullptr)) {}

Row& Row::operator=(const Row& other) {
    if (this != &other) *this = Row(other);
    return *this;
}

Row& Row::operator=(Row&& other) noexcept {
    if (this == &other) return *this;
    release();
    row = other.row;
    len_ = std::exchange(other.len_, 0);
    cap_ = std::exchange(other.cap_, 0);
    block_ = std::exchange(other.block_, nullptr);
    return *this;
}

Row::~Row() { release(); }

void Row::release() noexcept {
    if (!block_) return;
    std::destroy_n(cell_data(), len_);
    ::operator delete(block_);
    block_ = nullptr;
    len_ = 0;
    cap_ = 0;
}

void Row::reallocate(std::size_t capacity) {
    assert(capacity >= len_ && capacity <= MAX_CAPACITY);
    void* block = ::operator new(cells_offset(capacity) + capacity * sizeof(Cell));
    auto* cols = static_cast<Col*>(block);
    auto* cells = reinterpret_cast<Cell*>(static_cast<std::byte*>(block) + cells_offset(capacity));
    if (block_) {
        std::copy_n(col_data(), len_, cols);
        std::uninitialized_move_n(cell_data(), len_, cells);
        std::destroy_n(cell_data(), len_);
        ::operator delete(block_);
    }
    block_ = block;
    cap_ = static_cast<std::uint16_t>(capacity);
}

void Row::reserve(std::size_t wanted) {
    if (wanted > cap_) reallocate(wanted);
}

// Rows grow by an eighth instead of doubling, so a loaded sheet carries little
// slack; the cost stays amortised constant per insertion.
void Row::grow_if_full() {
    if (len_ < cap_) return;
    std::size_t size = len_;
    reallocate(std::min(MAX_CAPACITY, size + std::max<std::size_t>(1, size / 8)));
}

void Row::push_back(std::uint32_t col, Cell cell) { insert(len_, col, std::move(cell)); }

void Row::insert(std::size_t at, std::uint32_t col, Cell cell) {
    assert(at <= len_ && col <= orlith_core::addr::MAX_COL);
    grow_if_full();
    Col* cols = col_data();
    Cell* cells = cell_data();
    std::copy_backward(cols + at, cols + len_, cols + len_ + 1);
    if (at == len_) {
        std::construct_at(cells + len_, std::move(cell));
    } else {
        std::construct_at(cells + len_, std::move(cells[len_ - 1]));
        std::move_backward(cells + at, cells + len_ - 1, cells + len_);
        cells[at] = std::move(cell);
    }
    cols[at] = static_cast<Col>(col);
    ++len_;
}

void Row::set_col(std::size_t at, std::uint32_t col) noexcept {
    assert(at < len_ && col <= orlith_core::addr::MAX_COL);
    col_data()[at] = static_cast<Col>(col);
}

void Row::erase(std::size_t from, std::size_t to) noexcept {
    assert(from <= to && to <= len_);
    Col* cols = col_data();
    Cell* cells = cell_data();
    std::copy(cols + to, cols + len_, cols + from);
    std::move(cells + to, cells + len_, cells + from);
    truncate(len_ - (to - from));
}

void Row::truncate(std::size_t count) noexcept {
    if (count >= len_) return;
    std::destroy(cell_data() + count, cell_data() + len_);
    len_ = static_cast<std::uint16_t>(count);
}

Row Row::take(std::size_t from, std::size_t to) {
    assert(from <= to && to <= len_);
    Row piece(row);
    piece.reserve(to - from);
    std::copy(col_data() + from, col_data() + to, piece.col_data());
    std::uninitialized_move(cell_data() + from, cell_data() + to, piece.cell_data());
    piece.len_ = static_cast<std::uint16_t>(to - from);
    erase(from, to);
    return piece;
}

}  // namespace orlith_model::store
