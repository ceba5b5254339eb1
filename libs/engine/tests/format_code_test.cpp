#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "orlith_engine/cmd/format.h"

namespace {

using orlith_engine::cmd::format::format_code_for;

TEST(FormatCodeFor, CategoriesGiveTheirCodesAndOtherTextIsACode) {
    struct Case {
        std::string_view name, code;
    };
    const Case cases[] = {
        {"General", "General"},
        {"Number", "0.00"},
        {"Currency", R"("$"#,##0.00)"},
        {"Short Date", "m/d/yyyy"},
        {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
        {"Time", "[$-F400]h:mm:ss AM/PM"},
        {"Percentage", "0.00%"},
        {"Fraction", "# ?/?"},
        {"Scientific", "0.00E+00"},
        {"Text", "@"},
        // Names match exactly: another case or a blank makes a code of its own.
        {"currency", "currency"},
        {"Percentage ", "Percentage "},
        {"", ""},
        {"0.000", "0.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(format_code_for(c.name), c.code) << c.name;
}

TEST(FormatCodeFor, AccountingAndCommaKeepEveryQuoteAndBackslash) {
    const std::string accounting = format_code_for("Accounting");
    const std::string comma = format_code_for("Comma");
    EXPECT_EQ(accounting, R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
    EXPECT_EQ(accounting.size(), 58u);
    EXPECT_EQ(comma, R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))");
    EXPECT_EQ(comma.size(), 49u);
}

}  // namespace
