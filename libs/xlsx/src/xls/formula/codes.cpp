#include "orlith_xlsx/xls/formula/codes.h"

#include "error_code.h"

namespace orlith_xlsx::xls::formula {

std::optional<orlith_core::value::CellError> error_code(std::uint8_t code) noexcept {
    using E = orlith_core::value::CellError;
    switch (code) {
        case 0x00: return E::Null;
        case 0x07: return E::Div0;
        case 0x0F: return E::Value;
        case 0x17: return E::Ref;
        case 0x1D: return E::Name;
        case 0x24: return E::Num;
        case 0x2A: return E::NA;
        case 0x2B: return E::GettingData;
        default: return std::nullopt;
    }
}

orlith_core::value::CellError cell_error(std::uint8_t code) noexcept {
    return error_code(code).value_or(orlith_core::value::CellError::NA);
}

bool error_stands_in(std::span<const std::uint8_t> tokens, const orlith_core::value::Value& saved) noexcept {
    constexpr std::uint8_t PTG_ERR = 0x1C;
    if (tokens.size() != 2 || tokens[0] != PTG_ERR) return false;
    const auto constant = error_code(tokens[1]);
    return !constant || !saved.is_error() || saved.as_error() != *constant;
}

std::string function_name(std::string_view text) {
    for (const std::string_view prefix : {"_xlfn.", "_xlws."}) {
        if (text.starts_with(prefix)) {
            text.remove_prefix(prefix.size());
            break;
        }
    }
    std::string name(text);
    for (char& c : name) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return name;
}

}  // namespace orlith_xlsx::xls::formula
