#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/fx_hash.h"

namespace orlith_calc {

// Numbers by cell, in pages of 16 rows of one column: the cells of a column
// share cache lines, so a walk down the rows misses once a page rather than once
// a cell, and the page map, a sixteenth of the cells, stays in cache.
class CellNumbers {
public:
    static constexpr std::uint32_t NONE = UINT32_MAX;

    CellNumbers() = default;
    CellNumbers(const CellNumbers&) = default;
    CellNumbers& operator=(const CellNumbers&) = default;
    // A table moved from is left empty, with no recent page naming a page it lost.
    CellNumbers(CellNumbers&& other) noexcept
        : page_numbers_(std::exchange(other.page_numbers_, {})), pages_(std::exchange(other.pages_, {})),
          used_(std::exchange(other.used_, {})), free_pages_(std::exchange(other.free_pages_, {})),
          size_(std::exchange(other.size_, 0)), recent_(std::exchange(other.recent_, {})) {}
    CellNumbers& operator=(CellNumbers&& other) noexcept {
        if (this != &other) {
            page_numbers_ = std::exchange(other.page_numbers_, {});
            pages_ = std::exchange(other.pages_, {});
            used_ = std::exchange(other.used_, {});
            free_pages_ = std::exchange(other.free_pages_, {});
            size_ = std::exchange(other.size_, 0);
            recent_ = std::exchange(other.recent_, {});
        }
        return *this;
    }
    ~CellNumbers() = default;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    // The cell's number, or NONE.
    std::uint32_t find(const CellKey& key) const noexcept {
        const std::uint32_t page = page_of(page_key(key));
        return page == NONE ? NONE : pages_[page][key.cell.row % ROWS];
    }
    // The last page a caller's lookups found, so a walk down a column hashes once a
    // page. Valid while the table is unchanged.
    class Hint {
        friend class CellNumbers;
        std::uint64_t sheet_ = 0;
        std::uint32_t col_ = 0;
        std::uint32_t block_ = 0;
        std::uint32_t page_ = NONE;
    };
    std::uint32_t find(const CellKey& key, Hint& hint) const noexcept {
        const PageKey at = page_key(key);
        if (hint.page_ == NONE || hint.sheet_ != at.sheet || hint.col_ != at.col || hint.block_ != at.block) {
            const std::uint32_t page = page_of(at);
            if (page == NONE) return NONE;
            hint.sheet_ = at.sheet;
            hint.col_ = at.col;
            hint.block_ = at.block;
            hint.page_ = page;
        }
        return pages_[hint.page_][key.cell.row % ROWS];
    }
    bool contains(const CellKey& key) const noexcept { return find(key) != NONE; }

    // Gives the cell a number other than NONE; true when it had none.
    bool set(const CellKey& key, std::uint32_t number) {
        const std::uint32_t page = page_or_new(page_key(key));
        std::uint32_t& slot = pages_[page][key.cell.row % ROWS];
        const bool fresh = slot == NONE;
        slot = number;
        if (fresh) {
            ++used_[page];
            ++size_;
        }
        return fresh;
    }
    // The cell's number, or else make() given to it; true when it was given. One page
    // lookup where find and set would take two.
    template <typename F>
    std::pair<std::uint32_t, bool> try_set(const CellKey& key, F&& make) {
        const std::uint32_t page = page_or_new(page_key(key));
        std::uint32_t& slot = pages_[page][key.cell.row % ROWS];
        if (slot != NONE) return {slot, false};
        slot = make();
        ++used_[page];
        ++size_;
        return {slot, true};
    }
    // True when the cell had a number.
    bool erase(const CellKey& key) {
        const PageKey at = page_key(key);
        const std::uint32_t p = page_of(at);
        if (p == NONE) return false;
        std::uint32_t& slot = pages_[p][key.cell.row % ROWS];
        if (slot == NONE) return false;
        slot = NONE;
        --size_;
        if (--used_[p] == 0) {
            page_numbers_.erase(at);
            free_pages_.push_back(p);
            if (RecentPage& recent = recent_[recent_slot(at)]; recent.page == p) recent.page = NONE;
        }
        return true;
    }
    // f(cell, number) for every numbered cell, in no particular order.
    template <typename F>
    void for_each(F&& f) const {
        for (const auto& entry : page_numbers_) {
            const Page& page = pages_[entry.value];
            for (std::uint32_t i = 0; i < ROWS; ++i)
                if (page[i] != NONE)
                    f(CellKey{entry.key.sheet, {entry.key.block * ROWS + i, entry.key.col}}, page[i]);
        }
    }
    // Room for this many cells lying in runs down their columns.
    void reserve(std::size_t cells) {
        page_numbers_.reserve(cells / ROWS + 1);
        pages_.reserve(cells / ROWS + 1);
        used_.reserve(cells / ROWS + 1);
    }
    // Gives back room reserved beyond the pages in use.
    void shrink_to_fit() {
        page_numbers_.shrink_to_fit();
        pages_.shrink_to_fit();
        used_.shrink_to_fit();
    }

private:
    static constexpr std::uint32_t ROWS = 16;

    struct PageKey {
        std::uint64_t sheet = 0;
        std::uint32_t col = 0;
        std::uint32_t block = 0;  // row / ROWS

