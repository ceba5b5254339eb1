#include "orlith_xlsx/tables/builtin_formats.h"

#include <array>

namespace orlith_xlsx::tables {
namespace {

// Ids 0 to 22 and 37 to 49; 14 and 22 carry four-digit years, month first.
constexpr std::array<std::string_view, 23> LOW = {
    "General",
    "0",
    "0.00",
    "#,##0",
    "#,##0.00",
    R"("$"#,##0_);\("$"#,##0\))",
    R"("$"#,##0_);[Red]\("$"#,##0\))",
    R"("$"#,##0.00_);\("$"#,##0.00\))",
    R"("$"#,##0.00_);[Red]\("$"#,##0.00\))",
    "0%",
    "0.00%",
    "0.00E+00",
    "# ?/?",
    "# ?\?/??",
    "m/d/yyyy",
    "d-mmm-yy",
    "d-mmm",
    "mmm-yy",
    "h:mm AM/PM",
    "h:mm:ss AM/PM",
    "h:mm",
    "h:mm:ss",
    "m/d/yyyy h:mm",
};
constexpr std::uint32_t HIGH_FIRST = 37;
constexpr std::array<std::string_view, 13> HIGH = {
    "#,##0 ;(#,##0)",
    "#,##0 ;[Red](#,##0)",
    "#,##0.00;(#,##0.00)",
    "#,##0.00;[Red](#,##0.00)",
    R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))",
    R"(_("$"* #,##0_);_("$"* \(#,##0\);_("$"* "-"_);_(@_))",
    R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))",
    R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))",
    "mm:ss",
    "[h]:mm:ss",
    "mmss.0",
    "##0.0E+0",
    "@",
};

}  // namespace

std::optional<std::string_view> builtin_format(std::uint32_t id) noexcept {
    if (id < LOW.size()) return LOW[id];
    if (id >= HIGH_FIRST && id - HIGH_FIRST < HIGH.size()) return HIGH[id - HIGH_FIRST];
    return std::nullopt;
}

}  // namespace orlith_xlsx::tables
