/*
 * Maps a format's category to its English display name. The views point at string literals, so
 * they stay valid for the whole run and need no freeing.
 */
#include "orlith_numfmt/format_kind.h"

namespace orlith_numfmt {

std::string_view name(FormatKind kind) noexcept {
    switch (kind) {
        case FormatKind::General: return "General";
        case FormatKind::Number: return "Number";
        case FormatKind::Currency: return "Currency";
        case FormatKind::Accounting: return "Accounting";
        case FormatKind::Date: return "Date";
        case FormatKind::Time: return "Time";
        case FormatKind::Percentage: return "Percentage";
        case FormatKind::Fraction: return "Fraction";
        case FormatKind::Scientific: return "Scientific";
        case FormatKind::Text: return "Text";
        case FormatKind::Special: return "Special";
        case FormatKind::Custom: return "Custom";
    }
    // Reached when kind holds a value outside the enumerators; the switch has no default.
    return "Custom";
}

}  // namespace orlith_numfmt