        friend constexpr bool operator==(const PageKey&, const PageKey&) = default;
        friend constexpr std::uint64_t fx_hash(const PageKey& key) noexcept {
            FxHasher h;
            h.write(key.sheet);
            h.write(key.col);
            h.write(key.block);
            return h.finish();
        }
    };
    using Page = std::array<std::uint32_t, ROWS>;

    // A page lately looked up by a change, per column modulo RECENT: a walk along a
    // few columns at once finds its pages without hashing.
    struct RecentPage {
        PageKey key;
        std::uint32_t page = NONE;
    };
    static constexpr std::size_t RECENT = 8;

    static PageKey page_key(const CellKey& key) noexcept { return {key.sheet, key.cell.col, key.cell.row / ROWS}; }
    static std::size_t recent_slot(const PageKey& key) noexcept { return (key.col + key.sheet) % RECENT; }

    // The page's number, or NONE.
    std::uint32_t page_of(const PageKey& key) const noexcept {
        if (const RecentPage& recent = recent_[recent_slot(key)]; recent.page != NONE && recent.key == key)
            return recent.page;
        const std::uint32_t* page = page_numbers_.find(key);
        return page ? *page : NONE;
    }
    std::uint32_t page_or_new(const PageKey& key) {
        RecentPage& recent = recent_[recent_slot(key)];
        if (recent.page != NONE && recent.key == key) return recent.page;
        auto [page, added] = page_numbers_.try_emplace(key);
        if (added) *page = new_page();
        recent = {key, *page};
        return *page;
    }

    std::uint32_t new_page() {
        Page empty;
        empty.fill(NONE);
        if (!free_pages_.empty()) {
            const std::uint32_t p = free_pages_.back();
            free_pages_.pop_back();
            pages_[p] = empty;
            return p;
        }
        pages_.push_back(empty);
        used_.push_back(0);
        return static_cast<std::uint32_t>(pages_.size() - 1);
    }

    FxMap<PageKey, std::uint32_t> page_numbers_;
    std::vector<Page> pages_;
    std::vector<std::uint8_t> used_;  // numbered cells per page
    std::vector<std::uint32_t> free_pages_;
    std::size_t size_ = 0;
    std::array<RecentPage, RECENT> recent_{};  // set only by changes, so lookups stay read-only
};

// A map from cells to values kept densely by number: a value keeps its number
// while its cell stays in the table, and numbers of erased cells are reused, so
// owners may keep further state in vectors by the same number.
template <typename V>
class CellTable {
public:
    static constexpr std::uint32_t NONE = CellNumbers::NONE;

    std::size_t size() const noexcept { return numbers_.size(); }
    bool empty() const noexcept { return numbers_.empty(); }
    bool contains(const CellKey& key) const noexcept { return numbers_.contains(key); }
    // The cell's number, or NONE.
    std::uint32_t number(const CellKey& key) const noexcept { return numbers_.find(key); }
    const CellNumbers& numbers() const noexcept { return numbers_; }
    // One more than the highest number in use or free.
    std::size_t number_bound() const noexcept { return values_.size(); }

    V* find(const CellKey& key) noexcept {
        const std::uint32_t n = numbers_.find(key);
        return n == NONE ? nullptr : &values_[n];
    }
    const V* find(const CellKey& key) const noexcept {
        const std::uint32_t n = numbers_.find(key);
        return n == NONE ? nullptr : &values_[n];
    }
    const V* find(const CellKey& key, CellNumbers::Hint& hint) const noexcept {
        const std::uint32_t n = numbers_.find(key, hint);
        return n == NONE ? nullptr : &values_[n];
    }
    // The value of a number in use.
    V& at(std::uint32_t number) noexcept { return values_[number]; }
    const V& at(std::uint32_t number) const noexcept { return values_[number]; }

    // The cell's value and number, default-made when absent; true when it was added.
    struct Slot {
        V* value;
        std::uint32_t number;
        bool added;
    };
    Slot try_emplace(const CellKey& key) {
        const auto [n, added] = numbers_.try_set(key, [&] {
            if (free_.empty()) {
                values_.emplace_back();
                return static_cast<std::uint32_t>(values_.size() - 1);
            }
            const std::uint32_t reused = free_.back();
            free_.pop_back();
            return reused;
        });
        return {&values_[n], n, added};
    }
    V& operator[](const CellKey& key) { return *try_emplace(key).value; }

    bool erase(const CellKey& key) {
        const std::uint32_t n = numbers_.find(key);
        if (n == NONE) return false;
        numbers_.erase(key);
        values_[n] = V{};
        free_.push_back(n);
        return true;
    }
    void reserve(std::size_t count) {
        numbers_.reserve(count);
        values_.reserve(count);
    }
    void shrink_to_fit() {
        numbers_.shrink_to_fit();
        values_.shrink_to_fit();
    }

    // f(key, value) for every cell, in no particular order.
    template <typename F>
    void for_each(F&& f) const {
        numbers_.for_each([&](const CellKey& key, std::uint32_t n) { f(key, values_[n]); });
    }
    template <typename F>
    void for_each(F&& f) {
        numbers_.for_each([&](const CellKey& key, std::uint32_t n) { f(key, values_[n]); });
    }

private:
    CellNumbers numbers_;
    std::vector<V> values_;  // by number; default-made when free
    std::vector<std::uint32_t> free_;
};

}  // namespace orlith_calc
