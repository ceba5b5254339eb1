#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/tree.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_engine::pivot::FieldItems;
using orlith_engine::pivot::ItemPath;
using orlith_engine::pivot::Node;
using orlith_engine::pivot::SiblingTable;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotSort;
namespace pivot = orlith_engine::pivot;

Value num(double x) { return Value::number(x); }
Value text(const char* s) { return Value::from(s); }

PivotField field(PivotSort sort, PivotDateGroup group = PivotDateGroup::None) {
    PivotField f;
    f.sort = sort;
    f.date_group = group;
    return f;
}

// An area of fields whose source rows are given one row a line, one value per
// field; the paths are the distinct item paths, in reverse so that the order
// of paths cannot stand in for the order of rows.
struct Area {
    std::vector<PivotField> fields;
    std::vector<FieldItems> items;
    std::vector<ItemPath> paths;

    Area(std::vector<PivotField> area_fields, const std::vector<std::vector<Value>>& rows)
        : fields(std::move(area_fields)), items(fields.size()) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ItemPath path;
            for (std::size_t k = 0; k < fields.size(); ++k)
                path.push_back(items[k].intern(DateSystem::D1900, rows[r][k], fields[k].date_group, "General", r));
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) paths.insert(paths.begin(), path);
        }
    }

    std::string label(std::size_t level, std::uint32_t item) const {
        return item < items[level].items.size() ? items[level].items[item].label : "?" + std::to_string(item);
    }

    // "East(Albany,Boston),West(Denver)"
    std::string show(const std::vector<Node>& nodes, std::size_t level = 0) const {
        std::string out;
        for (const Node& node : nodes) {
            if (!out.empty()) out += ",";
            out += label(level, node.item);
            if (!node.children.empty()) out += "(" + show(node.children, level + 1) + ")";
        }
        return out;
    }

    std::string tree() const { return show(pivot::build_tree(paths, 0, fields, items)); }
};

