#include "orlith_model/style/table.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

namespace orlith_model::style {

// The list with an open-addressing index. Each slot packs 32 bits of the
// style's hash over its id, so a probe touches the list only on a likely match
// and growing needs no rehashing. No slots while the index is unbuilt.
struct StyleTable::Data {
    static constexpr std::uint64_t EMPTY_SLOT = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::size_t MIN_SLOTS = 16;

    std::vector<Style> styles;
    std::vector<std::uint64_t> slots;
    std::size_t used = 0;

    bool indexed() const noexcept { return used != 0; }

    static std::uint32_t tag_of(std::uint64_t slot) noexcept { return std::uint32_t(slot >> 32); }
    static StyleId id_of(std::uint64_t slot) noexcept { return StyleId(slot); }

    // The slot holding a style equal to the given one, or the empty slot where it would go.
    std::size_t probe(const Style& style, std::uint32_t tag) const noexcept {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = tag & mask;
        while (slots[i] != EMPTY_SLOT) {
            if (tag_of(slots[i]) == tag && styles[id_of(slots[i])] == style) return i;
            i = (i + 1) & mask;
        }
        return i;
    }

    std::optional<StyleId> find(const Style& style, std::uint32_t tag) const noexcept {
        if (slots.empty()) return std::nullopt;
        const std::uint64_t slot = slots[probe(style, tag)];
        if (slot == EMPTY_SLOT) return std::nullopt;
        return id_of(slot);
    }

    // Maps styles[id] to id; an equal style's earlier id is replaced.
    void put(StyleId id, std::uint32_t tag) {
        if ((used + 1) * 2 > slots.size()) grow(used + 1);
        std::uint64_t& slot = slots[probe(styles[id], tag)];
        if (slot == EMPTY_SLOT) ++used;
        slot = std::uint64_t(tag) << 32 | id;
    }

    // Keeps the load at most one half.
    void grow(std::size_t entries) {
        const std::size_t capacity = std::max(MIN_SLOTS, std::bit_ceil(entries * 2));
        std::vector<std::uint64_t> old = std::exchange(slots, std::vector<std::uint64_t>(capacity, EMPTY_SLOT));
        const std::size_t mask = capacity - 1;
        for (std::uint64_t slot : old) {
            if (slot == EMPTY_SLOT) continue;
            std::size_t i = tag_of(slot) & mask;
            while (slots[i] != EMPTY_SLOT) i = (i + 1) & mask;
            slots[i] = slot;
        }
    }

    void rebuild() {
        slots.clear();
        used = 0;
        if (styles.empty()) return;
        grow(styles.size());
        for (std::size_t id = 0; id < styles.size(); ++id) put(StyleId(id), tag(styles[id]));
    }

    StyleId append(Style style, std::uint32_t tag) {
        const auto id = static_cast<StyleId>(styles.size());
        styles.push_back(std::move(style));
        put(id, tag);
        return id;
    }

    static std::uint32_t tag(const Style& style) noexcept { return std::uint32_t(hash_value(style)); }
};

StyleTable::StyleTable() : StyleTable(with_default(Style())) {}

StyleTable::StyleTable(Data data) : data_(std::move(data)) {}

StyleTable StyleTable::with_default(Style style) {
    StyleTable table = from_list({});
    table.intern(std::move(style));
    return table;
}

StyleTable StyleTable::from_list(std::vector<Style> styles) { return StyleTable(Data{std::move(styles), {}, 0}); }

StyleTable::StyleTable(const StyleTable&) = default;
StyleTable::StyleTable(StyleTable&&) noexcept = default;
StyleTable& StyleTable::operator=(const StyleTable&) = default;
StyleTable& StyleTable::operator=(StyleTable&&) noexcept = default;
StyleTable::~StyleTable() = default;

const Style& StyleTable::get(StyleId id) const noexcept {
    const std::vector<Style>& styles = data_->styles;
    if (id < styles.size()) return styles[id];
    if (!styles.empty()) return styles.front();
    return default_style();
}

std::pair<std::optional<StyleId>, std::uint32_t> StyleTable::lookup(const Style& style) {
    if (!data_->indexed() && !data_->styles.empty()) data_.make_mut().rebuild();
    const std::uint32_t tag = Data::tag(style);
    return {data_->find(style, tag), tag};
}

StyleId StyleTable::append(Style style, std::uint32_t tag) {
    style.font.size = normalized_font_size(style.font.size);
    return data_.make_mut().append(std::move(style), tag);
}

StyleId StyleTable::intern(const Style& style) {
    const auto [found, tag] = lookup(style);
    return found ? *found : append(style, tag);
}

StyleId StyleTable::intern(Style&& style) {
    const auto [found, tag] = lookup(style);
    return found ? *found : append(std::move(style), tag);
}

void StyleTable::rebuild_index() { data_.make_mut().rebuild(); }

const std::vector<Style>& StyleTable::styles() const noexcept { return data_->styles; }

bool operator==(const StyleTable& a, const StyleTable& b) noexcept {
    if (a.data_.ptr_eq(b.data_)) return true;
    // An index always maps each style to the last equal position, so equal lists
    // have equal indexes unless one of them is still unbuilt.
    return a.data_->styles == b.data_->styles && a.data_->indexed() == b.data_->indexed();
}

}  // namespace orlith_model::style
