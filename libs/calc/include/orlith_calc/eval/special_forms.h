#pragma once

#include <span>
#include <string_view>

namespace orlith_calc::eval {

// A function the evaluator handles itself, as the function list shows it.
struct SpecialForm {
    std::string_view name;
    std::string_view category;
    std::string_view syntax;
    std::string_view description;
};

// The 33 special forms in their fixed order.
std::span<const SpecialForm> special_forms() noexcept;

}  // namespace orlith_calc::eval
