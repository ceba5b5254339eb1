/*
 * Compares the formatting family's command specs with a hand-written table, then checks that each
 * of those commands refuses to run without a document. `cmd::format::specs()` supplies the rows in
 * both tests. The first pairs them in order with `EXPECTED` through a shared helper and adds its
 * own checks on the remaining fields; the second runs each row by its id in an empty session. The
 * expected table may be longer than the real one, so commands can be listed here before they
 * exist.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/session.h"
#include "row_table.h"

namespace {

namespace cmd = orlith_engine::cmd;

// One expected command. The views point at string literals, which live as long as the program, so
// copying a row is harmless. `menu` is a path from the outermost level inwards and differs in
// length between rows: empty for Shrink to Fit, two levels for Bold, four for Hide Rows.
struct Row {
    std::string_view id;
    std::string_view label;
    std::vector<std::string_view> menu;
    // Empty means the command must have no shortcut at all, so adding one to the spec without
    // adding it here fails the comparison.
    std::optional<std::string_view> shortcut;
    std::string_view params;  // every row is available with a document, journaled and undoable
};

// These paths are filled in at start-up, and `EXPECTED` copies them while it is being filled in
// itself. Within one source file that happens in order of definition, so they must stay above the
// table; moved below it, the rows would copy vectors not yet constructed.
const std::vector<std::string_view> FONT = {"Home", "Font"};
const std::vector<std::string_view> ALIGN = {"Home", "Alignment"};
const std::vector<std::string_view> NUMBER = {"Home", "Number"};
const std::vector<std::string_view> CELLS = {"Home", "Cells", "Format"};
// One level deeper than `CELLS`, for the four hide and unhide commands.
const std::vector<std::string_view> HIDE = {"Home", "Cells", "Format", "Hide & Unhide"};
// Converts to an empty `shortcut` in the rows and keeps them short.
constexpr std::nullopt_t NONE = std::nullopt;

// The whole formatting family in table order; the rows land with their handlers.
const Row EXPECTED[] = {
    {"home.bold", "Bold", FONT, "Cmd+B", "{range?, on?: bool}"},
    {"home.italic", "Italic", FONT, "Cmd+I", "{range?, on?}"},
    {"home.underline", "Underline", FONT, "Cmd+U", "{range?, on?, style?: single|double|singleAccounting|doubleAccounting}"},
    {"home.doubleUnderline", "Double Underline", FONT, NONE, "{range?}"},
    {"home.strikethrough", "Strikethrough", FONT, "Cmd+Shift+X", "{range?, on?}"},
    {"home.superscript", "Superscript", FONT, NONE, "{range?, on?}"},
    {"home.subscript", "Subscript", FONT, NONE, "{range?, on?}"},
    {"home.fontName", "Font", FONT, NONE, R"~({range?, name: "Calibri"})~"},
    {"home.fontSize", "Font Size", FONT, NONE, "{range?, size: 11}"},
    {"home.increaseFontSize", "Increase Font Size", FONT, "Cmd+Shift+>", "{range?}"},
    {"home.decreaseFontSize", "Decrease Font Size", FONT, "Cmd+Shift+<", "{range?}"},
    {"home.fontColor", "Font Color", FONT, NONE, R"~({range?, color: "#C00000" | "auto" | {theme: 4, tint: -0.25}})~"},
    {"home.fillColor", "Fill Color", FONT, NONE, R"~({range?, color: "#FFFF00" | "none" | {theme, tint}})~"},
    {"home.borders", "Borders", FONT, NONE,
     "{range?, preset: bottom|top|left|right|none|all|outside|thickOutside|thickBottom|doubleBottom|topBottom|"
     "topThickBottom|topDoubleBottom|insideHorizontal|insideVertical|inside|diagonalDown|diagonalUp, "
     "style?: thin|medium|thick|dashed|dotted|double|hair\u2026, color?}"},
    {"home.formatCells", "Format Cells\u2026", CELLS, "Cmd+1",
     "{range?, style: {font?, fill?, borders?, align?, numFmt?, protection?}} (partial Style JSON merged in)"},
    {"home.alignLeft", "Align Left", ALIGN, "Cmd+L", "{range?}"},
    {"home.alignCenter", "Center", ALIGN, "Cmd+E", "{range?}"},
    {"home.alignRight", "Align Right", ALIGN, NONE, "{range?}"},
    {"home.justify", "Justify", ALIGN, NONE, "{range?}"},
    {"home.alignTop", "Top Align", ALIGN, NONE, "{range?}"},
    {"home.alignMiddle", "Middle Align", ALIGN, NONE, "{range?}"},
    {"home.alignBottom", "Bottom Align", ALIGN, NONE, "{range?}"},
    {"home.wrapText", "Wrap Text", ALIGN, NONE, "{range?, on?}"},
    {"home.shrinkToFit", "Shrink to Fit", {}, NONE, "{range?, on?}"},
    {"home.increaseIndent", "Increase Indent", ALIGN, "Ctrl+Alt+Tab", "{range?}"},
    {"home.decreaseIndent", "Decrease Indent", ALIGN, "Ctrl+Alt+Shift+Tab", "{range?}"},
    {"home.orientation", "Orientation", ALIGN, NONE,
     R"~({range?, angle: -90..90 | "vertical" | "counterclockwise" | "clockwise" | "up" | "down" | 0})~"},
    {"home.mergeCenter", "Merge & Center", ALIGN, NONE, "{range?}"},
    {"home.mergeAcross", "Merge Across", ALIGN, NONE, "{range?}"},
    {"home.mergeCells", "Merge Cells", ALIGN, NONE, "{range?}"},
    {"home.unmergeCells", "Unmerge Cells", ALIGN, NONE, "{range?}"},
    {"home.numberFormat", "Number Format", NUMBER, NONE,
     R"~({range?, format: "General"|"Number"|"Currency"|"Accounting"|"Short Date"|"Long Date"|"Time"|"Percentage"|"Fraction"|"Scientific"|"Text" | code: "0.00"})~"},
    {"home.accounting", "Accounting Number Format", NUMBER, NONE, R"~({range?, symbol?: "$"})~"},
    {"home.percent", "Percent Style", NUMBER, "Ctrl+Shift+%", "{range?}"},
    {"home.comma", "Comma Style", NUMBER, NONE, "{range?}"},
    {"home.increaseDecimal", "Increase Decimal", NUMBER, NONE, "{range?}"},
    {"home.decreaseDecimal", "Decrease Decimal", NUMBER, NONE, "{range?}"},
    {"home.cellStyle", "Cell Styles", {"Home", "Styles"}, NONE,
     "{range?, name: \"Good\"|\"Bad\"|\"Neutral\"|\"Heading 1\"|\"Title\"|\"Total\"|\"Accent1\"\u2026|\"Normal\"}"},
    {"home.rowHeight", "Row Height\u2026", CELLS, NONE,
     R"~({rows?: "2:5" | "2:2,4:5", height: 20 (points on screen)})~"},
    {"home.columnWidth", "Column Width\u2026", CELLS, NONE,
     R"~({cols?: "B:D" | "B:B,D:F", width: 64 (points) | chars: 8.43})~"},
    {"home.autofitRowHeight", "AutoFit Row Height", CELLS, NONE, "{rows?}"},
    {"home.autofitColumnWidth", "AutoFit Column Width", CELLS, NONE, "{cols?}"},
    {"home.defaultWidth", "Default Width\u2026", CELLS, NONE, "{width: 64}"},
    {"home.hideRows", "Hide Rows", HIDE, "Cmd+9", "{rows?}"},
    {"home.hideColumns", "Hide Columns", HIDE, "Cmd+0", "{cols?}"},
    {"home.unhideRows", "Unhide Rows", HIDE, "Cmd+Shift+9", "{rows?}"},
    {"home.unhideColumns", "Unhide Columns", HIDE, "Cmd+Shift+0", "{cols?}"},
    {"home.lockCell", "Lock Cell", CELLS, NONE, "{range?, on?}"},
};
// Stops the build when a row is added or dropped without changing the number. The array's length
// belongs to its type, so it is known at compile time although the rows themselves are filled in
// at start-up.
static_assert(std::size(EXPECTED) == 48);

TEST(FormatRows, EveryLandedRowMatchesItsEntryInOrder) {
    const std::vector<cmd::CommandSpec> rows = cmd::format::specs();
    // The helper walks both tables; the callback gets each real row with its expected partner.
    // Order matters, so a new command has to sit at the same place in both lists, not simply be
    // present in both.
    orlith_engine::testing::expect_rows_in_order(
        rows, std::span<const Row>(EXPECTED), [](const cmd::CommandSpec& row, const Row& want) {
            EXPECT_EQ(row.shortcut, want.shortcut) << row.id;
            // Compares which function decides availability, not what it answers. A spec with a
            // different function that happens to behave the same would fail.
            EXPECT_EQ(row.enabled, cmd::has_doc) << row.id;
            // The same for the whole family, which is why `Row` has no field for it. A command
            // that should not be journaled or undoable would need one.
            EXPECT_TRUE(row.journaled) << row.id;
            EXPECT_TRUE(row.undoable) << row.id;
        });
    // Fewer rows than the 48 expected are accepted, but not fewer than 16. The lower bound fails a
    // table that came back empty or nearly so, whatever the row comparison makes of it.
    EXPECT_GE(rows.size(), 16u);
}

// Each command gets empty parameters, including those such as Font that take a name. The expected
// message is still the one about the workbook, so availability has to be checked before the
// parameters are read.
TEST(FormatRows, EveryRowNeedsAnOpenWorkbook) {
    orlith_engine::Session session;
    const std::vector<cmd::CommandSpec> rows = cmd::format::specs();
    for (const cmd::CommandSpec& row : rows) {
        // Runs against the `rows` just fetched, so the command that is looked up by id comes from
        // the same table the loop walks.
        const auto result = cmd::execute_with(rows, session, row.id, nlohmann::json::object());
        // Has to stop the test: the next check reads `error()`, which is there to read only when
        // the command failed.
        ASSERT_FALSE(result) << row.id;
        EXPECT_EQ(result.error().message(),
                  "command `" + std::string(row.id) + "` is not available right now: no workbook open");
    }
}

}  // namespace
