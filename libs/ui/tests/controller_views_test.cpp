/*
 * Turns a stored top-left cell into a scroll offset and back, with the x offset first in a
 * SheetView. saved_view reads the cell, store_view_state writes it, and view and view_mut give the
 * offset in use.
 */
#include "controller_fixture.h"

using orlith_model::sheet::SheetViewMode;
using orlith_ui::SheetView;

using ControllerViews = Controller;

TEST_F(ControllerViews, SavedViewStartsAfterTheFrozenPanes) {
    sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{3, 0};
    sheet().view_top_left = {1, 0};  // A2, inside the frozen rows
    EXPECT_EQ(app.saved_view(), (SheetView{0, 0}));
    sheet().view_top_left = {5, 2};  // C6: two rows and two columns past the panes
    // Columns are 64 wide and rows 20 high, so two of each past the panes give 128 and 40.
    EXPECT_EQ(app.saved_view(), (SheetView{128, 40}));
}

TEST_F(ControllerViews, PageLayoutKeepsItsStoredCell) {
    sheet().view = SheetViewMode::PageLayout;
    sheet().view_top_left = {9, 4};
    EXPECT_EQ(app.saved_view(), (SheetView{0, 0}));
    *app.view_mut() = SheetView{300, 300};
    app.store_view_state();
    EXPECT_EQ(sheet().view_top_left, (orlith_core::addr::CellRef{9, 4}));
}

TEST_F(ControllerViews, StoredTopLeftIsTheLineAtTheOffset) {
    struct Case {
        SheetView view;
        orlith_core::addr::CellRef top_left;
    };
    // A negative offset counts as zero and gives the first cell.
    const Case cases[] = {
        {{0, 40}, {2, 0}},     // exactly on a row boundary: that row
        {{0, 39.5f}, {1, 0}},  // just above it: the row before
        {{128, 0}, {0, 2}},
        {{-50, -50}, {0, 0}},
    };
    for (const auto& c : cases) {
        *app.view_mut() = c.view;
        app.store_view_state();
        EXPECT_EQ(app.session.active_doc()->wb->sheet(0)->view_top_left, c.top_left) << c.view.scroll_y;
    }
    // ptr_eq asks whether both still share one workbook, so even an equal copy would fail here.
    EXPECT_TRUE(doc().wb.ptr_eq(doc().saved)) << "storing views never makes a document edited";
}

TEST_F(ControllerViews, ViewOfASheetNeverShownIsTheSavedOneAndViewMutCreatesIt) {
    sheet().view_top_left = {3, 0};
    EXPECT_TRUE(app.views.empty());
    // Reading does not create an entry; view_mut does, starting from the saved offset, so y stays
    // 60 when x changes.
    EXPECT_EQ(app.view(), (SheetView{0, 60}));
    EXPECT_TRUE(app.views.empty());
    app.view_mut()->scroll_x = 10;
    EXPECT_EQ(app.views.size(), 1u);
    EXPECT_EQ(app.view(), (SheetView{10, 60}));
}

TEST_F(ControllerViews, UsedFontsKeepsDuplicates) {
    auto fonts = app.used_fonts();
    // The default style's font, then the theme's major and minor fonts, all the same name.
    ASSERT_EQ(fonts.size(), doc().wb->styles.size() + 2);
    EXPECT_EQ(fonts.front(), fonts.back());
}

TEST(ControllerWithoutDocument, ViewsAreNeutral) {
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    EXPECT_EQ(app.view(), (SheetView{0, 0}));
    EXPECT_EQ(app.view_mut(), nullptr);
    EXPECT_TRUE(app.used_fonts().empty());
    // Without a document there is nothing to store, and the call just has to return.
    app.store_view_state();
}
