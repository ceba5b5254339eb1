/*
 * Gives each distinct item of a field a number, its index in the item list. A memo keyed by the
 * raw value answers repeats quickly; on a miss the item is built and looked up by its key, because
 * different values can lead to the same item. The memo is valid for one date system, date group
 * and format code at a time.
 */
#include <bit>

#include "orlith_engine/pivot/items.h"
#include "orlith_functions/util.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::value::CellError;

// The slots are FALSE, TRUE, one for each error kind, then the blank. With three error kinds,
// errors would take 2 to 4 and the blank 5.
constexpr std::size_t BLANK_SLOT = 2 + CellError::COUNT;

std::uint32_t add(FieldItems& field, std::pair<std::string, Item> made) {
    const auto found = field.keys.find(made.first);
    // The item already stored stays and the new one is dropped, so an item keeps the details of
    // the value that first made it.
    if (found != field.keys.end()) return found->second;
    const auto index = static_cast<std::uint32_t>(field.items.size());
    field.items.push_back(std::move(made.second));
    field.keys.emplace(std::move(made.first), index);
    return index;
}

// The memo slot of a boolean, an error or the blank; none for other values.
std::optional<std::size_t> other_slot(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Bool: return value.as_bool() ? 1 : 0;
        case Value::Kind::Error:
            if (value.as_error().kind >= CellError::COUNT) return std::nullopt;
            return 2 + std::size_t{value.as_error().kind};
        case Value::Kind::Empty: return BLANK_SLOT;
        default: return std::nullopt;
    }
}

}  // namespace

std::uint32_t FieldItems::intern(DateSystem system, const Value& value, PivotDateGroup group, std::string_view code,
                                 std::size_t first_row) {
    // Resets only the memo. Items and keys stay, so indexes handed out earlier remain valid.
    if (memo_.system != system || memo_.group != group || memo_.code != code)
        memo_ = Memo{system, group, std::string(code), {}, {}, {}, {}};
    const Value& v = orlith_functions::util::top_left(value);
    const auto made = [&] { return add(*this, make_item(system, v, group, code, first_row)); };

    if (v.is_number()) {
        // Keying by bits lets a NaN be found again and gives 0 and -0 separate memo entries.
        // Whether those two share an item is decided by their keys in `add`.
        const auto bits = std::bit_cast<std::uint64_t>(v.as_number());
        if (const auto hit = memo_.numbers.find(bits); hit != memo_.numbers.end()) return hit->second;
        const std::uint32_t index = made();
        memo_.numbers.emplace(bits, index);
        return index;
    }
    if (v.is_text()) {
        if (const auto hit = memo_.texts.find(v.as_text().view()); hit != memo_.texts.end()) return hit->second;
        const std::uint32_t index = made();
        // The map's key is only a view, so the text itself is held next to it to keep the
        // characters alive.
        memo_.held.push_back(v.as_text());
        memo_.texts.emplace(memo_.held.back().view(), index);
        return index;
    }
    const auto slot = other_slot(v);
    // A value without a slot is built anew each time; its key still leads to the same item.
    if (!slot) return made();
    auto& known = memo_.others[*slot];
    if (!known) known = made();
    return *known;
}

}  // namespace orlith_engine::pivot
