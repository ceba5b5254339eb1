/*
 * Turns the name of a number format category into its format code by a linear search of a fixed
 * table.
 */
#include "orlith_engine/cmd/format_code.h"

namespace orlith_engine::cmd::format {

namespace {

struct Named {
    std::string_view name, code;
};

constexpr Named CODES[] = {
    {"General", "General"},
    {"Number", "0.00"},
    {"Currency", "\"$\"#,##0.00"},
    {"Accounting", R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
    {"Comma", R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
    {"Short Date", "m/d/yyyy"},
    {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
    {"Time", "[$-F400]h:mm:ss AM/PM"},
    {"Percentage", "0.00%"},
    {"Fraction", "# ?/?"},
    {"Scientific", "0.00E+00"},
    {"Text", "@"},
};

}  // namespace

std::string format_code_for(std::string_view name) {
    for (const Named& named : CODES)
        if (named.name == name) return std::string(named.code);
    // Unlisted text comes back unchanged, so a caller can pass a code such as "0.000" directly;
    // "percentage" in lower case is also returned as it is.
    return std::string(name);
}

}  // namespace orlith_engine::cmd::format
