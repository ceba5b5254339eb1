/*
 * Translates spreadsheet errors between their kind, cell literal, name and numeric code through
 * one constant table. Lookups by text scan the table, while the accessors index it directly by
 * kind.
 */
#include "orlith_core/cell_error.h"

#include <array>

#include "orlith_core/utf8.h"

namespace orlith_core::value {
namespace {

struct KindInfo {
    std::string_view literal;
    std::string_view name;
    int code;
};

// Row order must follow the numbering of Kind, because a row's index is cast to a Kind and back.
// The code is separate and has gaps: Spill is 9, Calc is 14.
constexpr std::array<KindInfo, CellError::COUNT> KINDS{{
    {"#NULL!", "Null", 1},
    {"#DIV/0!", "Div0", 2},
    {"#VALUE!", "Value", 3},
    {"#REF!", "Ref", 4},
    {"#NAME?", "Name", 5},
    {"#NUM!", "Num", 6},
    {"#N/A", "NA", 7},
    {"#GETTING_DATA", "GettingData", 8},
    {"#SPILL!", "Spill", 9},
    {"#CALC!", "Calc", 14},
    {"#CIRC!", "Circ", 15},
}};

}  // namespace

// Case is ignored, so "#n/a" parses; from_name needs an exact match.
std::optional<CellError> CellError::parse(std::string_view text) noexcept {
    for (int i = 0; i < COUNT; ++i)
        if (utf8::eq_ignore_ascii_case(text, KINDS[i].literal)) return CellError(static_cast<Kind>(i));
    return std::nullopt;
}

std::optional<CellError> CellError::from_name(std::string_view name) noexcept {
    for (int i = 0; i < COUNT; ++i)
        if (name == KINDS[i].name) return CellError(static_cast<Kind>(i));
    return std::nullopt;
}

std::string_view CellError::literal() const noexcept { return KINDS[kind].literal; }
std::string_view CellError::name() const noexcept { return KINDS[kind].name; }
int CellError::code() const noexcept { return KINDS[kind].code; }

}  // namespace orlith_core::value
