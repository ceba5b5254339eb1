#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_formula::ast {

enum class StructItem : std::uint8_t { All, Data, Headers, Totals, ThisRow };

// "#All", "#Data", "#Headers", "#Totals", "#This Row".
std::string_view struct_item_text(StructItem item) noexcept;

// A table reference as written: Sales[[#Headers],[Jan]:[Mar]].
struct StructRef {
    std::string table;  // empty when the brackets stand alone, as in [@Amount]
    std::vector<StructItem> items;
    std::optional<std::string> first_col;  // unescaped
    std::optional<std::string> last_col;   // only together with first_col

    friend bool operator==(const StructRef&, const StructRef&) = default;
};

}  // namespace orlith_formula::ast
