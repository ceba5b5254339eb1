#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "orlith_functions/fn_spec.h"

namespace orlith_calc::eval {

// A function the evaluator handles itself, as the function list shows it.
struct SpecialForm {
    std::string_view name;
    std::string_view category;
    std::string_view syntax;
    std::string_view description;
    // What the form does with each argument, as FnSpec's kinds, with PASSED for an
    // argument the form may give back as it is (a reference stays one). Past the
    // list its last `cycle` entries repeat.
    std::span<const std::uint8_t> arg_kinds;
    std::uint8_t cycle = 1;
    // Whether an argument left over after the last whole cycle is given back (SWITCH's default).
    bool passes_default = false;

    // The kind of argument i of a call with n arguments.
    std::uint8_t kind(std::size_t i, std::size_t n) const noexcept;
};

inline constexpr std::uint8_t PASSED = 2;

// The 33 special forms in their fixed order.
std::span<const SpecialForm> special_forms() noexcept;
// The form of that exact upper-case name, or null.
const SpecialForm* special_form(std::string_view name) noexcept;

}  // namespace orlith_calc::eval
