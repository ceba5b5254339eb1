/*
 * Checks how pointing at cells while editing a formula turns into reference text: when a sheet
 * name is added, how two corners become a range, and how arrow keys move or extend the reference.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/pointing.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_ui::editor::EditState;
using orlith_ui::grid::PointStep;

CellRef cell(const char* a1) { return *CellRef::parse(a1); }

// The two numbers are sheet indices; equal ones give the bare reference. A name with a space is
// quoted, and corners in reverse order are sorted.
TEST(GridPointing, ReferencesAreQualifiedOnlyFromAnotherSheet) {
    EXPECT_EQ(orlith_ui::grid::qualified_ref("B2", 0, "Sheet1", 0), "B2");
    EXPECT_EQ(orlith_ui::grid::qualified_ref("B2", 1, "Sheet2", 0), "Sheet2!B2");
    EXPECT_EQ(orlith_ui::grid::qualified_ref("C:C", 1, "My Data", 0), "'My Data'!C:C");
    EXPECT_EQ(orlith_ui::grid::spanning_ref(cell("B2"), cell("B2")), "B2");
    EXPECT_EQ(orlith_ui::grid::spanning_ref(cell("D5"), cell("B2")), "B2:D5");
}

// The arrows after "=SUM(" in B10, each step written over the last as the editor does.
TEST(GridPointing, ArrowKeysPointAndShiftGrowsFromTheFixedEnd) {
    EditState edit;
    edit.cell = cell("B10");
    edit.text = "=SUM(";
    auto press = [&](int dr, int dc, bool extend) {
        PointStep step = orlith_ui::grid::point_step(edit, dr, dc, extend);
        // The text is cut where the last reference began. "=SUM(" has 5 characters, so "B9" takes
        // 5 to 7 and the next step writes from 5 again; without the span "B8" would follow "B9".
        std::uint32_t at = edit.ref_span ? edit.ref_span->first : static_cast<std::uint32_t>(edit.text.size());
        edit.text = edit.text.substr(0, at) + step.text;
        edit.ref_span = {{at, static_cast<std::uint32_t>(edit.text.size())}};
        edit.point_anchor = step.cell;
        return step.text;
    };
    EXPECT_EQ(press(-1, 0, false), "B9");
    EXPECT_EQ(press(-1, 0, false), "B8");
    EXPECT_EQ(press(-1, 0, true), "B7:B8");
    EXPECT_EQ(press(-1, 0, true), "B6:B8");
    // B8 stays fixed, so moving back down shrinks the range.
    EXPECT_EQ(press(1, 0, true), "B7:B8");
    EXPECT_EQ(edit.text, "=SUM(B7:B8");

    EditState corner;
    corner.cell = cell("A1");
    // Steps beyond the sheet's edge stay on A1, and extending there gives no range.
    EXPECT_EQ(orlith_ui::grid::point_step(corner, -1, 0, false), (PointStep{"A1", cell("A1")}));
    EXPECT_EQ(orlith_ui::grid::point_step(corner, 0, -1, true), (PointStep{"A1", cell("A1")}));
}

}  // namespace
