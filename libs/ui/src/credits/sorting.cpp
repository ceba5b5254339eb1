/*
 * Orders contributor records for display by one of ten keys and keeps the view's current key and
 * direction. A key is a number from 0 to 9: 0 compares names, 8 and 9 compare commit stamps, the
 * rest compare numbers. compare judges two records directly, while sorted reads each record's key
 * once into rows and applies the same key rules there, so a change to a rule in one belongs in the
 * other. choose_key and click_header edit the View and sort nothing.
 */
#include <algorithm>

#include "orlith_ui/credits/credits.h"

namespace orlith_ui::credits {

// The position in this table is the key number that number_of, stamp_of and sorted test for, so
// entries can't be reordered alone: "Line delta" sits at 5 and case 5 computes it.
const std::array<SortKey, KEY_COUNT> SORT_KEYS = {{
    {"Name (A\u2013Z)", "Name"},
    {"Merged PRs", "PRs"},
    {"Commits", "Commits"},
    {"Lines added", "+LOC"},
    {"Lines deleted", "\u2212LOC"},
    {"Line delta", "\u0394LOC"},
    {"Binary assets added", "+Bin"},
    {"Binary assets removed", "\u2212Bin"},
    {"First commit", "First"},
    {"Last commit", "Last"},
}};

namespace {

// The shown name as the name key compares it: no leading "@", ASCII letters lowered.
std::string name_key(const Contributor& c, NameMode mode) {
    std::string name = shown_name(c, mode);
    // A name made only of "@" gives npos, which the min turns into the full length, so it becomes
    // empty; "@@Ann" loses two characters and ends as "ann".
    name.erase(0, std::min(name.find_first_not_of('@'), name.size()));
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return name;
}

// Byte order, a missing stamp after every present one.
std::weak_ordering stamps(std::string_view a, std::string_view b) {
    if (a.empty() != b.empty()) return a.empty() ? std::weak_ordering::greater : std::weak_ordering::less;
    return a <=> b;
}

bool is_stamp(std::uint8_t key) { return key == 8 || key == 9; }

// The numbers of keys 1 to 7; the line delta is signed.
__int128 number_of(const Contributor& c, std::uint8_t key) {
    switch (key) {
        case 1: return c.merged_prs;
        case 2: return c.commits;
        case 3: return c.lines_added;
        case 4: return c.lines_deleted;
        // Widened before subtracting, so 3 added and 10 deleted give -7 instead of wrapping.
        case 5: return static_cast<__int128>(c.lines_added) - static_cast<__int128>(c.lines_deleted);
        case 6: return c.assets_added;
        case 7: return c.assets_removed;
        default: return 0;  // keys past 9 compare equal
    }
}

// Every key but 8 reads the last commit, so callers test is_stamp first.
const std::string& stamp_of(const Contributor& c, std::uint8_t key) {
    return key == 8 ? c.first_commit : c.last_commit;
}

}  // namespace

std::string shown_name(const Contributor& c, NameMode mode) {
    const std::optional<std::string>* chosen = mode == NameMode::DisplayName ? &c.display_name
                                               : mode == NameMode::RealName  ? &c.real_name
                                                                             : nullptr;
    // An absent display or real name falls straight back to "@" and the username, not to the other
    // name.
    if (chosen != nullptr && chosen->has_value()) return **chosen;
    return "@" + c.username;
}

std::weak_ordering compare(const Contributor& a, const Contributor& b, NameMode mode, std::uint8_t key) {
    if (key == 0) return name_key(a, mode) <=> name_key(b, mode);
    if (is_stamp(key)) return stamps(stamp_of(a, key), stamp_of(b, key));
    return number_of(a, key) <=> number_of(b, key);
}

std::vector<const Contributor*> sorted(std::span<const Contributor> list, NameMode mode, std::uint8_t key,
                                       bool ascending) {
    // Each record's key is copied once into compact rows (stamps into one
    // buffer), so the comparisons read neighbouring memory, not the records.
    struct Row {
        __int128 number = 0;
        std::uint32_t stamp_at = 0, stamp_size = 0;
        std::uint32_t index = 0;
    };
    const bool by_stamp = is_stamp(key);
    std::vector<std::string> names;
    names.reserve(list.size());
    std::vector<Row> rows(list.size());
    std::string stamps_buffer;
    for (std::uint32_t i = 0; i < rows.size(); ++i) {
        const Contributor& c = list[i];
        names.push_back(name_key(c, mode));
        Row& row = rows[i];
        row.index = i;
        if (by_stamp) {
            const std::string& stamp = stamp_of(c, key);
            // Offsets survive the buffer's regrowth where pointers might not: stamps of 10, 0 and
            // 10 bytes start at 0, 10 and 10.
            row.stamp_at = static_cast<std::uint32_t>(stamps_buffer.size());
            row.stamp_size = static_cast<std::uint32_t>(stamp.size());
            stamps_buffer += stamp;
        } else if (key != 0) {
            row.number = number_of(c, key);
        }
    }
    // Viewed only once the buffer is complete, since appending could move its bytes.
    const std::string_view buffer(stamps_buffer);
    const auto by_key = [&](const Row& a, const Row& b) -> std::weak_ordering {
        if (key == 0) return names[a.index] <=> names[b.index];
        if (!by_stamp) return a.number <=> b.number;
        return stamps(buffer.substr(a.stamp_at, a.stamp_size), buffer.substr(b.stamp_at, b.stamp_size));
    };
    // The list position decides last, so the order is total and the same as a stable sort's.
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        // Only the key follows the direction; the tie-breakers below run upward either way.
        if (const std::weak_ordering k = by_key(a, b); k != 0) return ascending ? k < 0 : k > 0;
        if (const auto n = names[a.index] <=> names[b.index]; n != 0) return n < 0;
        if (const auto u = list[a.index].username <=> list[b.index].username; u != 0) return u < 0;
        return a.index < b.index;
    });
    std::vector<const Contributor*> order;
    order.reserve(rows.size());
    // The pointers lead into the caller's list, which must outlive them unmoved.
    for (const Row& row : rows) order.push_back(&list[row.index]);
    return order;
}

void choose_key(View& view, std::uint8_t key) {
    view.sort = key;
    // Names and stamps start ascending, numbers start with the largest.
    view.ascending = key == 0 || key == 8 || key == 9;
}

// A click on the current key flips its direction; another key starts in its own default direction.
void click_header(View& view, std::uint8_t key) {
    if (key == view.sort)
        view.ascending = !view.ascending;
    else
        choose_key(view, key);
}

}  // namespace orlith_ui::credits
