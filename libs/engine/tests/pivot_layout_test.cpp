/*
 * Checks how a pivot's item trees become report lines and column specs, how the report grid limits
 * its size, and which colours a style name gives. Area turns sample rows into item paths and a
 * tree; flatten and columns run the engine over that tree and render the result as short strings,
 * so a whole axis can be compared with a list of literals. The same Area must supply the tree, the
 * fields, the items and the formats, because paths hold indices into its items. The grid and style
 * tests stand alone and need no tree.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/layout.h"
#include "orlith_engine/pivot/tree.h"

namespace {

using orlith_core::date::DateSystem;
using orlith_core::value::Value;
using orlith_engine::pivot::CellStyle;
using orlith_engine::pivot::ColKind;
using orlith_engine::pivot::ColSpec;
using orlith_engine::pivot::FieldItems;
using orlith_engine::pivot::FlattenCtx;
using orlith_engine::pivot::Grid;
using orlith_engine::pivot::ItemPath;
using orlith_engine::pivot::LabelCell;
using orlith_engine::pivot::Line;
using orlith_engine::pivot::LineKind;
using orlith_engine::pivot::Node;
using orlith_engine::pivot::RowKind;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotLayout;
using orlith_model::features::PivotTable;
using orlith_model::style::Color;
namespace pivot = orlith_engine::pivot;

Value text(const char* s) { return Value::from(s); }

// The fields of one area over rows of values, one value per field, with their
// tree; every field sorts ascending.
struct Area {
    // These four run in parallel: entry k of fields, items and formats belongs to level k of the
    // tree.
    std::vector<PivotField> fields;
    std::vector<FieldItems> items;
    std::vector<std::string> formats;
    std::vector<Node> tree;

    // The members are initialised in the order they are declared, so fields is filled before its
    // size is used; area_fields has been moved from by then. Each row needs at least as many
    // values as there are fields.
    Area(std::vector<PivotField> area_fields, const std::vector<std::vector<Value>>& rows)
        : fields(std::move(area_fields)), items(fields.size()), formats(fields.size(), "0") {
        std::vector<ItemPath> paths;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            ItemPath path;
            // Interning gives the value's index within its field's items, so equal values share an
            // index and a path is one index per field.
            for (std::size_t k = 0; k < fields.size(); ++k)
                path.push_back(items[k].intern(DateSystem::D1900, rows[r][k], PivotDateGroup::None, formats[k], r));
            paths.push_back(path);
        }
        // Built only once each row has its path, starting at level 0, the outermost field.
        tree = pivot::build_tree(paths, 0, fields, items);
    }
};

PivotField field(const char* name, std::vector<std::string> collapsed = {}) {
    PivotField f;
    f.source_col = name;
    f.collapsed_items = std::move(collapsed);
    return f;
}

// "G$#1 East@0:0,Boston@1:0": kind (Plain, Group, Subtotal, grand Total), "*"
// for a leaf, "$" for a line with values, "#k" for its value field, then each
// label at column:indent, with "[code]" when it has a number format.
std::string show(const Line& line) {
    // The letter is picked by the enum's numeric value, so "PGST" must keep the order of LineKind.
    std::string out(1, "PGST"[static_cast<int>(line.kind)]);
    if (line.leaf) out += '*';
    if (line.has_values) out += '$';
    // Tests whether a value field is set, not its number, so the first one still prints as "#0".
    if (line.value) out += "#" + std::to_string(*line.value);
    out += ' ';
    for (std::size_t k = 0; k < line.labels.size(); ++k) {
        const LabelCell& cell = line.labels[k];
        if (k > 0) out += ',';
        out += cell.value.display() + "@" + std::to_string(cell.column) + ":" + std::to_string(cell.indent);
        if (!cell.format.empty()) out += "[" + cell.format.str() + "]";
    }
    return out;
}

// Neither regions nor cities are in order here, while the expected lines start with East and
// Boston, so the tests also show that the tree is sorted.
const std::vector<std::vector<Value>> REGIONS = {
    {text("West"), text("LA")}, {text("East"), text("NYC")}, {text("East"), text("Boston")}};

// Compact, subtotals at the bottom, no Values level, nothing collapsed, unless set.
struct Shape {
    // The functions below each return a changed copy, so they chain from Shape() and leave the
    // original alone.
    PivotLayout layout = PivotLayout::Compact;
    bool subtotals = true;
    bool top = false;
    // Where the Values level stands among the two row fields: 0 is before Region, 1 between them,
    // 2 after City. Unset means there is no such level.
    std::optional<std::size_t> values_at;
    std::vector<std::string> collapsed;

    Shape in(PivotLayout l) const {
        Shape s = *this;
        s.layout = l;
        return s;
    }
    Shape no_subtotals() const {
        Shape s = *this;
        s.subtotals = false;
        return s;
    }
    Shape subtotals_top() const {
        Shape s = *this;
        s.top = true;
        return s;
    }
    Shape values(std::size_t at) const {
        Shape s = *this;
        s.values_at = at;
        return s;
    }
    Shape collapse(std::string label) const {
        Shape s = *this;
        s.collapsed.push_back(std::move(label));
        return s;
    }
};

std::vector<std::string> flatten(const Shape& shape) {
    // The collapsed labels apply to Region only; City has none.
    const Area area({field("Region", shape.collapsed), field("City")}, REGIONS);
    PivotTable table;
    table.layout = shape.layout;
    table.subtotals = shape.subtotals;
    table.subtotals_top = shape.top;
    // The captions are always passed but show up only in shapes with a Values level; without one
    // the lines carry no value number.
    const std::vector<std::string> values = {"Sum of Sales", "Count of Units"};
    const FlattenCtx ctx{shape.values_at, area.fields, area.items, area.formats, values, table};
    std::vector<Line> lines;
    ItemPath path;
    // Tabular has its own entry point because a line there can carry the labels of several levels,
    // which the extra argument starts off empty.
    if (shape.layout == PivotLayout::Tabular) {
        ctx.flatten_tabular(area.tree, 0, false, std::nullopt, path, {}, lines);
    } else {
        ctx.flatten(area.tree, 0, false, std::nullopt, path, lines);
    }
    // The walk pushes and pops items on this one path, so an item left over would mean that a
    // level did not undo its own step.
    EXPECT_TRUE(path.empty());
    std::vector<std::string> out;
    for (const Line& line : lines) out.push_back(show(line));
    return out;
}

using Lines = std::vector<std::string>;

TEST(PivotLayout, RowAxisInEachLayout) {
    // Compact keeps City in column 0 and indents it by 1, while outline and tabular give it column
    // 1 with no indent. Tabular writes East on Boston's line and nowhere else in the group, and
    // puts subtotals below even when asked for the top. A group carries values itself only when
    // subtotals are on top or it is collapsed; a collapsed one is a leaf without a subtotal line,
    // and its label matches in another letter case.
    const struct {
        const char* name;
        Shape shape;
        Lines expect;
    } cases[] = {
        {"compact, subtotals at the bottom",
         Shape(),
         {"G East@0:0", "P*$ Boston@0:1", "P*$ NYC@0:1", "S$ East Total@0:0", "G West@0:0", "P*$ LA@0:1",
          "S$ West Total@0:0"}},
        {"compact, subtotals at the top",
         Shape().subtotals_top(),
         {"G$ East@0:0", "P*$ Boston@0:1", "P*$ NYC@0:1", "G$ West@0:0", "P*$ LA@0:1"}},
        {"no subtotals",
         Shape().no_subtotals(),
         {"G East@0:0", "P*$ Boston@0:1", "P*$ NYC@0:1", "G West@0:0", "P*$ LA@0:1"}},
        {"outline",
         Shape().in(PivotLayout::Outline).subtotals_top(),
         {"G$ East@0:0", "P*$ Boston@1:0", "P*$ NYC@1:0", "G$ West@0:0", "P*$ LA@1:0"}},
        {"tabular",
         Shape().in(PivotLayout::Tabular).subtotals_top(),
         {"P*$ East@0:0,Boston@1:0", "P*$ NYC@1:0", "S$ East Total@0:0", "P*$ West@0:0,LA@1:0", "S$ West Total@0:0"}},
        {"East collapsed, in another letter case",
         Shape().collapse("east"),
         {"G*$ East@0:0", "G West@0:0", "P*$ LA@0:1", "S$ West Total@0:0"}},
        {"collapsed in tabular",
         Shape().in(PivotLayout::Tabular).collapse("EAST"),
         {"P*$ East@0:0", "P*$ West@0:0,LA@1:0", "S$ West Total@0:0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(flatten(c.shape), c.expect) << c.name;
}

TEST(PivotLayout, ValuesPseudoFieldAmongTheRowFields) {
    // With Values last, cities turn into groups and the captions become the leaves, and each
    // subtotal splits into one line per value, named "East Sum of Sales" in place of "East Total".
    // With Values first, the whole tree is walked once per value and the caption lines hold no
    // values. A collapsed West in outline still puts its captions in column 2, leaving City's
    // column 1 empty, so they line up with those under East.
    const struct {
        const char* name;
        Shape shape;
        Lines expect;
    } cases[] = {
        {"after the rows",
         Shape().values(2),
         {"G East@0:0", "G Boston@0:1", "P*$#0 Sum of Sales@0:2", "P*$#1 Count of Units@0:2", "G NYC@0:1",
          "P*$#0 Sum of Sales@0:2", "P*$#1 Count of Units@0:2", "S$#0 East Sum of Sales@0:0",
          "S$#1 East Count of Units@0:0", "G West@0:0", "G LA@0:1", "P*$#0 Sum of Sales@0:2",
          "P*$#1 Count of Units@0:2", "S$#0 West Sum of Sales@0:0", "S$#1 West Count of Units@0:0"}},
        {"before the rows: the tree repeats under each value",
         Shape().subtotals_top().values(0),
         {"G#0 Sum of Sales@0:0", "G$#0 East@0:1", "P*$#0 Boston@0:2", "P*$#0 NYC@0:2", "G$#0 West@0:1", "P*$#0 LA@0:2",
          "G#1 Count of Units@0:0", "G$#1 East@0:1", "P*$#1 Boston@0:2", "P*$#1 NYC@0:2", "G$#1 West@0:1",
          "P*$#1 LA@0:2"}},
        {"between the rows, outline",
         Shape().in(PivotLayout::Outline).no_subtotals().values(1),
         {"G East@0:0", "G#0 Sum of Sales@1:0", "P*$#0 Boston@2:0", "P*$#0 NYC@2:0", "G#1 Count of Units@1:0",
          "P*$#1 Boston@2:0", "P*$#1 NYC@2:0", "G West@0:0", "G#0 Sum of Sales@1:0", "P*$#0 LA@2:0",
          "G#1 Count of Units@1:0", "P*$#1 LA@2:0"}},
        {"after a collapsed item, outline: the values take their own column",
         Shape().in(PivotLayout::Outline).no_subtotals().values(2).collapse("West"),
         {"G East@0:0", "G Boston@1:0", "P*$#0 Sum of Sales@2:0", "P*$#1 Count of Units@2:0", "G NYC@1:0",
          "P*$#0 Sum of Sales@2:0", "P*$#1 Count of Units@2:0", "G West@0:0", "P*$#0 Sum of Sales@2:0",
          "P*$#1 Count of Units@2:0"}},
        {"after the rows, tabular",
         Shape().in(PivotLayout::Tabular).values(2),
         {"P*$#0 East@0:0,Boston@1:0,Sum of Sales@2:0", "P*$#1 Count of Units@2:0", "P*$#0 NYC@1:0,Sum of Sales@2:0",
          "P*$#1 Count of Units@2:0", "S$#0 East Sum of Sales@0:0", "S$#1 East Count of Units@0:0",
          "P*$#0 West@0:0,LA@1:0,Sum of Sales@2:0", "P*$#1 Count of Units@2:0", "S$#0 West Sum of Sales@0:0",
          "S$#1 West Count of Units@0:0"}},
        {"before the rows, tabular",
         Shape().in(PivotLayout::Tabular).no_subtotals().values(0),
         {"P*$#0 Sum of Sales@0:0,East@1:0,Boston@2:0", "P*$#0 NYC@2:0", "P*$#0 West@1:0,LA@2:0",
          "P*$#1 Count of Units@0:0,East@1:0,Boston@2:0", "P*$#1 NYC@2:0", "P*$#1 West@1:0,LA@2:0"}},
    };
    for (const auto& c : cases) EXPECT_EQ(flatten(c.shape), c.expect) << c.name;
}

// A report too long for any grid is refused; its lines stop soon after the bound
// rather than all being made first.
TEST(PivotLayout, FlatteningStopsSoonAfterTheLineBound) {
    const Area area({field("Region"), field("City")}, REGIONS);
    PivotTable table;
    // With the subtotals on top, the compact report would have no total lines and be only 5 lines
    // long.
    table.subtotals_top = false;
    for (const PivotLayout layout : {PivotLayout::Compact, PivotLayout::Tabular}) {
        table.layout = layout;
        // The last argument is the line bound, here 1.
        const FlattenCtx ctx{std::nullopt, area.fields, area.items, area.formats, {}, table, 1};
        std::vector<Line> lines;
        ItemPath path;
        if (layout == PivotLayout::Tabular) {
            ctx.flatten_tabular(area.tree, 0, false, std::nullopt, path, {}, lines);
        } else {
            ctx.flatten(area.tree, 0, false, std::nullopt, path, lines);
        }
        // The lines must go past the bound: stopping at exactly 1 would look the same as a report
        // that fits.
        EXPECT_GT(lines.size(), 1u);
        // Tabular makes only 5 lines in full, as the two group lines merge with their first
        // cities, so fewer than 5 proves an early stop there too.
        EXPECT_LT(lines.size(), 5u);  // of the 7 lines
        // Stopping early must still unwind the path, just as a complete walk does.
        EXPECT_TRUE(path.empty());
    }
}

TEST(PivotLayout, NumberItemsCarryTheirFieldsFormat) {
    // Numbers sort ahead of text, so 2024 is the first line and n/a the second.
    const Area area({field("Year")}, {{Value::number(2024)}, {text("n/a")}});
    PivotTable table;
    const FlattenCtx ctx{std::nullopt, area.fields, area.items, area.formats, {}, table};
    std::vector<Line> lines;
    ItemPath path;
    ctx.flatten(area.tree, 0, false, std::nullopt, path, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(show(lines[0]), "P*$ 2024@0:0[0]");
    // The cell keeps the number itself and leaves its look to the format "0"; text gets no format,
    // so the second line shows no brackets.
    EXPECT_TRUE(lines[0].labels[0].value.is_number());
    EXPECT_EQ(show(lines[1]), "P*$ n/a@0:0");
    // The area has one field with two items, so both calls ask for something that is not there and
    // must get an empty label.
    EXPECT_EQ(ctx.label_cell(0, 9).label, "");
    EXPECT_TRUE(ctx.label_cell(3, 0).value.is_empty());
}

// Lists the column specs as labels joined by "/", with " T" behind a subtotal. A subtotal's path
// stops at its group, so 2023's reads "2023 T".
std::vector<std::string> columns(bool subtotals, std::vector<std::string> collapsed = {}) {
    const std::vector<std::vector<Value>> rows = {{Value::number(2024), text("Qtr1")},
                                                  {Value::number(2023), text("Qtr2")},
                                                  {Value::number(2023), text("Qtr1")},
                                                  {Value::number(2024), text("Qtr3")}};
    const Area area({field("Year", std::move(collapsed)), field("Quarter")}, rows);
    std::vector<ColSpec> specs;
    ItemPath path;
    pivot::flatten_cols(area.tree, 0, area.fields, area.items, subtotals, path, specs);
    std::vector<std::string> out;
    for (const ColSpec& spec : specs) {
        std::string s;
        for (std::size_t b = 0; b < spec.path.size(); ++b)
            s += (b ? "/" : "") + area.items[b].items[spec.path[b]].label;
        if (spec.kind == ColKind::Subtotal) s += " T";
        out.push_back(s);
    }
    return out;
}

// Only pairs found in the rows get a column: 2023 has no Qtr3 and 2024 no Qtr2. A collapsed 2023
// becomes a single column with no subtotal beside it, since the two would show the same figures.
TEST(PivotLayout, ColumnAxisPutsSubtotalsAfterTheirGroup) {
    EXPECT_EQ(columns(true), (Lines{"2023/Qtr1", "2023/Qtr2", "2023 T", "2024/Qtr1", "2024/Qtr3", "2024 T"}));
    EXPECT_EQ(columns(false), (Lines{"2023/Qtr1", "2023/Qtr2", "2024/Qtr1", "2024/Qtr3"}));
    EXPECT_EQ(columns(true, {"2023"}), (Lines{"2023", "2024/Qtr1", "2024/Qtr3", "2024 T"}));
}

TEST(PivotLayout, GridRowsStayWithinTheCellBound) {
    Grid grid(3);
    // Three columns by 666,666 rows make 1,999,998 cells, and one more row would make 2,000,001,
    // so the default bound lies between the two. Each push returns the new row's index. ASSERT
    // ends the test at the first mismatch and does not report thousands.
    for (std::uint32_t r = 0; r < 666'666; ++r) ASSERT_EQ(*grid.push_row(RowKind::PlainRow), r);
    const auto refused = grid.push_row(RowKind::PlainRow);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "The PivotTable report is too large.");
    // The refused push must not have added a row.
    EXPECT_EQ(grid.row_count(), 666'666u);

    // A grid of no columns still counts a cell a row.
    Grid narrow(0, 2);
    // The bound is 2 cells, so two rows fit and the third is refused; counted as 0 cells each,
    // they would never reach it.
    EXPECT_TRUE(narrow.push_row(RowKind::HintRow));
    EXPECT_TRUE(narrow.push_row(RowKind::HintRow));
    EXPECT_FALSE(narrow.push_row(RowKind::HintRow));
}

TEST(PivotLayout, GridSetFillsOneCellAndDropsOthers) {
    Grid grid(2);
    ASSERT_TRUE(grid.push_row(RowKind::HeaderRow));
    grid.set(0, 1, Value::number(5), CellStyle::Value, 3, "0.00%");
    // Column 2 and row 1 both lie just outside this grid of one row and two columns. Such writes
    // are dropped without a failure and must not spill into a neighbouring cell.
    grid.set(0, 2, Value::number(6), CellStyle::Value);
    grid.set(1, 0, Value::number(7), CellStyle::Value);
    const auto row = grid.row(0);
    EXPECT_TRUE(row[0].value.is_empty());
    // A cell never written stays Untouched, which tells it apart from one that was set to an empty
    // value.
    EXPECT_EQ(row[0].style, CellStyle::Untouched);
    EXPECT_EQ(row[1].value, Value::number(5));
    EXPECT_EQ(row[1].style, CellStyle::Value);
    EXPECT_EQ(row[1].indent, 3);
    EXPECT_EQ(row[1].format.view(), "0.00%");
    EXPECT_EQ(grid.kinds(), std::vector<RowKind>{RowKind::HeaderRow});
}

TEST(PivotLayout, LookOfAStyleName) {
    const Color automatic = Color::Auto();
    // Takes plain ints and narrows them here, so that the table below needs no casts.
    const auto theme = [](int index, int tint) {
        return Color::Theme(static_cast<std::uint8_t>(index), static_cast<std::int16_t>(tint));
    };
    // The family sets the pattern and the number the theme colour. The expected colours fit (n -
    // 1) mod 7, where 0 gives theme 1 and k gives k + 3: Light16 has 15 mod 7 = 1, so theme 4, and
    // Dark+7 has 6, so theme 9. Light0 gives theme 1. A number that is missing, negative or too
    // large (4294967296 is 2 to the 32nd) falls back to theme 4. Unknown names act as Light, and
    // so does "pivotstylelight8": case matters and its 8 is not read.
    const struct {
        const char* style;
        Color fill, font, border, page;
    } cases[] = {
        {"PivotStyleLight16", theme(4, 800), automatic, theme(4, 400), theme(4, 800)},
        {"PivotStyleMedium9", theme(4, 0), theme(0, 0), theme(4, 0), theme(4, 800)},
        {"PivotStyleDark1", theme(1, 0), theme(0, 0), theme(1, 0), theme(1, 600)},
        {"PivotStyleLight8", theme(1, 800), automatic, theme(1, 400), theme(1, 800)},
        {"PivotStyleLight0", theme(1, 800), automatic, theme(1, 400), theme(1, 800)},
        {"PivotStyleDark+7", theme(1, 0), theme(0, 0), theme(9, 0), theme(9, 600)},
        {"Medium3", theme(5, 0), theme(0, 0), theme(5, 0), theme(5, 800)},
        {"Fancy", theme(4, 800), automatic, theme(4, 400), theme(4, 800)},
        {"PivotStyleDark", theme(1, 0), theme(0, 0), theme(4, 0), theme(4, 600)},
        {"PivotStyleMedium-3", theme(4, 0), theme(0, 0), theme(4, 0), theme(4, 800)},
        {"PivotStyleLight4294967296", theme(4, 800), automatic, theme(4, 400), theme(4, 800)},
        {"pivotstylelight8", theme(4, 800), automatic, theme(4, 400), theme(4, 800)},
    };
    for (const auto& c : cases) {
        const pivot::Look look = pivot::look(c.style);
        EXPECT_EQ(look.header_fill, c.fill) << c.style;
        EXPECT_EQ(look.header_font, c.font) << c.style;
        EXPECT_EQ(look.border, c.border) << c.style;
        EXPECT_EQ(look.page_fill, c.page) << c.style;
    }
}

}  // namespace
