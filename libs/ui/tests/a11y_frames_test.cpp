/*
 * Runs whole window frames with the accessibility exchange switched on and checks what the
 * published tree says. The fixture activates the exchange and draws a frame before a test body
 * starts. Tests then send keys, commands or accessibility requests, draw further frames and read
 * the latest snapshot, comparing it where needed with the workbook or the app state. Node pointers
 * do not keep their snapshot alive, so nodes are looked up again after frames have been drawn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "held_modifiers.h"
#include "orlith_ui/a11y/tree.h"
#include "ribbon_frames.h"

namespace {

namespace a11y = orlith_ui::a11y;
namespace gui = orlith_ui::gui;
using a11y::Role;

// Whole window frames with a screen reader listening, through the window's input path.
class A11yFrames : public RibbonFrames {
protected:
    // The exchange has to be active before the first frame, because an inactive one gets no tree.
    A11yFrames() : exchange(ctx.a11y_exchange()) {
        exchange->set_active(true);
        frame();
    }

    std::shared_ptr<const a11y::Snapshot> tree() const { return exchange->latest(); }

    // The first node of the role and name in drawing order, or null.
    const a11y::Node* find(Role role, std::string_view name) const {
        for (const a11y::Node& n : tree()->nodes)
            if (n.role == role && n.name == name) return &n;
        return nullptr;
    }
    const a11y::Node* focused() const {
        const auto t = tree();
        // Null when nothing has the focus, and also when the focused id is not in this snapshot.
        return t->focus ? t->find(*t->focus) : nullptr;
    }

    // Press and release go in separate frames with the same modifiers, so each call draws two
    // frames.
    void key(gui::Key key, gui::Modifiers held = held::NONE) {
        using gui::event::KeyEvent;
        frame({KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = held, .physical = {}}});
        frame({KeyEvent{.key = key, .pressed = false, .repeat = false, .modifiers = held, .physical = {}}});
    }
    void set(const char* cell, const char* input) { ASSERT_TRUE(app.run("cell.set", {{"cell", cell}, {"input", input}})); }
    // Reads the font from the workbook's styles instead of the tree, so a test can tell a real
    // edit from a changed report. The cell text must parse as a reference.
    bool bold(const char* cell) {
        const auto ref = *orlith_core::addr::CellRef::parse(cell);
        const auto& book = *doc().wb;
        return book.styles.get(book.sheet(book.active_sheet)->style_id(ref.row, ref.col)).font.bold;
    }

    std::shared_ptr<a11y::Exchange> exchange;
};

TEST_F(A11yFrames, RibbonReportsItsTabsAndButtons) {
    ASSERT_NE(tree(), nullptr);
    EXPECT_EQ(tree()->nodes[0].role, Role::Application);
    EXPECT_EQ(tree()->nodes[0].name, "Plenara Zarara");
    // Children and parents are positions in the snapshot's node list, not node ids.
    const a11y::Node& window = tree()->nodes[tree()->nodes[0].children.at(0)];
    EXPECT_EQ(window.role, Role::Window);
    EXPECT_TRUE(window.states & a11y::Active);  // the fixture's window holds the keyboard
    const a11y::Node* home = find(Role::PageTab, "Home");
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->states & a11y::Selected);
    EXPECT_EQ(tree()->nodes[home->parent].role, Role::PageTabList);
    const a11y::Node* insert = find(Role::PageTab, "Insert");
    ASSERT_NE(insert, nullptr);
    EXPECT_FALSE(insert->states & a11y::Selected);
    EXPECT_NE(find(Role::PushButton, "Paste"), nullptr);
    EXPECT_NE(find(Role::PushButton, "Border presets"), nullptr);
    EXPECT_NE(find(Role::ToggleButton, "Dark Mode"), nullptr);
    EXPECT_NE(find(Role::Entry, "Name Box"), nullptr);
    EXPECT_NE(find(Role::Entry, "Formula Bar"), nullptr);
    EXPECT_NE(find(Role::ScrollBar, "Vertical"), nullptr);
}

TEST_F(A11yFrames, BoldFollowsTheShortcutAndItsClickActionBoldsTheCell) {
    const a11y::Node* bold_button = find(Role::ToggleButton, "Bold");
    ASSERT_NE(bold_button, nullptr);
    EXPECT_FALSE(bold_button->states & a11y::Checked);
    key(gui::Key::B, held::CTRL);
    frame();
    ASSERT_NE(find(Role::ToggleButton, "Bold"), nullptr);
    EXPECT_TRUE(find(Role::ToggleButton, "Bold")->states & a11y::Checked);
    key(gui::Key::B, held::CTRL);
    frame();
    EXPECT_FALSE(find(Role::ToggleButton, "Bold")->states & a11y::Checked);

    set("B2", "42");
    // One step right and one down from A1 reaches B2, whose node name joins the reference and the
    // shown value.
    key(gui::Key::Right);
    key(gui::Key::Down);
    frame();
    ASSERT_NE(focused(), nullptr);
    EXPECT_EQ(focused()->name, "B2, 42");
    EXPECT_EQ(focused()->role, Role::TableCell);

    EXPECT_FALSE(bold("B2"));
    // The request names the button by id. The next frame applies the click to the workbook, and
    // the tree is checked one frame later.
    exchange->request(find(Role::ToggleButton, "Bold")->id, a11y::Click);
    frame();
    EXPECT_TRUE(bold("B2"));
    frame();
    EXPECT_TRUE(find(Role::ToggleButton, "Bold")->states & a11y::Checked);
}

TEST_F(A11yFrames, CellNodeCarriesTheFormulaAndClicksOnTabsSelectThem) {
    set("A1", "=1+2");
    frame();
    ASSERT_NE(focused(), nullptr);
    // The name carries the result, 3, while the formula itself goes into the description.
    EXPECT_EQ(focused()->name, "A1, 3");
    EXPECT_EQ(focused()->description, "=1+2");

    exchange->request(find(Role::PageTab, "Insert")->id, a11y::Click);
    frame();
    frame();
    EXPECT_EQ(app.state.ribbon_tab, "Insert");
    EXPECT_TRUE(find(Role::PageTab, "Insert")->states & a11y::Selected);
    EXPECT_FALSE(app.state.ribbon_collapsed);
}

TEST_F(A11yFrames, FormatCellsIsAModalDialogWithNamedFields) {
    app.open_dialog("formatCells", nlohmann::json::object());
    frame();
    frame();
    const a11y::Node* dialog = find(Role::Dialog, "Format Cells");
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->states & a11y::Modal);
    // Without a child the loop below would pass without checking anything.
    ASSERT_FALSE(dialog->children.empty());
    for (std::uint32_t child : dialog->children)
        EXPECT_FALSE(tree()->nodes[child].name.empty()) << static_cast<int>(tree()->nodes[child].role);
    EXPECT_NE(find(Role::PushButton, "OK"), nullptr);
}

TEST_F(A11yFrames, NoTreeIsBuiltWhileNoOneListens) {
    exchange->set_active(false);
    // Holding the old snapshot keeps its address from being reused, so equal pointers below prove
    // that nothing new was published.
    const auto before = tree();
    set("A1", "7");
    frame();
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(ctx.a11y, nullptr);
}

}  // namespace
