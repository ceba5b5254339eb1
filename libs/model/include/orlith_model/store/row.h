#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <span>

#include <orlith_model/store/cell.h>

namespace orlith_model::store {

using cell::Cell;

// One sheet row of a band: ascending columns and their cells, side by side in
// one allocation (the columns as u16, then the cells), so a narrow row costs
// one small block and the band's entry for it stays 16 bytes. Columns must lie
// inside the sheet (below 16384).
struct Row {
    std::uint32_t row = 0;

    Row() noexcept = default;
    explicit Row(std::uint32_t number) noexcept : row(number) {}
    // A copy holds exactly its cells, without spare room.
    Row(const Row& other);
    Row(Row&& other) noexcept;
    Row& operator=(const Row& other);
    Row& operator=(Row&& other) noexcept;
    ~Row();

    std::size_t size() const noexcept { return len_; }
    bool empty() const noexcept { return len_ == 0; }
    std::size_t capacity() const noexcept { return cap_; }

    std::span<const std::uint16_t> cols() const noexcept { return {col_data(), len_}; }
    std::span<const Cell> cells() const noexcept { return {cell_data(), len_}; }
    std::span<Cell> cells() noexcept { return {cell_data(), len_}; }

    // Makes room for at least `wanted` cells, exactly.
    void reserve(std::size_t wanted);
    void push_back(std::uint32_t col, Cell cell);
    // Puts a cell before index `at`; the caller keeps the columns ascending.
    void insert(std::size_t at, std::uint32_t col, Cell cell);
    void set_col(std::size_t at, std::uint32_t col) noexcept;
    // Removes the entries [from, to), keeping the room they took.
    void erase(std::size_t from, std::size_t to) noexcept;
    // Keeps the first `count` entries.
    void truncate(std::size_t count) noexcept;
    // Moves the entries [from, to) out into a row of their own, exactly sized.
    Row take(std::size_t from, std::size_t to);

private:
    // The cells follow the columns, aligned for a cell.
    static constexpr std::size_t cells_offset(std::size_t capacity) noexcept {
        std::size_t cols = capacity * sizeof(std::uint16_t);
        return (cols + alignof(Cell) - 1) / alignof(Cell) * alignof(Cell);
    }
    std::uint16_t* col_data() const noexcept { return static_cast<std::uint16_t*>(block_); }
    Cell* cell_data() const noexcept {
        if (!block_) return nullptr;
        return std::launder(reinterpret_cast<Cell*>(static_cast<std::byte*>(block_) + cells_offset(cap_)));
    }
    // Moves the entries into a block of `capacity`, which holds them all.
    void reallocate(std::size_t capacity);
    void grow_if_full();
    void release() noexcept;

    std::uint16_t len_ = 0;
    std::uint16_t cap_ = 0;
    void* block_ = nullptr;
};

}  // namespace orlith_model::store
