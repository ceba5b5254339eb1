#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace orlith_xlsx::pivot {

// The cache field names given so far, kept apart by their full lower-case forms.
class FieldNames {
public:
    // A source column's name, numbered when taken: Amount, amount2, Amount3. Each
    // base remembers the number it reached, so many equal headers stay linear.
    std::string header(std::string name);
    // A grouping field's name, numbered from 2 while taken: Years, Years2.
    std::string derived(std::string_view base);
    // False, changing nothing, when the name is taken.
    bool take(std::string_view name);
    // The source column field of that name.
    std::optional<std::uint32_t> column(std::string_view name) const;

private:
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, std::uint64_t> next_;      // lowered base → next number to try
    std::unordered_map<std::string, std::uint32_t> columns_;   // lowered name → source column field
};

}  // namespace orlith_xlsx::pivot
