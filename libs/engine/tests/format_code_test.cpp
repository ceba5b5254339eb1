/*
 * Checks that format_code_for turns a known format name into its number format code and hands back
 * other text as it is, so callers may pass either one.
 */
#include <gtest/gtest.h>

#include "orlith_engine/cmd/format_code.h"

using orlith_engine::cmd::format::format_code_for;

TEST(FormatCode, NamesGiveTheirCodesAndOtherTextIsACode) {
    // Empty text stays empty and does not become "General".
    const std::pair<const char*, const char*> cases[] = {
        {"General", "General"},
        {"Currency", "\"$\"#,##0.00"},
        {"Accounting", R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))"},
        {"Comma", R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))"},
        {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
        {"Time", "[$-F400]h:mm:ss AM/PM"},
        {"Percentage", "0.00%"},
        {"Text", "@"},
        {"percentage", "percentage"},  // compared exactly
        {"0.000", "0.000"},
        {"", ""},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(format_code_for(name), code) << name;
}
