#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_core/value.h"

namespace orlith_functions {

class Ctx;

// The category a function is listed under; the order is fixed.
enum class Category : std::uint8_t {
    Financial,
    Logical,
    Text,
    DateTime,
    Lookup,
    MathTrig,
    Statistical,
    Engineering,
    Information,
    Database,
    Compatibility,
    Web,
    Cube,
    AddIn,
};

// "MathTrig": the display and debug name.
std::string_view category_name(Category category) noexcept;

// One evaluated argument. A range arrives as an Array of its cells' values.
struct Arg {
    orlith_core::value::Value value;
    // Read from cells through a reference rather than written or computed in the formula.
    bool from_ref = false;
};

using Fn = orlith_core::value::Value (*)(std::span<const Arg> args, Ctx& ctx);

// What an argument position does with an array.
inline constexpr std::uint8_t WHOLE = 0;   // passed as it is
inline constexpr std::uint8_t LIFTED = 1;  // a scalar parameter, called once per element

// One immutable descriptor; every text and kind list is static.
struct FnSpec {
    std::string_view name;  // upper case, as written in formulas
    std::span<const std::uint8_t> arg_kinds;
    std::string_view syntax;
    std::string_view description;
    std::uint64_t min = 0;
    std::uint64_t max = 0;  // UINT64_MAX: no limit of its own
    Fn func = nullptr;
    Category category = Category::MathTrig;
    bool volatile_ = false;

    // The kind of argument i: the i-th entry, else the last one repeats; WHOLE with no list.
    constexpr std::uint8_t kind(std::size_t i) const noexcept {
        if (arg_kinds.empty()) return WHOLE;
        return i < arg_kinds.size() ? arg_kinds[i] : arg_kinds.back();
    }
};

}  // namespace orlith_functions
