#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/features/cf_operator.h"

namespace orlith_model::features {

enum class ValidationKind : std::uint8_t { Any, Whole, Decimal, List, Date, Time, TextLength, Custom };

// What happens to an entry that breaks the rule.
enum class ErrorStyle : std::uint8_t { Stop, Warning, Information };

// The styles' names in value order; the document writes them as tags.
inline constexpr std::string_view ERROR_STYLE_NAMES[] = {"Stop", "Warning", "Information"};

// The debug text: the name, "Warning"; empty for a value outside the enumeration.
std::string_view name(ErrorStyle style) noexcept;

struct Validation {
    std::vector<orlith_core::addr::RangeRef> ranges;  // the first range's start is the anchor
    ValidationKind kind = ValidationKind::Any;
    CfOperator op = CfOperator::Between;
    std::string f1;                 // formula text; a leading "=" is tolerated
    std::optional<std::string> f2;  // second bound of Between and NotBetween
    bool allow_blank = false;
    bool in_cell_dropdown = false;
    std::string input_title;
    std::string input_message;
    bool show_input = false;
    std::string error_title;
    std::string error_message;
    ErrorStyle error_style = ErrorStyle::Stop;
    bool show_error = false;

    bool operator==(const Validation&) const = default;
};

// Whether a list rule's `f1` names cells whose values are the items (a
// reference, a name, or any text with "!"), rather than listing the items.
bool list_names_cells(std::string_view f1);

}  // namespace orlith_model::features
