#include <algorithm>

#include "orlith_ui/credits/credits.h"

namespace orlith_ui::credits {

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
    name.erase(0, std::min(name.find_first_not_of('@'), name.size()));
    for (char& ch : name)
        if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    return name;
}

// Byte order, a missing stamp after every present one.
std::weak_ordering stamps(const std::string& a, const std::string& b) {
    if (a.empty() != b.empty()) return a.empty() ? std::weak_ordering::greater : std::weak_ordering::less;
    return a <=> b;
}

__int128 delta(const Contributor& c) {
    return static_cast<__int128>(c.lines_added) - static_cast<__int128>(c.lines_deleted);
}

// Keys 1 to 9; the name key needs the mode.
std::weak_ordering by_value(const Contributor& a, const Contributor& b, std::uint8_t key) {
    switch (key) {
        case 1: return a.merged_prs <=> b.merged_prs;
        case 2: return a.commits <=> b.commits;
        case 3: return a.lines_added <=> b.lines_added;
        case 4: return a.lines_deleted <=> b.lines_deleted;
        case 5: return delta(a) <=> delta(b);
        case 6: return a.assets_added <=> b.assets_added;
        case 7: return a.assets_removed <=> b.assets_removed;
        case 8: return stamps(a.first_commit, b.first_commit);
        case 9: return stamps(a.last_commit, b.last_commit);
        default: return std::weak_ordering::equivalent;
    }
}

}  // namespace

std::string shown_name(const Contributor& c, NameMode mode) {
    const std::optional<std::string>* chosen = mode == NameMode::DisplayName ? &c.display_name
                                               : mode == NameMode::RealName  ? &c.real_name
                                                                             : nullptr;
    if (chosen != nullptr && chosen->has_value()) return **chosen;
    return "@" + c.username;
}

std::weak_ordering compare(const Contributor& a, const Contributor& b, NameMode mode, std::uint8_t key) {
    if (key == 0) return name_key(a, mode) <=> name_key(b, mode);
    return by_value(a, b, key);
}

std::vector<const Contributor*> sorted(std::span<const Contributor> list, NameMode mode, std::uint8_t key,
                                       bool ascending) {
    // Name keys are made once, not per comparison, and the sort moves indexes only.
    std::vector<std::string> names;
    names.reserve(list.size());
    for (const Contributor& c : list) names.push_back(name_key(c, mode));
    std::vector<std::uint32_t> order(list.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // The list position decides last, so the order is total and the same as a stable sort's.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::weak_ordering by_key = key == 0 ? names[a] <=> names[b] : by_value(list[a], list[b], key);
        if (by_key != 0) return ascending ? by_key < 0 : by_key > 0;
        if (const auto by_name = names[a] <=> names[b]; by_name != 0) return by_name < 0;
        if (const auto by_user = list[a].username <=> list[b].username; by_user != 0) return by_user < 0;
        return a < b;
    });
    std::vector<const Contributor*> rows;
    rows.reserve(order.size());
    for (const std::uint32_t i : order) rows.push_back(&list[i]);
    return rows;
}

void choose_key(View& view, std::uint8_t key) {
    view.sort = key;
    view.ascending = key == 0 || key == 8 || key == 9;
}

void click_header(View& view, std::uint8_t key) {
    if (key == view.sort)
        view.ascending = !view.ascending;
    else
        choose_key(view, key);
}

}  // namespace orlith_ui::credits
