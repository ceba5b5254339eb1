#include "orlith_xlsx/sheet_write/table_columns.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "orlith_core/addr.h"
#include "orlith_core/lower_cursor.h"

namespace orlith_xlsx::sheet_write {

namespace {

std::u32string lowered(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    orlith_core::LowerCursor cursor(text, 0);
    while (!cursor.done()) out.push_back(cursor.next());
    return out;
}

bool blank(std::string_view text) noexcept {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

}  // namespace

std::vector<std::string> table_columns(const orlith_model::features::Table& table) {
    const auto& range = table.range;
    // A range the model got from elsewhere may reach past the sheet; the sheet's columns bound the work.
    const std::uint64_t n = range.end.col >= range.start.col
                                ? std::min<std::uint64_t>(std::uint64_t(range.end.col) - range.start.col + 1,
                                                          orlith_core::addr::MAX_COL + 1)
                                : 0;
    std::vector<std::string> names;
    names.reserve(n);
    std::unordered_set<std::u32string> used;
    // The next number to try after each lower-cased base, so equal names stay linear.
    std::unordered_map<std::u32string, std::uint64_t> next_k;
    for (std::uint64_t i = 0; i < n; ++i) {
        std::string base = i < table.columns.size() && !blank(table.columns[i].name)
                               ? table.columns[i].name
                               : "Column" + std::to_string(i + 1);
        std::u32string key = lowered(base);
        if (used.insert(key).second) {
            names.push_back(std::move(base));
            continue;
        }
        std::uint64_t& k = next_k.try_emplace(key, 2).first->second;
        for (;; ++k) {
            const std::string digits = std::to_string(k);
            std::u32string candidate = key;
            candidate.append(digits.begin(), digits.end());
            if (used.insert(std::move(candidate)).second) break;
        }
        names.push_back(base + std::to_string(k));
        ++k;
    }
    return names;
}

}  // namespace orlith_xlsx::sheet_write
