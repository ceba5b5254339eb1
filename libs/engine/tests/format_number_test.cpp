/*
 * Drives the number-format commands through a session and reads back the code stored in each
 * cell's style, and separately checks how `adjust_decimals` rewrites a code as plain text.
 * `format_session` builds the session, optionally after a setup callback has changed the workbook;
 * `run_format` returns the outcome as text, "null" for success or "error: ..." for a refusal, and
 * `style_at` looks up the resulting style. The tests therefore compare strings throughout, and a
 * refused command is also checked for leaving the cell as it was.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/value.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;

// Four sections separated by semicolons: positive, negative, zero and text. `_(` and `_)` leave a
// gap as wide as a parenthesis, so positive amounts line up with negative ones, whose parentheses
// are escaped literals.
constexpr std::string_view ACCOUNTING = R"~(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))~";
constexpr std::string_view COMMA = R"~(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))~";

TEST(NumberFormat, StyleCodesAreWrittenExactly) {
    EXPECT_EQ(format::ACCOUNTING_CODE, ACCOUNTING);
    // The length still catches a character added to or lost from both literals together. The two
    // lengths also fit each other: the comma code lacks `"$"` in three sections, and 58 - 3 * 3 =
    // 49.
    EXPECT_EQ(format::ACCOUNTING_CODE.size(), 58u);
    EXPECT_EQ(format::COMMA_CODE, COMMA);
    EXPECT_EQ(format::COMMA_CODE.size(), 49u);
}

// A `format` is looked up by its exact category name, so "Currency" becomes a dollar code while
// "currency" is stored as it stands. A `code` is never looked up. A `code` that is not text is
// passed over in favour of `format`, but an empty text counts as given and is stored.
TEST(NumberFormat, StoresTheCodeOfACategoryOrTheGivenCode) {
    const struct {
        const char* command;
        json params;
        std::string reply;
        std::string code;  // A1's code afterwards
    } cases[] = {
        {"home.numberFormat", {{"format", "Currency"}}, "null", R"("$"#,##0.00)"},
        {"home.numberFormat", {{"format", "currency"}}, "null", "currency"},
        {"home.numberFormat", {{"code", "Currency"}}, "null", "Currency"},
        {"home.numberFormat", {{"format", "Comma"}}, "null", std::string(COMMA)},
        {"home.numberFormat", {{"format", "Short Date"}}, "null", "m/d/yyyy"},
        {"home.numberFormat", {{"format", "Time"}}, "null", "[$-F400]h:mm:ss AM/PM"},
        {"home.numberFormat", {{"code", 5}, {"format", "Percentage"}}, "null", "0.00%"},
        {"home.numberFormat", {{"code", ""}}, "null", ""},
        {"home.numberFormat", json::object(),
         "error: invalid parameters for `home.numberFormat`: missing `format` or `code`", "General"},
        {"home.numberFormat", {{"format", 3}},
         "error: invalid parameters for `home.numberFormat`: missing `format` or `code`", "General"},
        {"home.accounting", {{"symbol", "€"}}, "null", std::string(ACCOUNTING)},
        {"home.percent", json::object(), "null", "0%"},
        {"home.comma", json::object(), "null", std::string(COMMA)},
    };
    for (const auto& c : cases) {
        // A new session for each case means the failing rows can expect "General", the code A1 had
        // before the command.
        Session session = format_session();
        EXPECT_EQ(run_format(session, c.command, c.params), c.reply) << c.params;
        EXPECT_EQ(style_at(session, "A1").num_fmt.code(), c.code) << c.params;
    }
}

TEST(NumberFormat, KeepsTheRestOfEachTargetsStyle) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        // Row and column are zero-based here, so (1, 1) is B2. A2 gets no style of its own, which
        // covers a styled and an unstyled target in one command.
        Style bold;
        bold.font.bold = true;
        sheet.set_style(1, 1, book.styles.intern(bold));
    });
    EXPECT_EQ(run_format(session, "home.percent", {{"range", "A1:B2"}}), "null");
    EXPECT_TRUE(style_at(session, "B2").font.bold);
    EXPECT_EQ(style_at(session, "B2").num_fmt.code(), "0%");
    EXPECT_EQ(style_at(session, "A2").num_fmt.code(), "0%");
}

// For "General" the value supplies the starting count: 3.14159 shows five decimals, giving six up
// and four down, and anything but a number counts as none. Other codes change in each numeric
// section, leaving quoted text, the exponent and the bracketed prefix alone. Removing the last
// place also removes the point, and a code without decimals stays as it is. Date and text codes
// pass through unchanged.
TEST(AdjustDecimals, AddsOrRemovesOnePlacePerSection) {
    const struct {
        std::string_view code;
        Value value;
        std::string up;
        std::string down;
    } cases[] = {
        {"General", Value::number(3.14159), "0.000000", "0.0000"},
        {"General", Value::number(5), "0.0", "0"},
        {"General", Value::from("abc"), "0.0", "0"},
        {"General", Value(), "0.0", "0"},
        {"0.00", Value(), "0.000", "0.0"},
        {"0.0", Value(), "0.00", "0"},
        {"0", Value(), "0.0", "0"},
        {"0%", Value(), "0.0%", "0%"},
        {"0.0%", Value(), "0.00%", "0%"},
        {"0.00;0.00", Value(), "0.000;0.000", "0.0;0.0"},
        {"0.00E+00", Value(), "0.000E+00", "0.0E+00"},
        {"[Red]0.00", Value(), "[Red]0.000", "[Red]0.0"},
        {R"(0.0"0")", Value(), R"(0.00"0")", R"(0"0")"},
        {"@", Value(), "@", "@"},
        {"m/d/yyyy", Value(), "m/d/yyyy", "m/d/yyyy"},
        {"[$-F400]h:mm:ss AM/PM", Value(), "[$-F400]h:mm:ss AM/PM", "[$-F400]h:mm:ss AM/PM"},
        {"general", Value::number(3.5), "general", "general"},
        {ACCOUNTING, Value(), R"~(_("$"* #,##0.000_);_("$"* \(#,##0.000\);_("$"* "-"??.0_);_(@_))~",
         R"~(_("$"* #,##0.0_);_("$"* \(#,##0.0\);_("$"* "-"??_);_(@_))~"},
        {"# ?/?", Value(), "# ?/?.0", "# ?/?"},
        {";0.0;", Value(), ";0.00;", ";0;"},
        {"€ 0.0", Value(), "€ 0.00", "€ 0"},
    };
    for (const auto& c : cases) {
        // Both directions start from the original code, so `down` is not the reverse of `up`.
        EXPECT_EQ(format::adjust_decimals(c.code, c.value, 1), c.up) << c.code;
        EXPECT_EQ(format::adjust_decimals(c.code, c.value, -1), c.down) << c.code;
    }
}

TEST(Decimals, TheActiveCellsCodeAndValueDecideForEveryTarget) {
    const auto setup = [](Workbook& book, Sheet& sheet) {
        Style fixed;
        fixed.num_fmt = NumFmt(orlith_core::SharedStr("0.00"));
        Style percent;
        percent.num_fmt = NumFmt(orlith_core::SharedStr("0%"));
        sheet.set_style(0, 0, book.styles.intern(fixed));
        sheet.set_style(0, 1, book.styles.intern(percent));
        // A2 holds a number but keeps the General format, which the second session below relies
        // on.
        sheet.set_value(1, 0, Value::number(3.14159));
    };
    Session session = format_session(setup);
    EXPECT_EQ(run_format(session, "home.increaseDecimal", {{"range", "A1:B1"}}), "null");
    EXPECT_EQ(style_at(session, "A1").num_fmt.code(), "0.000");
    // B1 was "0%", yet it receives "0.000": the new code is worked out once from A1's "0.00" and
    // written to the whole target.
    EXPECT_EQ(style_at(session, "B1").num_fmt.code(), "0.000");

    // A General active cell counts the decimals its value shows.
    Session general = format_session(setup);
    // The active cell lies outside the target C3 and still decides: 3.14159 has five decimals, so
    // one fewer gives "0.0000".
    general.active_doc()->sel = orlith_engine::selection::Selection::at(cell("A2"));
    EXPECT_EQ(run_format(general, "home.decreaseDecimal", {{"range", "C3"}}), "null");
    EXPECT_EQ(style_at(general, "C3").num_fmt.code(), "0.0000");

    Session broken = format_session(setup);
    // Index 7 matches no sheet in the book, and the command fails even though its range names
    // Sheet1 outright.
    broken.active_doc()->wb.make_mut().active_sheet = 7;
    EXPECT_EQ(run_format(broken, "home.increaseDecimal", {{"range", "Sheet1!A1"}}), "error: no workbook open");
}

}  // namespace
