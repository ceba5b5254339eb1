/*
 * Maps number format category names to format codes, taking the accounting and comma codes from
 * shared constants.
 */
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "orlith_engine/cmd/format.h"

namespace orlith_engine::cmd::format {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 12> CATEGORIES = {{
    {"General", "General"},
    {"Number", "0.00"},
    {"Currency", R"("$"#,##0.00)"},
    {"Accounting", ACCOUNTING_CODE},
    {"Comma", COMMA_CODE},
    {"Short Date", "m/d/yyyy"},
    {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
    {"Time", "[$-F400]h:mm:ss AM/PM"},
    {"Percentage", "0.00%"},
    {"Fraction", "# ?/?"},
    {"Scientific", "0.00E+00"},
    {"Text", "@"},
}};

}  // namespace

std::string format_code_for(std::string_view name) {
    for (const auto& [category, code] : CATEGORIES)
        if (name == category) return std::string(code);
    // No match is not an error: the text is returned as given. Matching is exact, so "Text" gives
    // "@" while "text" stays "text".
    return std::string(name);
}

}  // namespace orlith_engine::cmd::format
