#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <span>
#include <type_traits>

#include <orlith_model/store/cell.h>

namespace orlith_model::store {

using cell::Cell;

// One sheet row of a band: ascending columns and their cells. A row of one cell
// keeps it in the entry itself; a wider row keeps its columns (u16) and cells
// side by side in one block. Either way the entry is 32 bytes, so a list in one
// column costs little more than its cells. A row knows only its place in its
// band (the row number modulo 64); the band's key gives the rest. Columns must
// lie inside the sheet (below 16384).
class Row {
public:
    Row() noexcept : Row(0) {}
    // An empty row at the place of sheet row `row` in its band.
    explicit Row(std::uint32_t row) noexcept : many_{nullptr, 0, 0, {}, place_of(row)} {}
    // A copy holds exactly its cells, without spare room.
    Row(const Row& other);
    // A copy of the given entries (ascending columns) at the place of sheet row `row`, exactly sized.
    Row(std::uint32_t row, std::span<const std::uint16_t> cols, std::span<const Cell> cells);
    Row(Row&& other) noexcept { take_from(other); }
    Row& operator=(const Row& other);
    Row& operator=(Row&& other) noexcept {
        if (this != &other) {
            destroy();
            take_from(other);
        }
        return *this;
    }
    ~Row() { destroy(); }

    // The row number modulo 64.
    std::uint32_t place() const noexcept { return tags() & PLACE; }
    // Moves the row to the place of sheet row `row`.
    void set_place(std::uint32_t row) noexcept;

    std::size_t size() const noexcept { return one() ? 1 : many_.len; }
    bool empty() const noexcept { return size() == 0; }
    // Cells the row holds without allocating; an empty row has room for one.
    std::size_t capacity() const noexcept { return one() ? 1 : std::max<std::size_t>(1, many_.cap); }

    std::span<const std::uint16_t> cols() const noexcept {
        if (one()) return {&one_.col, 1};
        return {col_data(), many_.len};
    }
    std::span<const Cell> cells() const noexcept { return {cell_data(), size()}; }
    std::span<Cell> cells() noexcept { return {cell_data(), size()}; }

    // Takes over the given entries, moved in, exactly sized. Precondition: the
    // row is empty and the columns ascend.
    void assign(std::span<const std::uint16_t> cols, std::span<Cell> cells);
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
    static constexpr std::uint16_t PLACE = 63;
    static constexpr std::uint16_t ONE = 64;  // the entry holds the row's only cell
    static constexpr std::uint16_t place_of(std::uint32_t row) noexcept { return row & PLACE; }

    // The cell's tail padding holds the column and the tags.
    struct One {
        [[no_unique_address]] Cell cell;
        std::uint16_t col;
        std::uint16_t tags;
    };
    // No cells, or the columns then the cells in one block, aligned for a cell.
    struct Many {
        void* block;
        std::uint16_t len;
        std::uint16_t cap;
        std::byte unused[18];
        std::uint16_t tags;
    };

    // Both forms keep their tags at the same offset, read through the bytes of
    // whichever form the entry holds.
    std::uint16_t tags() const noexcept {
        static_assert(std::is_standard_layout_v<One> && std::is_standard_layout_v<Many>);
        static_assert(offsetof(One, tags) == offsetof(Many, tags), "both forms keep their tags in one place");
        std::uint16_t tags;
        std::memcpy(&tags, reinterpret_cast<const std::byte*>(this) + offsetof(One, tags), sizeof tags);
        return tags;
    }
    bool one() const noexcept { return (tags() & ONE) != 0; }

    static constexpr std::size_t cells_offset(std::size_t capacity) noexcept {
        std::size_t cols = capacity * sizeof(std::uint16_t);
        return (cols + alignof(Cell) - 1) / alignof(Cell) * alignof(Cell);
    }
    Cell* cell_data() const noexcept {
        if (one()) return const_cast<Cell*>(&one_.cell);
        if (!many_.block) return nullptr;
        return std::launder(reinterpret_cast<Cell*>(static_cast<std::byte*>(many_.block) + cells_offset(many_.cap)));
    }
    std::uint16_t* col_data() const noexcept { return static_cast<std::uint16_t*>(many_.block); }

    // Makes the entry hold `cell` alone. Precondition: the row is empty and owns no block.
    void hold_one(std::uint32_t col, Cell&& cell) noexcept;
    // Moves the entries into a block of `capacity`, which holds them all.
    void reallocate(std::size_t capacity);
    void grow_if_full();
    // Takes over the entries of a row, leaving it empty; this row holds nothing alive.
    void take_from(Row& other) noexcept {
        if (other.one()) {
            std::construct_at(&one_, One{std::move(other.one_.cell), other.one_.col, other.one_.tags});
            other.release();
        } else {
            std::construct_at(&many_, other.many_);
            other.many_.block = nullptr;
            other.many_.len = 0;
            other.many_.cap = 0;
        }
    }
    // Destroys the cells and frees the block, leaving nothing alive.
    void destroy() noexcept {
        if (one()) {
            std::destroy_at(&one_);
        } else if (many_.block) {
            std::destroy_n(cell_data(), many_.len);
            ::operator delete(many_.block);
        }
    }
    // Destroys the cells and frees the block, leaving an empty row at the same place.
    void release() noexcept {
        if (!one() && !many_.block) return;
        const std::uint16_t place = place_of(tags());
        destroy();
        std::construct_at(&many_, Many{nullptr, 0, 0, {}, place});
    }

    union {
        One one_;
        Many many_;
    };
};

}  // namespace orlith_model::store
