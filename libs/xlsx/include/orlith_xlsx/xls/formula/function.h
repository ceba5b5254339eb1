#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_xlsx::xls::formula {

inline constexpr std::uint8_t VARIABLE = 0xFF;
// Every index in the table is below this.
inline constexpr std::uint16_t FUNCTION_INDEX_END = 380;

// One entry of the BIFF8 function table.
struct Function {
    std::uint16_t index = 0;
    std::string_view name;
    std::uint8_t count = VARIABLE;  // fixed argument count, or VARIABLE
};

// The table's entry for a ptgFunc/ptgFuncVar index; none for an index it lacks.
std::optional<Function> function(std::uint16_t index) noexcept;

}  // namespace orlith_xlsx::xls::formula