TEST(PivotTree, SortsEachLevelAsItsFieldAsks) {
    const std::vector<std::vector<Value>> mixed = {{num(10)}, {num(9)}, {text("b")}, {text("A")},
                                                   {Value::boolean(true)}, {Value::boolean(false)},
                                                   {Value::error(CellError::NA)}, {Value()}};
    // 15 Mar, 1 Jan, 30 Dec and 2 Feb, across years.
    const std::vector<std::vector<Value>> dates = {{num(45000)}, {num(45292)}, {num(44925)}, {num(44959)}};
    const struct {
        PivotField field;
        std::vector<std::vector<Value>> rows;
        const char* expect;
    } cases[] = {
        {field(PivotSort::Asc), mixed, "9,10,A,b,FALSE,TRUE,#N/A,(blank)"},
        {field(PivotSort::Desc), mixed, "(blank),#N/A,TRUE,FALSE,b,A,10,9"},
        {field(PivotSort::None), mixed, "10,9,b,A,TRUE,FALSE,#N/A,(blank)"},
        {field(PivotSort::Asc), {{text("Banana")}, {text("apple")}, {text("ab")}, {text("a")}}, "a,ab,apple,Banana"},
        {field(PivotSort::Asc, PivotDateGroup::Months), dates, "Jan,Feb,Mar,Dec"},
        {field(PivotSort::Desc, PivotDateGroup::Months), dates, "Dec,Mar,Feb,Jan"},
        {field(PivotSort::None), {{text("C")}, {text("A")}, {text("c")}, {text("B")}}, "C,A,B"},
        {field(PivotSort::Asc), {{num(-1)}, {num(-0.0)}, {num(0)}, {num(-2.5)}}, "-2.5,-1,0,0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Area({c.field}, c.rows).tree(), c.expect) << c.expect;
}

// A field in manual order shows the items its order lists first, matched ignoring
// case; those the rows no longer hold drop and new ones follow as first met. A sorted
// field ignores the list.
TEST(PivotTree, AListedOrderComesFirstAndNewItemsFollow) {
    const auto texts = [](std::initializer_list<const char*> labels) {
        std::vector<std::vector<Value>> rows;
        for (const char* label : labels) rows.push_back({text(label)});
        return rows;
    };
    // 15 Mar, 1 Jan, 30 Dec and 2 Feb.
    const std::vector<std::vector<Value>> dates = {{num(45000)}, {num(45292)}, {num(44925)}, {num(44959)}};
    const struct {
        PivotField field;
        std::vector<std::string> order;
        std::vector<std::vector<Value>> rows;
        const char* expect;
    } cases[] = {
        {field(PivotSort::None), {"East", "North", "West"}, texts({"East", "West", "North", "East"}), "East,North,West"},
        {field(PivotSort::None), {"East", "North", "West"}, texts({"South", "West", "East"}), "East,West,South"},
        {field(PivotSort::None), {"east", "WEST"}, texts({"C", "West", "B", "East"}), "East,West,C,B"},
        {field(PivotSort::None), {"Feb", "Jan"}, texts({"Jan", "Feb"}), "Feb,Jan"},
        {field(PivotSort::None, PivotDateGroup::Months), {"Mar", "Jan"}, dates, "Mar,Jan,Dec,Feb"},
        {field(PivotSort::Asc), {"West", "East"}, texts({"West", "East"}), "East,West"},
    };
    for (const auto& c : cases) {
        PivotField listed = c.field;
        listed.item_order = c.order;
        EXPECT_EQ(Area({listed}, c.rows).tree(), c.expect) << c.expect;
    }
}

TEST(PivotTree, NestsItemsUnderTheItemsTheyOccurWith) {
    const std::vector<std::vector<Value>> rows = {{text("East"), text("Boston")},
                                                  {text("West"), text("Denver")},
                                                  {text("East"), text("Albany")},
                                                  {text("West"), text("Austin")},
                                                  {text("East"), text("Boston")}};
    const struct {
        PivotSort outer;
        PivotSort inner;
        const char* expect;
    } cases[] = {
        {PivotSort::Asc, PivotSort::Asc, "East(Albany,Boston),West(Austin,Denver)"},
        {PivotSort::Asc, PivotSort::Desc, "East(Boston,Albany),West(Denver,Austin)"},
        {PivotSort::Desc, PivotSort::None, "West(Denver,Austin),East(Boston,Albany)"},
    };
    for (const auto& c : cases) EXPECT_EQ(Area({field(c.outer), field(c.inner)}, rows).tree(), c.expect) << c.expect;
}

TEST(PivotTree, BuildsFromAnyLevelAndSkipsShortPaths) {
    Area area({field(PivotSort::Asc), field(PivotSort::Asc)},
              {{text("East"), text("Boston")}, {text("West"), text("Denver")}});
    area.paths.push_back({0});
    EXPECT_EQ(area.tree(), "East(Boston),West(Denver)");
    EXPECT_EQ(area.show(pivot::build_tree(area.paths, 1, area.fields, area.items), 1), "Boston,Denver");
    EXPECT_TRUE(pivot::build_tree(area.paths, 2, area.fields, area.items).empty());
    EXPECT_TRUE(pivot::build_tree(area.paths, 1, area.fields, std::span(area.items).first(1)).empty());
}

// An index past the item list compares equal to everything, so it keeps its
// place among the others without upsetting their order.
TEST(PivotTree, UnknownItemIndexKeepsItsPlace) {
    Area area({field(PivotSort::Asc)}, {{text("b")}, {text("a")}});
    area.paths = {{1}, {7}, {0}};
    const auto nodes = pivot::build_tree(area.paths, 0, area.fields, area.items);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(area.show(nodes), "a,?7,b");
}

TEST(PivotTree, SiblingTableListsTheChildrenOfEveryPath) {
    const Area area({field(PivotSort::Asc), field(PivotSort::Asc)}, {{text("East"), text("Boston")},
                                                                      {text("West"), text("Denver")},
                                                                      {text("East"), text("Albany")}});
    const std::uint32_t east = 0, west = 1, boston = 0, denver = 1, albany = 2;
    SiblingTable table;
    table[{9}] = {9};
    table[{}] = {9};
    ItemPath path;
    pivot::collect_siblings(pivot::build_tree(area.paths, 0, area.fields, area.items), path, table);
    EXPECT_TRUE(path.empty());
    const SiblingTable expect = {{{}, {east, west}},
                                 {{east}, {albany, boston}},
                                 {{east, albany}, {}},
                                 {{east, boston}, {}},
                                 {{west}, {denver}},
                                 {{west, denver}, {}},
                                 {{9}, {9}}};
    EXPECT_EQ(table, expect);
}

TEST(PivotTree, NoPathsGiveAnEmptyTree) {
    const Area area({field(PivotSort::Asc)}, {});
    const auto nodes = pivot::build_tree(area.paths, 0, area.fields, area.items);
    EXPECT_TRUE(nodes.empty());
    SiblingTable table;
    ItemPath path;
    pivot::collect_siblings(nodes, path, table);
    EXPECT_EQ(table, (SiblingTable{{{}, {}}}));
}

}  // namespace
