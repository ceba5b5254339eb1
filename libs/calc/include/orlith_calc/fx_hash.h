#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace orlith_calc {

// FxHash: each key field, widened to one 64-bit word, is absorbed as
// h = (rotl(h, 5) ^ word) * 0x517CC1B727220A95, wrapping.
class FxHasher {
public:
    static constexpr std::uint64_t MULTIPLIER = 0x517CC1B727220A95;

    constexpr void write(std::uint64_t word) noexcept { h_ = (std::rotl(h_, 5) ^ word) * MULTIPLIER; }
    constexpr std::uint64_t finish() const noexcept { return h_; }

private:
    std::uint64_t h_ = 0;
};

// A sheet key hashes its index alone. Other keys give their own fx_hash, found by argument lookup.
constexpr std::uint64_t fx_hash(std::uint64_t sheet) noexcept {
    FxHasher h;
    h.write(sheet);
    return h.finish();
}

namespace detail {
struct NoValue {
    friend constexpr bool operator==(NoValue, NoValue) noexcept { return true; }
};
}  // namespace detail

// Open addressing with linear probing and backward-shift erasure, so no tombstones
// build up under churn. Two flat vectors: copying a map is a copy of each.
// Keys are hashed with fx_hash(key); the slot is the hash's top bits, where FxHash mixes best.
template <typename K, typename V>
class FxMap {
public:
    struct Entry {
        K key{};
        [[no_unique_address]] V value{};
    };

    template <typename E>
    class Iter {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::remove_const_t<E>;
        using difference_type = std::ptrdiff_t;
        using pointer = E*;
        using reference = E&;

        Iter() noexcept = default;
        Iter(E* slots, const std::uint8_t* full, std::size_t at, std::size_t end) noexcept
            : slots_(slots), full_(full), at_(at), end_(end) {
            skip();
        }
        E& operator*() const noexcept { return slots_[at_]; }
        E* operator->() const noexcept { return &slots_[at_]; }
        Iter& operator++() noexcept {
            ++at_;
            skip();
            return *this;
        }
        Iter operator++(int) noexcept {
            Iter before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iter& a, const Iter& b) noexcept { return a.at_ == b.at_; }

    private:
        void skip() noexcept {
            while (at_ < end_ && !full_[at_]) ++at_;
        }
        E* slots_ = nullptr;
        const std::uint8_t* full_ = nullptr;
        std::size_t at_ = 0;
        std::size_t end_ = 0;
    };
    // Entries in slot order; a key must not be changed through them.
    using iterator = Iter<Entry>;
    using const_iterator = Iter<const Entry>;

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }

    iterator begin() noexcept { return iterator(slots_.data(), full_.data(), 0, slots_.size()); }
    iterator end() noexcept { return iterator(slots_.data(), full_.data(), slots_.size(), slots_.size()); }
    const_iterator begin() const noexcept { return const_iterator(slots_.data(), full_.data(), 0, slots_.size()); }
    const_iterator end() const noexcept {
        return const_iterator(slots_.data(), full_.data(), slots_.size(), slots_.size());
    }

    V* find(const K& key) noexcept {
        const std::optional<std::size_t> at = slot_of(key);
        return at ? &slots_[*at].value : nullptr;
    }
    const V* find(const K& key) const noexcept {
        const std::optional<std::size_t> at = slot_of(key);
        return at ? &slots_[*at].value : nullptr;
    }
    bool contains(const K& key) const noexcept { return slot_of(key).has_value(); }

    // The value of `key`, default-made when absent; true when it was added.
    std::pair<V*, bool> try_emplace(const K& key) {
        if (std::optional<std::size_t> at = slot_of(key)) return {&slots_[*at].value, false};
        if ((size_ + 1) * 4 > slots_.size() * 3) grow();
        std::size_t i = home(key);
        while (full_[i]) i = (i + 1) & mask();
        full_[i] = 1;
        slots_[i].key = key;
        ++size_;
        return {&slots_[i].value, true};
    }
    V& operator[](const K& key) { return *try_emplace(key).first; }

    // Room for `count` entries without growing. Filling a table from another
    // one's slot order without it clusters badly: both orders follow the hash.
    void reserve(std::size_t count) {
        if (const std::size_t slots = slots_for(count); slots > slots_.size()) rehash(slots);
    }
    // Gives back room reserved beyond what the entries need.
    void shrink_to_fit() {
        if (const std::size_t slots = slots_for(size_); slots < slots_.size()) rehash(slots);
    }

    bool erase(const K& key) {
        const std::optional<std::size_t> at = slot_of(key);
        if (!at) return false;
        erase_slot(*at);
        return true;
    }
    void clear() noexcept {
        slots_.clear();
        full_.clear();
        size_ = 0;
        shift_ = 64;
    }

