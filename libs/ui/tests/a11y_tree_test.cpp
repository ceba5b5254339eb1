/*
 * Checks the accessibility tree without drawing a window: how snapshots are built, how node ids
 * stay stable, what a diff reports, and how the exchange passes trees one way and actions the
 * other. Many tests start from the small tree of window(), alter it through a callback or in a
 * copy, and compare it with the unaltered one. The diff is flattened by describe() into one
 * string, so a single comparison fixes the kinds, the nodes and the order of the changes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orlith_ui/a11y/tree.h"

namespace {

namespace a11y = orlith_ui::a11y;
using a11y::Role;

// A small window: a ribbon with a tab list and a Bold button, and the grid
// with its active cell; `edit` changes it before it is finished.
std::shared_ptr<const a11y::Snapshot> window(const std::function<void(a11y::TreeBuilder&, a11y::NodeId&)>& edit = {}) {
    a11y::TreeBuilder b;
    b.begin_frame("Plenara Zarara");
    b.open({.role = Role::Window, .name = "Book1"}, "window");
    b.open({.role = Role::Panel, .name = "Ribbon"}, "ribbon");
    b.add({.role = Role::PageTab, .states = a11y::Selected, .name = "Home"}, "Home");
    b.add({.role = Role::ToggleButton, .states = a11y::Checkable, .actions = a11y::Toggle, .name = "Bold"}, "Bold");
    b.close();
    b.open({.role = Role::Table, .name = "Grid"}, "grid");
    a11y::NodeId cell = b.add({.role = Role::TableCell, .name = "A1", .text = ""}, "cell");
    b.add({.role = Role::ScrollBar, .name = "Vertical", .range = a11y::Range{0, 0, 100}}, "vertical");
    b.close();
    // The window node is still open here, so nodes added by the callback become its children after
    // the grid. The callback may also replace the cell id, which moves the focus set below.
    if (edit) edit(b, cell);
    b.set_focus(cell);
    return b.end_frame();
}

// The newer tree is asked first, so a renamed node appears under its new name and only a removed
// one under its old name.
std::string name_of(const a11y::Snapshot& before, const a11y::Snapshot& after, a11y::NodeId id) {
    if (const a11y::Node* n = after.find(id)) return n->name;
    if (const a11y::Node* n = before.find(id)) return n->name;
    return "?";
}

std::string describe(const a11y::Snapshot& before, const a11y::Snapshot& after) {
    // Indexed by the change's kind, so the order must match the enumerators of a11y::Change.
    static constexpr const char* KINDS[] = {"Added",         "Removed",     "ChildrenChanged", "NameChanged",
                                            "StatesChanged", "TextChanged", "RangeChanged",    "FocusChanged"};
    std::string out;
    for (const a11y::Change& c : a11y::diff(before, after)) {
        if (!out.empty()) out += "; ";
        out += std::string(KINDS[c.kind]) + " " + name_of(before, after, c.id);
    }
    return out;
}

// Returns the first match in node order. When the ribbon and a dialog both hold a Bold, this is
// the ribbon's, which was added earlier.
const a11y::Node* named(const a11y::Snapshot& tree, std::string_view name) {
    for (const a11y::Node& n : tree.nodes)
        if (n.name == name) return &n;
    return nullptr;
}

TEST(A11yTree, BuilderNestsNodesUnderTheirContainers) {
    auto tree = window();
    // The application, the window, the ribbon with two children and the grid with two children: 1
    // + 1 + 3 + 3 = 8.
    ASSERT_EQ(tree->nodes.size(), 8u);
    EXPECT_EQ(tree->nodes[0].role, Role::Application);
    EXPECT_EQ(tree->nodes[0].name, "Plenara Zarara");
    const a11y::Node* bold = named(*tree, "Bold");
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(tree->nodes[bold->parent].name, "Ribbon");
    EXPECT_EQ(tree->find(bold->id), bold);
    EXPECT_EQ(tree->find(12345), nullptr);
    const a11y::Node* grid = named(*tree, "Grid");
    ASSERT_EQ(grid->children.size(), 2u);
    EXPECT_EQ(tree->nodes[grid->children[0]].name, "A1");
    ASSERT_TRUE(tree->focus);
    EXPECT_EQ(*tree->focus, named(*tree, "A1")->id);
    // No node is given this state in window(); it comes from the builder's focus.
    EXPECT_TRUE(named(*tree, "A1")->states & a11y::Focused);
}

TEST(A11yTree, IdsFollowThePathNotTheOrderOrTheName) {
    auto first = window();
    // The same key under another container is another node; renaming keeps the id.
    auto second = window([](a11y::TreeBuilder& b, a11y::NodeId&) {
        b.open({.role = Role::Dialog, .name = "Format Cells"}, "dialog");
        b.add({.role = Role::ToggleButton, .name = "Bold"}, "Bold");
        b.close();
    });
    EXPECT_EQ(named(*first, "Bold")->id, named(*second, "Bold")->id);
    // The dialog's Bold was added last, so it is the last node of the snapshot.
    EXPECT_NE(named(*second, "Bold")->id, second->nodes.back().id);

    // Siblings drawn under one key stay distinct and keep their order's ids.
    auto twice = [] {
        a11y::TreeBuilder b;
        b.begin_frame("app");
        a11y::NodeId x = b.add({.name = "x"}, "row");
        a11y::NodeId y = b.add({.name = "y"}, "row");
        b.end_frame();
        return std::pair{x, y};
    };
    auto [x1, y1] = twice();
    auto [x2, y2] = twice();
    EXPECT_NE(x1, y1);
    EXPECT_EQ(x1, x2);
    EXPECT_EQ(y1, y2);
}

TEST(A11yTree, CloseNeverLeavesTheApplicationAndEndFrameEmptiesTheBuilder) {
    a11y::TreeBuilder b;
    b.begin_frame("app");
    // Only the application is open, so both closes have nothing to leave, and the node added next
    // still lands under index 0.
    b.close();
    b.close();
    b.add({.name = "late"}, "late");
    auto tree = b.end_frame();
    ASSERT_EQ(tree->nodes.size(), 2u);
    EXPECT_EQ(tree->nodes[1].parent, 0);
    b.set_focus(tree->nodes[1].id);  // not in the builder any more: ignored
    EXPECT_FALSE(b.end_frame()->focus);
}

// `what` labels a failure, `edit` alters the tree while it is being built, and `changes` is the
// complete text expected from describe(), empty when no change may be reported.
struct DiffCase {
    const char* what;
    std::function<void(a11y::TreeBuilder&, a11y::NodeId&)> edit;
    const char* changes;
};

TEST(A11yTree, DiffReportsWhatChanged) {
    const std::vector<DiffCase> cases = {
        {"nothing", {}, ""},
        {"a dialog opens",
         [](a11y::TreeBuilder& b, a11y::NodeId&) {
             b.open({.role = Role::Dialog, .name = "Format Cells"}, "dialog");
             b.add({.role = Role::Entry, .name = "Decimal places"}, "places");
             b.close();
         },
         "ChildrenChanged Book1; Added Format Cells; Added Decimal places"},
        {"focus moves to the dialog's field",
         [](a11y::TreeBuilder& b, a11y::NodeId& focus) {
             // Taking the focus clears the Focused state of A1, hence its StatesChanged. The new
             // field has its state from the start, so it is only Added.
             focus = b.add({.role = Role::Entry, .name = "Name Box"}, "name box");
         },
         "ChildrenChanged Book1; StatesChanged A1; Added Name Box; FocusChanged Name Box"},
    };
    auto before = window();
    for (const DiffCase& c : cases) EXPECT_EQ(describe(*before, *window(c.edit)), c.changes) << c.what;
}

// Node edits in place: the tree is rebuilt with one field of one node different.
struct EditCase {
    const char* what;
    std::function<void(a11y::Node&)> edit;
    const char* changes;
};

TEST(A11yTree, DiffReportsEachKindOfNodeChange) {
    // A new description counts as NameChanged, and a node that only moves on screen gives no
    // change at all.
    const std::vector<EditCase> cases = {
        {"Bold checked", [](a11y::Node& n) { n.states |= a11y::Checked; }, "StatesChanged Bold"},
        {"renamed", [](a11y::Node& n) { n.name = "Bold (Ctrl+B)"; }, "NameChanged Bold (Ctrl+B)"},
        {"described", [](a11y::Node& n) { n.description = "=A1"; }, "NameChanged Bold"},
        {"text", [](a11y::Node& n) { n.text = "42"; }, "TextChanged Bold"},
        {"range", [](a11y::Node& n) { n.range = a11y::Range{5, 0, 100}; }, "RangeChanged Bold"},
        {"moved on screen only", [](a11y::Node& n) { n.bounds.x = 40; }, ""},
    };
    auto before = window();
    for (const EditCase& c : cases) {
        // Each case edits its own copy, so the edits do not add up and `before` stays the common
        // base.
        auto edited = std::make_shared<a11y::Snapshot>(*before);
        // The index maps a node id to its position. The edits leave ids and positions alone, so
        // the copied index still fits.
        a11y::Node& bold = edited->nodes[edited->index.at(named(*before, "Bold")->id)];
        c.edit(bold);
        EXPECT_EQ(describe(*before, *edited), c.changes) << c.what;
    }
    auto edited = std::make_shared<a11y::Snapshot>(*before);
    edited->nodes[edited->index.at(named(*before, "Bold")->id)].states |= a11y::Checked;
    auto changes = a11y::diff(*before, *edited);
    ASSERT_EQ(changes.size(), 1u);
    // The change also carries the earlier states: Checkable alone, before Checked was added.
    EXPECT_EQ(changes[0].states_before, a11y::Checkable);
}

TEST(A11yTree, DiffReportsRemovedSubtreesAndLostFocus) {
    auto with_dialog = window([](a11y::TreeBuilder& b, a11y::NodeId& focus) {
        b.open({.role = Role::Dialog, .name = "Format Cells"}, "dialog");
        focus = b.add({.role = Role::Entry, .name = "Decimal places"}, "places");
        b.close();
    });
    // Removals come first, with names found in the old tree. A1 changes state because it gets the
    // focus back.
    EXPECT_EQ(describe(*with_dialog, *window()),
              "Removed Format Cells; Removed Decimal places; ChildrenChanged Book1; StatesChanged A1; FocusChanged A1");
    a11y::TreeBuilder b;
    b.begin_frame("Plenara Zarara");
    auto empty = b.end_frame();
    // The new tree has no focus at all. That is still reported, as the last change, with id 0 in
    // place of a node.
    EXPECT_EQ(a11y::diff(*window(), *empty).back().kind, a11y::Change::FocusChanged);
    EXPECT_EQ(a11y::diff(*window(), *empty).back().id, 0u);
}

TEST(A11yExchange, PublishesOnlyChangedTreesAndHandsActionsOver) {
    a11y::Exchange exchange;
    EXPECT_FALSE(exchange.active());
    exchange.set_active(true);
    EXPECT_TRUE(exchange.active());
    EXPECT_EQ(exchange.latest(), nullptr);
    EXPECT_TRUE(exchange.publish(window()));
    // This tree is a new object with equal content, so publish() compares what trees hold and not
    // their addresses.
    EXPECT_FALSE(exchange.publish(window()));
    // One added node is enough of a difference, and latest() then returns this very snapshot.
    auto checked = window([](a11y::TreeBuilder& b, a11y::NodeId&) { b.add({.name = "more"}, "more"); });
    EXPECT_TRUE(exchange.publish(checked));
    EXPECT_EQ(exchange.latest(), checked);

    // Atomic because the wake function can run on the bridge thread while this thread drains the
    // queue.
    std::atomic<int> wakes = 0;
    exchange.set_wake([&] { ++wakes; });
    const a11y::NodeId bold = named(*checked, "Bold")->id;
    std::thread bridge([&] {
        for (int i = 0; i < 100; ++i) exchange.request(bold, a11y::Click);
    });
    std::size_t taken = 0;
    // One call may return none, one or several requests, so the loop counts actions rather than
    // calls. It ends only once all 100 have arrived.
    while (taken < 100) {
        for (auto [id, action] : exchange.take_actions()) {
            EXPECT_EQ(id, bold);
            EXPECT_EQ(action, a11y::Click);
            ++taken;
        }
        std::this_thread::yield();
    }
    // Joined before the count is read, since an action can be taken before the request that queued
    // it has returned.
    bridge.join();
    // One wake for each request, even when several were waiting together.
    EXPECT_EQ(wakes, 100);
    EXPECT_TRUE(exchange.take_actions().empty());
}

}  // namespace
