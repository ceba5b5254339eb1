#include "orlith_model/style_table.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <optional>

namespace orlith_model::style {

// The list with an open-addressing index of ids. hashes[i] is the hash of
// styles[i]; both hashes and slots are empty while the index is unbuilt.
struct StyleTable::Data {
    static constexpr StyleId EMPTY_SLOT = std::numeric_limits<StyleId>::max();
    static constexpr std::size_t MIN_SLOTS = 16;

    std::vector<Style> styles;
    std::vector<std::size_t> hashes;
    std::vector<StyleId> slots;

    bool indexed() const noexcept { return !hashes.empty(); }

    // The slot holding a style equal to the given one, or the empty slot where it would go.
    std::size_t probe(const Style& style, std::size_t hash) const noexcept {
        const std::size_t mask = slots.size() - 1;
        std::size_t i = hash & mask;
        while (slots[i] != EMPTY_SLOT) {
            const StyleId id = slots[i];
            if (hashes[id] == hash && styles[id] == style) return i;
            i = (i + 1) & mask;
        }
        return i;
    }

    std::optional<StyleId> find(const Style& style, std::size_t hash) const noexcept {
        if (slots.empty()) return std::nullopt;
        const StyleId id = slots[probe(style, hash)];
        if (id == EMPTY_SLOT) return std::nullopt;
        return id;
    }

    // Keeps the load at most one half, re-placing ids by their kept hashes.
    void grow() {
        std::size_t capacity = MIN_SLOTS;
        while (capacity < (hashes.size() + 1) * 2) capacity *= 2;
        std::vector<StyleId> old = std::exchange(slots, std::vector<StyleId>(capacity, EMPTY_SLOT));
        const std::size_t mask = capacity - 1;
        for (StyleId id : old) {
            if (id == EMPTY_SLOT) continue;
            std::size_t i = hashes[id] & mask;
            while (slots[i] != EMPTY_SLOT) i = (i + 1) & mask;
            slots[i] = id;
        }
    }

    void rebuild() {
        hashes.clear();
        slots.clear();
        hashes.reserve(styles.size());
        for (const Style& style : styles) hashes.push_back(hash_value(style));
        slots.assign(std::max(MIN_SLOTS, std::bit_ceil(styles.size() * 2)), EMPTY_SLOT);
        // A later equal style takes over the earlier one's slot.
        for (std::size_t id = 0; id < styles.size(); ++id) slots[probe(styles[id], hashes[id])] = StyleId(id);
    }

    StyleId append(Style style, std::size_t hash) {
        const auto id = static_cast<StyleId>(styles.size());
        styles.push_back(std::move(style));
        if ((hashes.size() + 1) * 2 > slots.size()) grow();
        hashes.push_back(hash);
        slots[probe(styles.back(), hash)] = id;
        return id;
    }
};

StyleTable::StyleTable() : StyleTable(with_default(Style())) {}

StyleTable::StyleTable(Data data) : data_(std::move(data)) {}

StyleTable StyleTable::with_default(Style style) {
    StyleTable table = from_list({});
    table.intern(std::move(style));
    return table;
}

StyleTable StyleTable::from_list(std::vector<Style> styles) { return StyleTable(Data{std::move(styles), {}, {}}); }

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

StyleId StyleTable::intern(Style style) {
    style.font.size = normalized_font_size(style.font.size);
    if (!data_->indexed() && !data_->styles.empty()) data_.make_mut().rebuild();
    const std::size_t hash = hash_value(style);
    if (auto id = data_->find(style, hash)) return *id;
    return data_.make_mut().append(std::move(style), hash);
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