private:
    static constexpr std::size_t MIN_SLOTS = 8;

    // Slots for `count` entries at most three quarters full.
    static std::size_t slots_for(std::size_t count) noexcept {
        std::size_t slots = MIN_SLOTS;
        while (slots * 3 < count * 4) slots *= 2;
        return slots;
    }

    std::size_t mask() const noexcept { return slots_.size() - 1; }
    std::size_t home(const K& key) const noexcept { return static_cast<std::size_t>(fx_hash(key) >> shift_); }

    std::optional<std::size_t> slot_of(const K& key) const noexcept {
        if (size_ == 0) return std::nullopt;
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            if (!full_[i]) return std::nullopt;
            if (slots_[i].key == key) return i;
        }
    }

    // Pulls back every later entry of the run that may sit at the hole, so each
    // entry stays reachable from its home without tombstones.
    void erase_slot(std::size_t hole) {
        for (std::size_t j = (hole + 1) & mask(); full_[j]; j = (j + 1) & mask()) {
            const std::size_t from_home = (j - home(slots_[j].key)) & mask();
            if (from_home >= ((j - hole) & mask())) {
                slots_[hole] = std::move(slots_[j]);
                hole = j;
            }
        }
        full_[hole] = 0;
        slots_[hole] = Entry{};
        --size_;
        // A table that has emptied out shrinks, so copies of it stay small.
        if (size_ * 8 < slots_.size() && slots_.size() > MIN_SLOTS) rehash(slots_.size() / 2);
    }

    void grow() { rehash(slots_.empty() ? MIN_SLOTS : slots_.size() * 2); }

    void rehash(std::size_t count) {
        std::vector<Entry> old_slots(count);
        std::vector<std::uint8_t> old_full(count, 0);
        old_slots.swap(slots_);
        old_full.swap(full_);
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(count));
        for (std::size_t i = 0; i < old_slots.size(); ++i) {
            if (!old_full[i]) continue;
            std::size_t j = home(old_slots[i].key);
            while (full_[j]) j = (j + 1) & mask();
            full_[j] = 1;
            slots_[j] = std::move(old_slots[i]);
        }
    }

    std::vector<Entry> slots_;
    std::vector<std::uint8_t> full_;
    std::size_t size_ = 0;
    unsigned shift_ = 64;  // 64 - log2(slot count)
};

// A set of keys on the same table.
template <typename K>
class FxSet {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = K;
        using difference_type = std::ptrdiff_t;
        using pointer = const K*;
        using reference = const K&;

        const_iterator() noexcept = default;
        explicit const_iterator(typename FxMap<K, detail::NoValue>::const_iterator it) noexcept : it_(it) {}
        const K& operator*() const noexcept { return it_->key; }
        const K* operator->() const noexcept { return &it_->key; }
        const_iterator& operator++() noexcept {
            ++it_;
            return *this;
        }
        const_iterator operator++(int) noexcept {
            const_iterator before = *this;
            ++it_;
            return before;
        }
        friend bool operator==(const const_iterator&, const const_iterator&) noexcept = default;

