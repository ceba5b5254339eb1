#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <vector>

namespace orlith_calc::recalc {

// A row span and what depends on it. Ordered by start, end, then value.
template <typename T>
struct IntervalEntry {
    std::uint32_t start = 0;
    std::uint32_t end = 0;  // start <= end
    T value{};

    friend constexpr auto operator<=>(const IntervalEntry&, const IntervalEntry&) = default;
};

// An index of row spans: a sorted static array with a tree of maximum end rows,
// patched between rebuilds by tombstones and a list of pending entries.
//
// `pending` is appended to and put in order (sorted, duplicates dropped) only when
// read: a batch of inserts costs one sort, not an ordered insertion each. Removals of
// pending entries are collected the same way and taken out when it is put in order.
// Queries are const; putting `pending` in order changes its representation, not its
// contents, so those members are mutable.
template <typename T>
class Intervals {
public:
    using Entry = IntervalEntry<T>;

    // Past this many pending entries, or this many tombstones (and half the items), settle rebuilds.
    static constexpr std::size_t REBUILD_THRESHOLD = 32;

    std::span<const Entry> items() const noexcept { return items_; }
    const std::vector<bool>& dead() const noexcept { return dead_; }
    std::span<const std::uint32_t> max_end() const noexcept { return max_end_; }
    std::size_t dead_count() const noexcept { return dead_count_; }
    // Entries added since the last rebuild, ascending, without duplicates.
    std::span<const Entry> pending() const {
        put_pending_in_order();
        return pending_;
    }
    // No live entry.
    bool empty() const {
        put_pending_in_order();
        return pending_.empty() && dead_count_ == items_.size();
    }

    // Makes a dead settled copy live again, or adds the entry to `pending`.
    // The entry must not be live already.
    void add(const Entry& e) {
        const auto at = std::lower_bound(items_.begin(), items_.end(), e);
        if (at != items_.end() && *at == e) {
            const auto i = static_cast<std::size_t>(at - items_.begin());
            if (dead_[i]) {
                dead_[i] = false;
                --dead_count_;
            }
            return;
        }
        pending_.push_back(e);
    }

    // Tombstones a settled entry, or takes a pending one out. The entry must be live.
    void remove(const Entry& e) {
        const auto at = std::lower_bound(items_.begin(), items_.end(), e);
        if (at != items_.end() && *at == e) {
            const auto i = static_cast<std::size_t>(at - items_.begin());
            if (!dead_[i]) {
                dead_[i] = true;
                ++dead_count_;
            }
            return;
        }
        unpending_.push_back(e);
    }

    // Rebuilds when `pending` or the tombstones have grown past the thresholds.
    void settle() {
        put_pending_in_order();
        if (pending_.size() > REBUILD_THRESHOLD ||
            dead_count_ > std::max(REBUILD_THRESHOLD, items_.size() / 2)) {
            rebuild();
        }
    }

    // Calls f(value) for every live entry overlapping rows [qs, qe]: the pending ones
    // first, then the settled ones, each group ascending.
    template <typename F>
    void query(std::uint32_t qs, std::uint32_t qe, F&& f) const {
        put_pending_in_order();
        for (const Entry& e : pending_) {
            if (e.start <= qe && e.end >= qs) f(e.value);
        }
        // Items from `count` on start below the span.
        const auto past = std::upper_bound(items_.begin(), items_.end(), qe,
                                           [](std::uint32_t row, const Entry& e) { return row < e.start; });
        const auto count = static_cast<std::size_t>(past - items_.begin());
        if (count == 0) return;
        struct Frame {
            std::size_t slot, lo, hi;
        };
        std::array<Frame, 2 * 64> stack;  // depth is at most log2 of the slot count, two frames a level
        std::size_t top = 0;
        stack[top++] = {1, 0, max_end_.size() / 2};
        while (top > 0) {
            const Frame f_ = stack[--top];
            if (max_end_[f_.slot] < qs || f_.lo >= count) continue;
            if (f_.hi - f_.lo < 2) {
                if (f_.lo < items_.size() && !dead_[f_.lo] && items_[f_.lo].end >= qs) f(items_[f_.lo].value);
                continue;
            }
            const std::size_t mid = f_.lo + (f_.hi - f_.lo) / 2;
            if (mid < count) stack[top++] = {2 * f_.slot + 1, mid, f_.hi};
            stack[top++] = {2 * f_.slot, f_.lo, mid};
        }
    }

private:
    void put_pending_in_order() const {
        if (sorted_ == pending_.size() && unpending_.empty()) return;
        sort_and_merge(pending_, sorted_);
        if (!unpending_.empty()) {
            // Adds and removals of one entry alternate, so the multiset difference
            // leaves exactly the live ones.
            sort_and_merge(unpending_, 0);
            std::vector<Entry> kept;
            kept.reserve(pending_.size());
            std::set_difference(pending_.begin(), pending_.end(), unpending_.begin(), unpending_.end(),
                                std::back_inserter(kept));
            pending_.swap(kept);
            unpending_.clear();
        }
        pending_.erase(std::unique(pending_.begin(), pending_.end()), pending_.end());
        sorted_ = pending_.size();
    }

    // Sorts v whose first `sorted` entries are in order; batches usually arrive in order already.
    static void sort_and_merge(std::vector<Entry>& v, std::size_t sorted) {
        const auto tail = v.begin() + static_cast<std::ptrdiff_t>(sorted);
        if (!std::is_sorted(tail, v.end())) std::stable_sort(tail, v.end());
        if (tail != v.begin() && tail != v.end() && *tail < *(tail - 1)) std::inplace_merge(v.begin(), tail, v.end());
    }

    void rebuild() {
        std::vector<Entry> live;
        if (dead_count_ == 0 && items_.empty()) {
            live.swap(pending_);
        } else {
            live.reserve(items_.size() - dead_count_ + pending_.size());
            for (std::size_t i = 0; i < items_.size(); ++i) {
                if (!dead_[i]) live.push_back(items_[i]);
            }
            // Both halves are sorted and disjoint: a merge is the stable sort of their concatenation.
            const std::size_t settled = live.size();
            live.insert(live.end(), pending_.begin(), pending_.end());
            sort_and_merge(live, settled);
            live.erase(std::unique(live.begin(), live.end()), live.end());
            pending_.clear();
        }
        sorted_ = 0;

        items_ = std::move(live);
        dead_.assign(items_.size(), false);
        dead_count_ = 0;
        const std::size_t leaves = std::bit_ceil(std::max<std::size_t>(items_.size(), 1));
        max_end_.assign(2 * leaves, 0);
        for (std::size_t i = 0; i < items_.size(); ++i) max_end_[leaves + i] = items_[i].end;
        for (std::size_t k = leaves - 1; k >= 1; --k) max_end_[k] = std::max(max_end_[2 * k], max_end_[2 * k + 1]);
    }

    std::vector<Entry> items_;
    std::vector<bool> dead_;
    std::vector<std::uint32_t> max_end_;
    std::size_t dead_count_ = 0;
    mutable std::vector<Entry> pending_;
    mutable std::vector<Entry> unpending_;  // pending entries removed since `pending_` was last put in order
    mutable std::size_t sorted_ = 0;        // the ordered prefix of `pending_`
};

}  // namespace orlith_calc::recalc
