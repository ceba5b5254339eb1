/*
 * Checks how a PivotTable's source text becomes a range, how that range becomes named columns and
 * rows, how cell values become distinct items, and how references are written back as text. The
 * tests call the engine functions directly on small workbooks, without a session or commands. The
 * parts follow the path of the data: `resolve_inner` finds the range, `read_source` reads it into
 * a `Source`, and `make_item`, `intern` and `distinct_labels` turn its values into labelled items.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orlith_engine/pivot/items.h"
#include "orlith_engine/pivot/refs.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_core::date::DateSystem;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_engine::pivot::FieldItems;
using orlith_engine::pivot::Source;
using orlith_engine::pivot::SourceRange;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;
namespace pivot = orlith_engine::pivot;

const std::string INVALID = "The reference isn't valid.";
// Expected for a blank header cell, and so also for a range over an empty sheet.
const std::string BAD_HEADER =
    "The PivotTable field name is not valid. To create a PivotTable, you must use data that is organized as a list "
    "with labeled columns.";

Value num(double x) { return Value::number(x); }
Value text(const char* s) { return Value::from(s); }

// Rows of values written from the top-left cell `at` on; Empty leaves the cell out.
void put(Sheet& sheet, std::string_view at, const std::vector<std::vector<Value>>& rows) {
    const CellRef origin = cell(at);
    for (std::uint32_t r = 0; r < rows.size(); ++r)
        for (std::uint32_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].is_empty()) sheet.set_value(origin.row + r, origin.col + c, rows[r][c]);
}

// The new sheet goes last. A new workbook already has sheet 0, so the first one added gets index
// 1, which the expected ranges below rely on.
Sheet& add_sheet(Workbook& wb, std::string name) {
    wb.sheets.emplace_back(Sheet::make(std::move(name)));
    return *wb.sheet_mut(wb.sheets.size() - 1);
}

// Reads a source made of a header row only, so three headers give "A1:C1". A failure comes back as
// a list holding just the message, which lets names and errors share one expected column. At least
// one header is needed, because the last column is found from the size minus one.
std::vector<std::string> names_of(const std::vector<const char*>& headers) {
    Workbook wb = Workbook::make();
    std::vector<Value> row;
    for (const char* h : headers) row.push_back(text(h));
    put(*wb.sheet_mut(0), "A1", {row});
    const std::string last = orlith_core::addr::col_to_letters(std::uint32_t(headers.size() - 1));
    const auto source = pivot::read_source(wb, "A1:" + last + "1", 0);
    return source ? source->names : std::vector<std::string>{source.error()};
}

// Blanks are trimmed before names are compared. A repeated name gets the first number from 2 up
// that is still free, ignoring ASCII case: after "Region" and "region2", the third becomes
// "Region3". Names made this way count as taken too, so a real "Sales2" after a numbered one
// becomes "Sales22". Letters outside ASCII keep their case in the comparison, so "Stück" and
// "STÜCK" don't clash.
TEST(PivotSource, HeadersBecomeUniqueTrimmedNames) {
    const struct {
        std::vector<const char*> headers;
        std::vector<std::string> names;
    } cases[] = {
        {{"Region", " region ", "Region "}, {"Region", "region2", "Region3"}},
        {{"Sales", "sales", "Sales"}, {"Sales", "sales2", "Sales3"}},
        {{"Sales", "Sales", "Sales2"}, {"Sales", "Sales2", "Sales22"}},
        {{"Qty", "Stück", "STÜCK"}, {"Qty", "Stück", "STÜCK"}},
        {{"Region", "  "}, {BAD_HEADER}},
    };
    for (const auto& c : cases) EXPECT_EQ(names_of(c.headers), c.names) << c.headers.front();
}

// The header name follows what the cell displays: its result, 3, in normal view and the formula
// text once the sheet shows formulas. Switching the view therefore renames the field.
TEST(PivotSource, HeaderOfAFormulaIsItsTextWhenTheSheetShowsFormulas) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_cell(0, 0, Cell{num(3), FormulaRef(Formula::make("=1+2")), 0});
    sheet.set_value(1, 0, num(1));
    EXPECT_EQ(pivot::read_source(wb, "A1:A2", 0)->names, std::vector<std::string>{"3"});
    sheet.show_formulas = true;
    EXPECT_EQ(pivot::read_source(wb, "A1:A2", 0)->names, std::vector<std::string>{"=1+2"});
}

// A header without data is a valid source, not an error. A column with no values is neither
// numeric nor a date column, and its format falls back to General.
TEST(PivotSource, OnlyAHeaderRowGivesNoRowsAndPlainColumns) {
    Workbook wb = Workbook::make();
    put(*wb.sheet_mut(0), "A1", {{text("Region"), text("Sales")}});
    const auto source = pivot::read_source(wb, "A1:B1", 0);
    ASSERT_TRUE(source) << source.error();
    EXPECT_EQ(source->row_count(), 0u);
    EXPECT_EQ(source->formats, (std::vector<std::string>{"General", "General"}));
    EXPECT_EQ(source->numeric, (std::vector<bool>{false, false}));
    EXPECT_EQ(source->dates, (std::vector<bool>{false, false}));
}

// Row 3 is blank throughout and goes; row 4 keeps its blank cell. Column C holds
// an array value, which stands for its first element; column D nothing at all.
TEST(PivotSource, ReadsRowsDroppingBlankOnesAndSettingNumericFlags) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    put(sheet, "A1", {{text("Region"), text("Sales"), text("Array"), text("Empty")},
                      {text("East"), num(10), {}, {}},
                      {},
                      {{}, num(5), {}, {}},
                      {text("West"), text("n/a"), {}, {}}});
    // Placed in C2 after the other cells are written. Only its 7 is read; the "x" beside it
    // doesn't make the column text.
    sheet.set_value(1, 2, Value::from(*Array::make(1, 2, {num(7), text("x")})));
    const auto source = pivot::read_source(wb, "A1:D5", 0);
    ASSERT_TRUE(source) << source.error();
    ASSERT_EQ(source->row_count(), 3u);
    // Rows lie one after another in a single list, four values to a record, so three records make
    // twelve values.
    EXPECT_EQ(source->rows, (std::vector<Value>{text("East"), num(10), num(7), {}, {}, num(5), {}, {}, text("West"),
                                                text("n/a"), {}, {}}));
    // One text value, "n/a", is enough to make Sales not numeric. Blanks don't count against a
    // column, so Array is numeric with its single 7, but a column of blanks alone isn't.
    EXPECT_EQ(source->numeric, (std::vector<bool>{false, false, true, false}));
    // The range stays as it was asked for, although the blank row has been dropped from the
    // records.
    EXPECT_EQ(source->range, range("A1:D5"));
    // Lookup ignores case but needs the whole name.
    EXPECT_EQ(source->col("SALES"), std::optional<std::size_t>(1));
    EXPECT_EQ(source->col("Sale"), std::nullopt);
}

// Row 2 carries the formats under test and row 3 the default style, so a format taken from any
// later cell would show up as General.
TEST(PivotSource, ColumnFormatsComeFromTheFirstDataCell) {
    Workbook wb = Workbook::make();
    // Derives a style from the default one with just the number format changed, and returns its id
    // for use in a cell.
    const auto format = [&](const char* code) {
        return wb.styles.derive(0, [code](Style& s) { s.num_fmt = NumFmt(orlith_core::SharedStr(code)); });
    };
    Sheet& sheet = *wb.sheet_mut(0);
    put(sheet, "A1", {{text("Amount"), text("Day"), text("Time"), text("Note")}});
    const char* codes[] = {"0.00", "yyyy-mm-dd", "0;h:mm", "yyyy-mm-dd"};
    for (std::uint32_t c = 0; c < 4; ++c) {
        sheet.set_cell(1, c, Cell{c == 3 ? text("soon") : num(45000.5), {}, format(codes[c])});
        sheet.set_cell(2, c, Cell{num(1), {}, 0});
    }
    const auto source = pivot::read_source(wb, "A1:D3", 0);
    ASSERT_TRUE(source) << source.error();
    EXPECT_EQ(source->formats, (std::vector<std::string>{"0.00", "yyyy-mm-dd", "0;h:mm", "yyyy-mm-dd"}));
    EXPECT_EQ(source->numeric, (std::vector<bool>{true, true, true, false}));
    // A date format alone isn't enough: Note has one but holds text, so it isn't a date column.
    // "0;h:mm" does count, although its time code stands only in the second section.
    EXPECT_EQ(source->dates, (std::vector<bool>{false, true, true, false}));
}

// Sales (sheet 1) holds data in B2:E50; sheet 2 is It's. SalesTable has a
// totals row, NoHeader no header row; four names chain to a range, and Fifth
// leads to the first of them.
Workbook resolving_book() {
    Workbook wb = Workbook::make();
    Sheet& sales = add_sheet(wb, "Sales");
    put(sales, "B2", {{text("a"), text("b"), text("c"), text("d")}});
    // Row 49 and column 4 count from zero, so this is E50. It stretches the used area to B2:E50,
    // to which whole-column and whole-row references are cut.
    sales.set_value(49, 4, num(1));
    add_sheet(wb, "It's");
    Table with_totals;
    with_totals.name = "SalesTable";
    with_totals.range = range("B2:E10");
    with_totals.header_row = true;
    with_totals.totals_row = true;
    // Copied from the first table, so it covers the same cells and differs only in its name and
    // its missing header row.
    Table no_header = with_totals;
    no_header.name = "NoHeader";
    no_header.header_row = false;
    wb.sheet_mut(2)->tables = {with_totals, no_header};
    const auto name = [](const char* n, const char* formula) {
        return DefinedName{.name = n, .scope = std::nullopt, .formula = formula, .comment = {}, .hidden = false};
    };
    // The leading "=" in one formula and the leading blank in another must not break the chain.
    // From First it takes four names to reach the range, which is allowed; starting from Fifth
    // makes it five, which is refused.
    wb.names = {name("Fifth", "First"), name("First", "=Second"), name("Second", "Third"), name("Third", " Fourth"),
                name("Fourth", "Sales!A1:C9"), name("Bad", "1+1")};
    return wb;
}

// A reference without a sheet name is looked up on the sheet whose index is passed in. Sheet and
// table names match in any case, and one or more leading "=" signs, outer blanks, dollar signs and
// swapped corners are accepted.
TEST(PivotSource, ResolvesRangesTablesAndNames) {
    const Workbook wb = resolving_book();
    // Whole columns and rows are cut to the used area: on Sales, A:C becomes B2:C50 and 3:4
    // becomes B3:E4, while H:H has nothing in common with it and is invalid. A range with both
    // corners given is not cut, so A1:C9 stays whole although the data starts at B2. SalesTable
    // covers B2:E10 but resolves to B2:E9, because its totals row is not data.
    const struct {
        const char* text;
        std::size_t sheet;
        std::optional<SourceRange> expect;
        std::string message;
    } cases[] = {
        {"A:C", 1, SourceRange{1, range("B2:C50")}, ""},
        {"H:H", 1, std::nullopt, INVALID},
        {"3:4", 1, SourceRange{1, range("B3:E4")}, ""},
        {"A:C", 0, std::nullopt, INVALID},
        {"=Sales!A1:C9", 0, SourceRange{1, range("A1:C9")}, ""},
        {" Sales!A1:C9 ", 0, SourceRange{1, range("A1:C9")}, ""},
        {"'Sales'!A1:C9", 0, SourceRange{1, range("A1:C9")}, ""},
        {"==sales!$C$9:A1", 0, SourceRange{1, range("A1:C9")}, ""},
        {"'It''s'!A1:B2", 0, SourceRange{2, range("A1:B2")}, ""},
        {"A1:B2", 2, SourceRange{2, range("A1:B2")}, ""},
        {"A1:B2", 3, std::nullopt, INVALID},
        {"Nowhere!A1:B2", 0, std::nullopt, INVALID},
        {"Sales!Total", 0, std::nullopt, INVALID},
        {"  =  ", 0, std::nullopt, INVALID},
        {"salestable", 0, SourceRange{2, range("B2:E9")}, ""},
        {"NoHeader", 0, std::nullopt, "The table needs a header row to be used as a PivotTable source."},
        {"first", 0, SourceRange{1, range("A1:C9")}, ""},
        {"Fifth", 0, std::nullopt, INVALID},
        {"Bad", 0, std::nullopt, INVALID},
        {"Unknown", 0, std::nullopt, INVALID},
    };
    for (const auto& c : cases) {
        const auto got = pivot::resolve_inner(wb, c.text, c.sheet, 0);
        if (c.expect) {
            EXPECT_TRUE(got && *got == *c.expect) << c.text << ": " << (got ? got->range.a1() : got.error());
        } else {
            EXPECT_TRUE(!got && got.error() == c.message) << c.text;
        }
    }
}

// A totals row never takes the header with it; a range no sheet can hold,
// as a hand-edited document may give, is refused.
TEST(PivotSource, TableRangesStayWithinTheSheet) {
    // T is a single row marked as both header and totals. Taking the totals row off would leave
    // nothing, so the row is kept as the header.
    Workbook wb = Workbook::make();
    Table table;
    table.name = "T";
    table.range = range("A1:B1");
    table.header_row = true;
    table.totals_row = true;
    Table broken = table;
    broken.name = "Broken";
    broken.range.end.col = 4'000'000'000u;
    Table reversed = table;
    reversed.name = "Reversed";
    // Swapped corners are put in order when they are typed as a reference, but in a stored table
    // range they are refused.
    reversed.range = RangeRef{cell("B5"), cell("A1")};
    wb.sheet_mut(0)->tables = {table, broken, reversed};
    EXPECT_EQ(pivot::resolve_inner(wb, "T", 0, 0)->range, range("A1:B1"));
    EXPECT_EQ(pivot::read_source(wb, "Broken", 0).error(), INVALID);
    EXPECT_EQ(pivot::read_source(wb, "Reversed", 0).error(), INVALID);
}

// The limit counts the header row as well: 10 columns by 1,000,000 rows is exactly 10,000,000 and
// passes, one row more is too large, and 16,383 columns by 611 rows make 10,010,013. The sheet is
// empty, so a range that passes the size check fails on its blank headers instead; which message
// comes back shows that size is checked first.
TEST(PivotSource, RefusesMoreThanTenMillionCellsBeforeReading) {
    const Workbook wb = Workbook::make();
    EXPECT_EQ(pivot::read_source(wb, "A1:J1000000", 0).error(), BAD_HEADER);
    EXPECT_EQ(pivot::read_source(wb, "A1:J1000001", 0).error(), "The source range is too large for a PivotTable.");
    EXPECT_EQ(pivot::read_source(wb, "A1:XFC611", 0).error(), "The source range is too large for a PivotTable.");
}

// Interns the values in order, with their position as the row, and lists the labels in the order
// in which items were first seen. Values that fall into the same item give one label.
std::vector<std::string> labels_of(const std::vector<Value>& values, PivotDateGroup group, const char* code,
                                   DateSystem system = DateSystem::D1900) {
    FieldItems field;
    for (std::size_t i = 0; i < values.size(); ++i) field.intern(system, values[i], group, code, i);
    std::vector<std::string> labels;
    for (const auto& item : field.items) labels.push_back(item.label);
    return labels;
}

// Serials: 45000 is 15 Mar 2023, 45353 2 Mar 2024, 45296 5 Jan 2024,
// 45524 20 Aug 2024 and 45444 1 Jun 2024.
TEST(PivotItems, ValuesBecomeDistinctItems) {
    using G = PivotDateGroup;
    // Items are told apart by value and kind, not by label: 1.0000001 and 1.0000002 both read
    // "1.00" yet stay two items, as do the text "TRUE" and the boolean. Texts that differ only in
    // case share one item under the first spelling. Months and days join dates of different years,
    // and the time of day is dropped. A number that is no valid date keeps its plain label; the
    // last valid serial is 2958465 in the 1900 system and 1462 lower, 2957003, in the 1904 system.
    const struct {
        std::vector<Value> values;
        G group;
        const char* code;
        DateSystem system;
        std::vector<std::string> labels;
    } cases[] = {
        {{num(1), num(1.0)}, G::None, "General", DateSystem::D1900, {"1"}},
        {{num(1.0000001), num(1.0000002)}, G::None, "0.00", DateSystem::D1900, {"1.00", "1.00"}},
        {{num(0.0), num(-0.0)}, G::None, "General", DateSystem::D1900, {"0", "0"}},
        {{text("Apple"), text("APPLE"), text("apple")}, G::None, "General", DateSystem::D1900, {"Apple"}},
        {{text("TRUE"), Value::boolean(true)}, G::None, "General", DateSystem::D1900, {"TRUE", "TRUE"}},
        {{Value(), text(""), Value::error(CellError::NA), text("#N/A")}, G::None, "General", DateSystem::D1900,
         {"(blank)", "", "#N/A", "#N/A"}},
        {{num(45000), num(45353)}, G::Months, "General", DateSystem::D1900, {"Mar"}},
        {{num(45296), num(45296 - 365), num(45297.75)}, G::Days, "General", DateSystem::D1900, {"5-Jan", "6-Jan"}},
        {{num(45524)}, G::Quarters, "General", DateSystem::D1900, {"Qtr3"}},
        {{num(45444), num(45292)}, G::Years, "General", DateSystem::D1900, {"2024"}},
        {{num(-1), num(2958466), num(2958465)}, G::Years, "General", DateSystem::D1900, {"-1", "2958466", "9999"}},
        {{num(2957004), num(2957003)}, G::Years, "General", DateSystem::D1904, {"2957004", "9999"}},
        {{Value::from(*Array::make(1, 2, {text("Pear"), num(1)})), text("pear")}, G::None, "General",
         DateSystem::D1900, {"Pear"}},
    };
    // Only the first expected label is printed on a failure, so each case needs at least one.
    for (const auto& c : cases)
        EXPECT_EQ(labels_of(c.values, c.group, c.code, c.system), c.labels) << c.labels.front();
}

TEST(PivotItems, ItemsCarryTheirKeyValueAndSortNumber) {
    using G = PivotDateGroup;
    // The key's first letter keeps the kinds apart, so a text can't fall together with a number or
    // an error that reads the same. A day group is numbered month times 100 plus day, so 5 January
    // is 105 and days sort by the calendar rather than by their text. Ranks order the kinds:
    // numbers and date groups 0, text 1, booleans 2, errors 3, blanks 4. Grouping leaves booleans
    // alone, and an array whose first element is blank counts as blank.
    const struct {
        Value value;
        G group;
        const char* key;
        Value item_value;
        double number;
        bool is_number;
        int rank;
    } cases[] = {
        {num(1), G::None, "n4607182418800017408", num(1), 1, true, 0},
        {num(45296), G::Days, "g105", text("5-Jan"), 105, false, 0},
        {num(45444), G::Years, "g2024", text("2024"), 2024, false, 0},
        {text("ÄPFEL"), G::None, "täpfel", text("ÄPFEL"), 0, false, 1},
        {Value::boolean(true), G::None, "lTRUE", Value::boolean(true), 1, false, 2},
        {Value::boolean(false), G::Months, "lFALSE", Value::boolean(false), 0, false, 2},
        {Value::error(CellError::Div0), G::None, "e#DIV/0!", Value::error(CellError::Div0), 0, false, 3},
        {Value(), G::None, "b", text("(blank)"), 0, false, 4},
        {Value::from(*Array::make(1, 1, {Value()})), G::None, "b", text("(blank)"), 0, false, 4},
    };
    for (const auto& c : cases) {
        const auto [key, item] = pivot::make_item(DateSystem::D1900, c.value, c.group, "General", 7);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(item.value, c.item_value) << c.key;
        EXPECT_EQ(item.number, c.number) << c.key;
        EXPECT_EQ(item.is_number, c.is_number) << c.key;
        EXPECT_EQ(item.rank, c.rank) << c.key;
        EXPECT_EQ(item.first_row, 7u) << c.key;
    }
    // Folding here lowers letters outside ASCII as well, unlike the comparison of header names.
    EXPECT_EQ(pivot::make_item(DateSystem::D1900, text("ÄPFEL"), G::None, "General", 0).second.folded, "äpfel");
    EXPECT_EQ(pivot::item_label(Workbook::make(), num(0.25), G::None, "0%"), "25%");
}

// An item list filled under one grouping and format, then another, must not
// hand back the first grouping's items.
TEST(PivotItems, InterningUnderAnotherGroupingMakesNewItems) {
    // The grouping is part of what identifies an item and the number format is not. Going back to
    // no grouping therefore finds item 0 again, and a new format code returns the existing item.
    // The serial 45353 is new, but it is also a March date and joins item 1.
    FieldItems field;
    EXPECT_EQ(field.intern(DateSystem::D1900, num(45000), PivotDateGroup::None, "General", 0), 0u);
    EXPECT_EQ(field.intern(DateSystem::D1900, num(45000), PivotDateGroup::Months, "General", 1), 1u);
    EXPECT_EQ(field.intern(DateSystem::D1900, num(45000), PivotDateGroup::Months, "0.0", 2), 1u);
    EXPECT_EQ(field.intern(DateSystem::D1900, num(45000), PivotDateGroup::None, "0.0", 3), 0u);
    EXPECT_EQ(field.intern(DateSystem::D1900, num(45353), PivotDateGroup::Months, "General", 4), 1u);
    ASSERT_EQ(field.items.size(), 2u);
    // The later call with "0.0" didn't rewrite the label, which stays as it was when the item was
    // made.
    EXPECT_EQ(field.items[0].label, "45000");
    EXPECT_EQ(field.items[1].label, "Mar");
    // Later values that join an item leave its first row alone.
    EXPECT_EQ(field.items[1].first_row, 1u);
}

// Builds the source by hand, with no sheet behind it. With one column, each value is a record of
// its own, so its position is also its row. The flags are fixed at false whatever the values are.
Source one_column(std::vector<Value> values) {
    Source source;
    source.names = {"Field"};
    source.formats = {"General"};
    source.numeric = {false};
    source.dates = {false};
    source.rows = std::move(values);
    return source;
}

TEST(PivotItems, DistinctLabelsComeInItemOrder) {
    const Workbook wb = Workbook::make();
    const Source source = one_column({Value(), Value::boolean(true), text("Banana"), Value::error(CellError::Div0),
                                      num(2), text("apple"), Value::boolean(false), num(-5), text("APPLE"), num(2)});
    // Numbers come first, then texts without regard to case, booleans with FALSE ahead of TRUE,
    // errors, and blanks last. The second 2 and "APPLE" add nothing, as their items already exist.
    const std::vector<std::string> sorted = {"-5", "2", "apple", "Banana", "FALSE", "TRUE", "#DIV/0!", "(blank)"};
    EXPECT_EQ(pivot::distinct_labels(wb, source, 0, PivotDateGroup::None, 100), sorted);
    // The limit is applied after sorting: the first three are -5, 2 and apple, although the source
    // begins with a blank, TRUE and Banana.
    EXPECT_EQ(pivot::distinct_labels(wb, source, 0, PivotDateGroup::None, 3),
              std::vector<std::string>(sorted.begin(), sorted.begin() + 3));
    // A column index past the last column gives an empty list instead of an error.
    EXPECT_TRUE(pivot::distinct_labels(wb, source, 1, PivotDateGroup::None, 100).empty());
}

// The two zeros are separate items even though they compare equal as numbers, so the sort needs a
// fixed order between them. Texts that differ only in case compare as equal, in line with their
// sharing one item.
TEST(PivotItems, NegativeZeroSortsBeforeZeroAndAPrefixFirst) {
    const auto item = [](const Value& v) {
        return pivot::make_item(DateSystem::D1900, v, PivotDateGroup::None, "General", 0).second;
    };
    EXPECT_TRUE(pivot::cmp_items(item(num(-0.0)), item(num(0.0))) < 0);
    EXPECT_TRUE(pivot::cmp_items(item(num(-2)), item(num(-1))) < 0);
    EXPECT_TRUE(pivot::cmp_items(item(text("a")), item(text("ab"))) < 0);
    EXPECT_TRUE(pivot::cmp_items(item(text("a")), item(text("A"))) == 0);
}

// The scan stops on the row after which more than 100,000 items are held; the
// largest numbers come last, so they are the ones left out.
TEST(PivotItems, DistinctLabelsGatherAtMostOneHundredThousandAndOneItems) {
    std::vector<Value> values;
    for (int i = 0; i < 150'000; ++i) values.push_back(num(i));
    // The limit passed in is a million, so the cut seen here comes from the scan itself. The
    // values count up from 0, which makes 100000 the 100,001st item and the last one kept.
    const auto labels = pivot::distinct_labels(Workbook::make(), one_column(std::move(values)), 0, PivotDateGroup::None,
                                               1'000'000);
    ASSERT_EQ(labels.size(), 100'001u);
    EXPECT_EQ(labels.back(), "100000");
}

// A single cell is still written with both corners, and a sheet name is quoted when it contains a
// blank.
TEST(PivotRefs, WritesAbsoluteRanges) {
    EXPECT_EQ(pivot::range_text("Data", range("A1:D200")), "Data!$A$1:$D$200");
    EXPECT_EQ(pivot::range_text("My Sheet", range("B2")), "'My Sheet'!$B$2:$B$2");
    EXPECT_EQ(pivot::range_text("Data", range("XFD1048576")), "Data!$XFD$1048576:$XFD$1048576");
}

// Each row is `first_row` plus an offset, counted from zero: offsets 0, 1, 2 and 6 from row 2 are
// sheet rows 3 to 5 and 9. Only neighbours that go up by one join into a run, and the given order
// is kept, so 3, 2, 5, 6 become B4, B3 and B6:B7. Parentheses appear only around several pieces,
// and no rows give no reference. The sheet name TRUE is quoted, because bare it would read as a
// boolean.
TEST(PivotRefs, WritesRowsOfOneColumnAsRuns) {
    // Close to the largest 32-bit number. Offset 4 gives the written row 4294967295, which just
    // fits; offset 5 would need one more, and the result is no reference instead of a wrapped row
    // number. The last case checks the same for the column sum.
    const std::uint32_t top = 4'294'967'290u;
    const struct {
        const char* sheet;
        std::uint32_t first_row;
        std::uint32_t first_col;
        std::uint32_t col_offset;
        std::vector<std::uint32_t> rows;
        std::optional<std::string> expect;
    } cases[] = {
        {"Data", 2, 0, 2, {0, 1, 2, 6}, "(Data!$C$3:$C$5,Data!$C$9)"},
        {"Data", 2, 0, 2, {4}, "Data!$C$7"},
        {"Data", 2, 0, 2, {}, std::nullopt},
        {"Data", 0, 1, 0, {3, 2, 5, 6}, "(Data!$B$4,Data!$B$3,Data!$B$6:$B$7)"},
        {"TRUE", 0, 0, 0, {0, 1}, "'TRUE'!$A$1:$A$2"},
        {"Data", top, 0, 0, {0, 4}, "(Data!$A$4294967291,Data!$A$4294967295)"},
        {"Data", top, 0, 0, {0, 5}, std::nullopt},
        {"Data", 0, 4'294'967'295u, 1, {0}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pivot::rows_ref(c.sheet, c.first_row, c.first_col, c.col_offset, c.rows), c.expect)
            << c.sheet << " " << c.rows.size();
}

}  // namespace
