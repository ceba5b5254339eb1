#include <gtest/gtest.h>

#include <string>

#include "a11y/atspi_names.h"
#include "a11y/extents.h"
#include "orlith_ui/a11y/tree.h"

namespace {

using namespace orlith::a11y;
namespace tree = orlith_ui::a11y;

bool has(const std::array<std::uint32_t, 2>& set, std::uint32_t bit) { return (set[bit / 32] >> (bit % 32) & 1u) != 0; }

// An application holding a window at (100, 50) with a button and a grid, the grid holding its cell.
tree::Snapshot small_tree() {
    tree::Snapshot t;
    const auto add = [&](tree::NodeId id, tree::Role role, std::int32_t parent, tree::Bounds bounds) {
        tree::Node node;
        node.id = id;
        node.role = role;
        node.bounds = bounds;
        node.parent = parent;
        t.index.emplace(id, std::uint32_t(t.nodes.size()));
        if (parent >= 0) t.nodes[std::size_t(parent)].children.push_back(std::uint32_t(t.nodes.size()));
        t.nodes.push_back(std::move(node));
    };
    add(7, tree::Role::Application, -1, {});
    add(0xabc, tree::Role::Window, 0, {100, 50, 800, 600});
    add(0xdef0, tree::Role::PushButton, 1, {110, 60, 40, 20});
    add(0x1234567890abcdefULL, tree::Role::Table, 1, {100, 100, 800, 500});
    add(42, tree::Role::TableCell, 3, {164, 120, 64, 20});
    return t;
}

TEST(AtspiRoles, NumbersAndNamesAreTheProtocols) {
    struct Case {
        tree::Role role;
        std::uint32_t number;
        std::string_view name;
    };
    static constexpr Case cases[] = {
        {tree::Role::Application, 75, "application"}, {tree::Role::Window, 23, "frame"},
        {tree::Role::Grouping, 99, "grouping"},       {tree::Role::PageTabList, 38, "page tab list"},
        {tree::Role::PageTab, 37, "page tab"},        {tree::Role::PushButton, 43, "push button"},
        {tree::Role::ToggleButton, 62, "toggle button"}, {tree::Role::Entry, 79, "entry"},
        {tree::Role::Dialog, 16, "dialog"},           {tree::Role::Table, 55, "table"},
        {tree::Role::TableCell, 56, "table cell"},    {tree::Role::ScrollBar, 48, "scroll bar"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(role_number(c.role), c.number) << c.name;
        EXPECT_EQ(role_name(c.role), c.name);
    }
}

TEST(AtspiStates, EnabledUnlessDisabledAndEachStateItsBit) {
    constexpr std::uint32_t ACTIVE = 1, CHECKED = 4, COLLAPSED = 5, ENABLED = 8, EXPANDED = 10, FOCUSABLE = 11, FOCUSED = 12,
                            SELECTED = 23, SENSITIVE = 24, SHOWING = 25, VISIBLE = 30, CHECKABLE = 41;
    const auto plain = state_set(0);
    for (const auto bit : {ENABLED, SENSITIVE, SHOWING, VISIBLE}) EXPECT_TRUE(has(plain, bit)) << bit;

    const auto disabled = state_set(tree::Disabled);
    EXPECT_FALSE(has(disabled, ENABLED));
    EXPECT_FALSE(has(disabled, SENSITIVE));
    EXPECT_TRUE(has(disabled, SHOWING));

    const auto toggle = state_set(tree::Focusable | tree::Focused | tree::Checkable | tree::Checked | tree::Selected);
    for (const auto bit : {FOCUSABLE, FOCUSED, CHECKABLE, CHECKED, SELECTED}) EXPECT_TRUE(has(toggle, bit)) << bit;
    EXPECT_EQ(toggle[1], 1u << (CHECKABLE - 32));

    EXPECT_TRUE(has(state_set(tree::Expandable), COLLAPSED));
    const auto open = state_set(tree::Expandable | tree::Expanded);
    EXPECT_TRUE(has(open, EXPANDED));
    EXPECT_FALSE(has(open, COLLAPSED));

    EXPECT_TRUE(has(state_set(tree::Active), ACTIVE));
    EXPECT_FALSE(has(plain, ACTIVE));

    EXPECT_EQ(state_name(tree::Checked), "checked");
    EXPECT_EQ(state_name(tree::Active), "active");
    EXPECT_EQ(state_name(tree::Focused), "focused");
}

TEST(AtspiPaths, NameEachNodeAndFindItAgainUntilItIsGone) {
    const auto t = small_tree();
    EXPECT_EQ(object_path(t, 0), ROOT_PATH);
    EXPECT_EQ(object_path(t, 3), "/org/a11y/atspi/accessible/1234567890abcdef");
    for (std::uint32_t i = 0; i < t.nodes.size(); ++i) EXPECT_EQ(node_at_path(t, object_path(t, i)), i);

    for (const std::string_view gone : {"/org/a11y/atspi/accessible/99", "/org/a11y/atspi/accessible/",
                                        "/org/a11y/atspi/accessible/2a_", "/org/a11y/atspi/null",
                                        "/org/a11y/atspi/accessible/10000000000000000000"}) {
        EXPECT_EQ(node_at_path(t, gone), std::nullopt) << gone;
    }
    EXPECT_EQ(node_at_path(tree::Snapshot{}, ROOT_PATH), std::nullopt);
}

TEST(AtspiActions, NumberedInBitOrderAndNamed) {
    const auto actions = actions_of(tree::Click | tree::Expand);
    ASSERT_EQ(actions.size(), 2u);
    EXPECT_EQ(action_name(actions[0]), "click");
    EXPECT_EQ(action_name(actions[1]), "expand");
    EXPECT_TRUE(actions_of(0).empty());
}

TEST(AtspiText, CountsCharactersNotBytes) {
    struct Case {
        std::int32_t start, end;
        std::string_view expected;
    };
    static constexpr Case cases[] = {
        {0, -1, "B2, 4€2"}, {4, 6, "4€"}, {5, 100, "€2"}, {0, 0, ""}, {3, 1, ""}, {-1, 2, ""}, {40, -1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(text_between("B2, 4€2", c.start, c.end), c.expected) << c.start << ", " << c.end;
}

TEST(AtspiExtents, MeasureFromTheScreenTheWindowOrTheParent) {
    const auto t = small_tree();
    EXPECT_EQ(extents(t, 4, Coordinates::Screen), (tree::Bounds{164, 120, 64, 20}));
    EXPECT_EQ(extents(t, 4, Coordinates::Window), (tree::Bounds{64, 70, 64, 20}));
    EXPECT_EQ(extents(t, 4, Coordinates::Parent), (tree::Bounds{64, 20, 64, 20}));
}

TEST(AtspiExtents, ThePointFindsTheDeepestNodeDrawnThere) {
    const auto t = small_tree();
    EXPECT_EQ(node_at_point(t, 0, 170, 125, Coordinates::Screen), 4u);
    EXPECT_EQ(node_at_point(t, 0, 115, 65, Coordinates::Screen), 2u);
    EXPECT_EQ(node_at_point(t, 1, 15, 15, Coordinates::Window), 2u);
    EXPECT_EQ(node_at_point(t, 3, 300, 300, Coordinates::Screen), 3u);
    EXPECT_EQ(node_at_point(t, 0, 5, 5, Coordinates::Screen), std::nullopt);
    EXPECT_EQ(node_at_point(t, 2, 500, 500, Coordinates::Screen), std::nullopt);
}

}  // namespace