    private:
        typename FxMap<K, detail::NoValue>::const_iterator it_;
    };

    std::size_t size() const noexcept { return map_.size(); }
    bool empty() const noexcept { return map_.empty(); }
    const_iterator begin() const noexcept { return const_iterator(map_.begin()); }
    const_iterator end() const noexcept { return const_iterator(map_.end()); }

    bool contains(const K& key) const noexcept { return map_.contains(key); }
    // True when the key was added.
    bool insert(const K& key) { return map_.try_emplace(key).second; }
    void reserve(std::size_t count) { map_.reserve(count); }
    bool erase(const K& key) { return map_.erase(key); }
    void clear() noexcept { map_.clear(); }

private:
    FxMap<K, detail::NoValue> map_;
};

// A set that keeps up to two keys in place and more in an FxSet of its own: most
// cells are read by one or two formulas, and those sets then cost no allocation,
// neither when built nor when a map of them is copied. The keys in place and the
// pointer to the FxSet share their room, so a set of 8-byte keys takes 24 bytes.
template <typename K>
class FxSmallSet {
    static_assert(std::is_trivially_copyable_v<K>);

public:
    FxSmallSet() noexcept {}
    FxSmallSet(const FxSmallSet& other) : count_(other.count_) {
        if (other.big()) {
            big_ = new FxSet<K>(*other.big_);
        } else {
            inline_ = other.inline_;
        }
    }
    FxSmallSet(FxSmallSet&& other) noexcept { take(other); }
    FxSmallSet& operator=(const FxSmallSet& other) {
        if (this != &other) *this = FxSmallSet(other);
        return *this;
    }
    FxSmallSet& operator=(FxSmallSet&& other) noexcept {
        if (this != &other) {
            if (big()) delete big_;
            take(other);
        }
        return *this;
    }
    ~FxSmallSet() {
        if (big()) delete big_;
    }

    std::size_t size() const noexcept { return big() ? big_->size() : count_; }
    bool empty() const noexcept { return size() == 0; }

    bool contains(const K& key) const noexcept {
        if (big()) return big_->contains(key);
        return std::find(inline_.begin(), inline_.begin() + count_, key) != inline_.begin() + count_;
    }

    // True when the key was added.
    bool insert(const K& key) {
        if (big()) return big_->insert(key);
        if (contains(key)) return false;
        if (count_ < INLINE) {
            inline_[count_++] = key;
            return true;
        }
        auto set = std::make_unique<FxSet<K>>();
        for (const K& k : inline_) set->insert(k);
        set->insert(key);
        big_ = set.release();
        count_ = BIG;
        return true;
    }

    // True when the key was there.
    bool erase(const K& key) {
        if (big()) {
            if (!big_->erase(key)) return false;
            if (big_->size() <= INLINE) {
                // The keys go back in place: a whole assignment makes them the union's member.
                const std::unique_ptr<FxSet<K>> set(big_);
                std::array<K, INLINE> keys{};
                std::uint32_t count = 0;
                for (const K& k : *set) keys[count++] = k;
                inline_ = keys;
                count_ = count;
            }
            return true;
        }
        const auto end = inline_.begin() + count_;
        const auto at = std::find(inline_.begin(), end, key);
        if (at == end) return false;
        *at = inline_[--count_];
        return true;
    }

    template <typename F>
    void for_each(F&& f) const {
        if (big()) {
            for (const K& k : *big_) f(k);
        } else {
            for (std::uint32_t i = 0; i < count_; ++i) f(inline_[i]);
        }
    }

private:
    static constexpr std::uint32_t INLINE = 2;
    static constexpr std::uint32_t BIG = UINT32_MAX;

    bool big() const noexcept { return count_ == BIG; }

    // Moves other's members here and leaves it empty.
    void take(FxSmallSet& other) noexcept {
        count_ = std::exchange(other.count_, 0);
        if (big()) {
            big_ = other.big_;
            other.inline_ = {};
        } else {
            inline_ = other.inline_;
        }
    }

    union {
        std::array<K, INLINE> inline_{};  // while count_ is not BIG: the members, the first count_ of them
        FxSet<K>* big_;                   // while count_ is BIG: owned, every member
    };
    std::uint32_t count_ = 0;
};

}  // namespace orlith_calc
