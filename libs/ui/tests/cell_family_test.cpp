/*
 * Checks how a workbook font name and its bold and italic flags pick the family a cell is drawn
 * with. A bound "fnt:" family with the same name and flags is taken first. Otherwise the name
 * alone can give mono or serif, and the flags count just for the names left over to the cell
 * family.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/fonts.h"
#include "orlith_ui/theme/cell_family.h"

using orlith_ui::theme::cell_family;

TEST(CellFamily, ChoosesMonoThenSerifThenTheStyledCellFamily) {
    struct Case {
        std::string_view name;
        bool bold, italic;
        std::string_view family;
    };
    const Case cases[] = {
        {"Courier New", true, false, "mono"},
        {"Consolas", false, true, "mono"},
        {"Andale Mono", false, false, "mono"},
        {"Mono Serif", false, false, "mono"},  // the monospace test comes first
        {"Times New Roman", false, true, "serif"},
        {"GEORGIA", false, false, "serif"},
        {"Garamond", true, true, "serif"},
        {"Cambria", false, false, "serif"},
        {"Microsoft Sans Serif", false, false, "cell"},  // "serif" beside "sans"
        {"Calibri", true, true, "cell-bold-italic"},
        {"Calibri", false, true, "cell-italic"},
        {"Aptos", false, false, "cell"},
        {"", false, false, "cell"},
        {"", true, false, "cell-bold"},
        {"\xC3\x89TIMES", false, false, "serif"},  // only ASCII folds, the rest is kept
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cell_family(c.name, c.bold, c.italic).name(), c.family) << c.name << ' ' << c.bold << c.italic;
    }
}

TEST(CellFamily, TakesABoundWorkbookFontFamilyByItsKey) {
    const std::string long_name(300, 'x');  // longer than the key fits on the stack
    // The key ends in one letter for bold and one for italic, with n for not set: "bn" is bold
    // upright, "ni" is italic of normal weight.
    const std::vector<std::string> bound = {"fnt:Courier New:bn", "fnt:" + long_name + ":ni"};
    orlith_ui::fonts::set_bound(bound);
    EXPECT_EQ(cell_family("Courier New", true, false).name(), "fnt:Courier New:bn");
    EXPECT_EQ(cell_family("Courier New", false, false).name(), "mono");
    EXPECT_EQ(cell_family(long_name, false, true).name(), "fnt:" + long_name + ":ni");
    // The bound list lives outside this test, so it is emptied again for the tests that run later.
    orlith_ui::fonts::set_bound({});
}
