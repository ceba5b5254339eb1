#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/pivot/cache.h"

using namespace orlith_xlsx::pivot;
using orlith_core::date::DateSystem;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_model::features::PivotCalcField;
using orlith_model::features::PivotDateGroup;
using orlith_model::features::PivotField;
using orlith_model::features::PivotFilter;
using orlith_model::features::PivotSort;
using orlith_model::features::PivotTable;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

namespace {

using Rows = std::vector<std::vector<Value>>;

Value t(const char* text) { return Value::from(text); }
Value n(double x) { return Value::number(x); }
const Value blank;

// 5 January, 10 February and 1 March 2024.
constexpr double JAN5 = 45296;
constexpr double FEB10 = 45332;
constexpr double MAR1 = 45352;

// Sheet1 holding the rows from A1.
Workbook grid(const Rows& rows) {
    Workbook book = Workbook::make();
    Sheet& sheet = *book.sheet_mut(0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].is_empty()) sheet.set_value(std::uint32_t(r), std::uint32_t(c), rows[r][c]);
    return book;
}

PivotField axis(const char* column, PivotDateGroup group = PivotDateGroup::None) {
    return PivotField{column, PivotSort::Asc, group, {}};
}

PivotTable pivot(const char* source, std::vector<PivotField> rows, std::vector<PivotField> columns = {}) {
    PivotTable table;
    table.source = source;
    table.rows = std::move(rows);
    table.columns = std::move(columns);
    return table;
}

const char* group_word(PivotDateGroup by) {
    static const char* const words[] = {"range", "years", "quarters", "months", "days"};
    return words[static_cast<int>(by)];
}

// "Region items=2 | Date by=months base=1 | Margin -col =Sales - Cost ; axis 0 1"
std::string show(const Cache& cache) {
    std::string out;
    for (const CField& field : cache.fields) {
        if (!out.empty()) out += " | ";
        out += field.name;
        if (!field.source_col) out += " -col";
        if (field.group) {
            out += std::string(" by=") + group_word(field.group->by);
            if (field.group->parent) out += " par=" + std::to_string(*field.group->parent);
            out += " base=" + std::to_string(field.group->base);
        }
        if (field.write_items) out += " items=" + std::to_string(field.items.size());
        if (field.formula) out += " =" + *field.formula;
    }
    out += " ; axis";
    for (const auto& entry : cache.axis_map) out += entry ? " " + std::to_string(*entry) : " -";
    return out;
}

std::string labels(const std::vector<Value>& items) {
    std::string out;
    for (const Value& item : items) out += (out.empty() ? "" : ",") + label(item);
    return out;
}

std::string first_record(const std::string& records) { return records.substr(0, records.find("</r>") + 4); }

const Rows SALES = {
    {t("Region"), t("Date"), t("Sales")},
    {t("East"), n(JAN5), n(10)},
    {t("West"), n(FEB10), n(20.5)},
    {t("East"), n(MAR1), n(5)},
};

TEST(PivotCacheBuild, HeaderNamesAreFilledInAndMadeUnique) {
    const std::vector<std::pair<std::vector<Value>, std::string>> cases = {
        {{blank, t(" "), t("Qty")}, "Column1|Column2|Qty"},
        {{t("Amount"), t("amount"), t("Amount")}, "Amount|amount2|Amount3"},
        {{t("Amount"), t("amount2"), t("amount")}, "Amount|amount2|amount3"},
        {{t("\xC3\x84rger"), t("\xC3\xA4rger")}, "\xC3\x84rger|\xC3\xA4rger2"},
        {{n(1.5), Value::boolean(true), Value::error(CellError::NA), t("  x  ")}, "1.5|TRUE|#N/A|x"},
    };
    for (const auto& [headers, expected] : cases) {
        const Workbook book = grid({headers, {n(1)}});
        const auto cache = build_cache(book, pivot("A1:E2", {}), 0);
        ASSERT_TRUE(cache);
        std::string names;
        for (std::size_t i = 0; i < headers.size(); ++i) names += (i ? "|" : "") + cache->fields[i].name;
        EXPECT_EQ(names, expected);
    }
}

TEST(PivotCacheBuild, BlankRowsAreLeftOut) {
    Rows rows = {{t("A"), t("B")}, {}, {blank, Value::from(Array{1, 1, {}})}, {}};
    const auto cache = build_cache(grid(rows), pivot("A1:B4", {axis("A")}), 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(cache->record_count, 0u);
    EXPECT_EQ(cache->records, "");
    for (const CField& field : cache->fields) {
        EXPECT_EQ(field.stats, Stats{}) << field.name;
        EXPECT_TRUE(field.items.empty());
    }
}

TEST(PivotCacheBuild, ItemsFoldLetterCaseAndNegativeZero) {
    const Rows rows = {{t("Name"), t("N")}, {t("east"), n(0)}, {t("East"), n(-0.0)}, {t("WEST"), n(1)}, {t("west"), n(0)}};
    const auto cache = build_cache(grid(rows), pivot("A1:B5", {axis("Name"), axis("n")}), 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(labels(cache->fields[0].items), "east,WEST");
    EXPECT_EQ(labels(cache->fields[1].items), "0,1");
    EXPECT_EQ(cache->records, R"(<r><x v="0"/><x v="0"/></r><r><x v="0"/><x v="0"/></r>)"
                              R"(<r><x v="1"/><x v="1"/></r><r><x v="1"/><x v="0"/></r>)");
}

TEST(PivotCacheBuild, TextsLongerThan255CharactersAreLong) {
    std::string text;
    for (int i = 0; i < 255; ++i) text += "\xC3\xA9";  // 510 bytes, 255 characters
    for (const auto& [cell, long_text] : {std::pair{text, false}, std::pair{text + "x", true}}) {
        const auto cache = build_cache(grid({{t("T")}, {Value::from(cell)}}), pivot("A1:A2", {}), 0);
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->fields[0].stats.long_text, long_text);
    }
}

TEST(PivotCacheBuild, RegionDateSales) {
    const auto cache = build_cache(grid(SALES), pivot("Sheet1!$A$1:$C$4", {axis("Region")}), 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(show(*cache), "Region items=2 | Date | Sales ; axis 0");
    EXPECT_EQ(labels(cache->fields[0].items), "East,West");
    EXPECT_EQ(cache->source_element, R"(<worksheetSource ref="A1:C4" sheet="Sheet1"/>)");
    EXPECT_EQ(cache->record_count, 3u);
    ASSERT_TRUE(cache->records);
    EXPECT_EQ(first_record(*cache->records), R"(<r><x v="0"/><n v="45296"/><n v="10"/></r>)");
    const Stats& sales = cache->fields[2].stats;
    EXPECT_TRUE(sales.number && sales.fraction && !sales.text && !sales.blank);
    EXPECT_EQ(sales.min, 5);
    EXPECT_EQ(sales.max, 20.5);
}

TEST(PivotCacheBuild, DateGroupedByMonths) {
    const auto cache = build_cache(grid(SALES), pivot("A1:C4", {axis("Date", PivotDateGroup::Months)}), 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(show(*cache), "Region items=2 | Date by=months base=1 | Sales ; axis 1");
    const Group& group = *cache->fields[1].group;
    EXPECT_EQ(group.start, JAN5);
    EXPECT_EQ(group.end, MAR1 + 1);
    ASSERT_EQ(group.items.size(), 14u);
    EXPECT_EQ(group.items.front(), "<1/5/2024");
    EXPECT_EQ(group.items[1], "Jan");
    EXPECT_EQ(group.items[12], "Dec");
    EXPECT_EQ(group.items.back(), ">3/2/2024");
    ASSERT_TRUE(cache->records);
    EXPECT_EQ(first_record(*cache->records), R"(<r><x v="0"/><d v="2024-01-05T00:00:00"/><n v="10"/></r>)");
}

TEST(PivotCacheBuild, DateGroupings) {
    // Years holds -1, which is no date; Note holds a text.
    const Rows rows = {
        {t("Region"), t("Date"), t("Years"), t("Note")},
        {t("East"), n(JAN5), n(-1), n(1)},
        {t("West"), n(FEB10 + 0.5), n(2), t("x")},
        {t("East"), blank, n(3), n(2)},
    };
    using G = PivotDateGroup;
    struct Case {
        std::vector<PivotField> rows;
        std::vector<PivotField> columns;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {{axis("Date", G::Years)}, {axis("date", G::Days)},
         "Region items=2 | Date by=days par=4 base=1 | Years | Note items=3 | Years2 -col by=years base=1 ; axis 4 1"},
        {{axis("Date", G::Years), axis("Date", G::Months), axis("Date", G::Quarters), axis("Date", G::Months)}, {},
         "Region items=2 | Date by=months par=4 base=1 | Years | Note items=3 | Quarters -col by=quarters par=5 base=1"
         " | Years2 -col by=years base=1 ; axis 5 1 4 1"},
        // A grouped field on an axis without grouping stays grouped and lists no items.
        {{axis("Date")}, {axis("Date", G::Quarters)},
         "Region items=2 | Date by=quarters base=1 | Years | Note items=3 ; axis 1 1"},
        // Columns that are no dates stay plain and list their items.
        {{axis("Note", G::Months), axis("Years", G::Years)}, {},
         "Region items=2 | Date | Years items=3 | Note items=3 ; axis 3 2"},
        {{axis("Region", G::Days), axis("Missing")}, {}, "Region items=2 | Date | Years | Note items=3 ; axis 0 -"},
    };
    for (const Case& c : cases) {
        const auto cache = build_cache(grid(rows), pivot("A1:D4", c.rows, c.columns), 0);
        ASSERT_TRUE(cache);
        EXPECT_EQ(show(*cache), c.expected);
    }
}

TEST(PivotCacheBuild, FiltersOffTheAxesListTheirItems) {
    PivotTable table = pivot("A1:C4", {axis("Date", PivotDateGroup::Months)});
    table.filters = {PivotFilter{"SALES", std::nullopt}, PivotFilter{"date", std::nullopt}};
    const auto cache = build_cache(grid(SALES), table, 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(show(*cache), "Region items=2 | Date by=months base=1 | Sales items=3 ; axis 1");
    EXPECT_EQ(labels(cache->fields[2].items), "10,20.5,5");
}

TEST(PivotCacheBuild, RecordsStopAboveTwoMillionCells) {
    for (const auto& [kept, with_records] : {std::pair{2'001u, false}, std::pair{2'000u, true}}) {
        Workbook book = Workbook::make();
        Sheet& sheet = *book.sheet_mut(0);
        for (std::uint32_t c = 0; c < 1'000; ++c) sheet.set_value(0, c, Value::number(c));
        for (std::uint32_t r = 1; r <= kept; ++r) sheet.set_value(r, 0, Value::from("k"));
        const auto cache = build_cache(book, pivot("A1:ALL2002", {}), 0);
        ASSERT_TRUE(cache);
        EXPECT_EQ(cache->record_count, kept);
        EXPECT_EQ(cache->records.has_value(), with_records);
        EXPECT_EQ(cache->fields[0].items.size(), 1u);
    }
}

TEST(PivotCacheBuild, CalculatedFieldsFollowTheSourceFields) {
    PivotTable table = pivot("A1:C4", {});
    table.calculated_fields = {
        {"Margin", "= Sales - Cost"}, {"margin", "=Sales"}, {"Blank", " = "},  {" ", "=1"},
        {"SALES", "=2"},              {"Ratio", "Sales/2"}, {" Pad ", "==3"},
    };
    const auto cache = build_cache(grid(SALES), table, 0);
    ASSERT_TRUE(cache);
    EXPECT_EQ(show(*cache), "Region items=2 | Date | Sales | Margin -col =Sales - Cost | Ratio -col =Sales/2 |  Pad  -col ==3 ; axis");
    EXPECT_EQ(cache->records->find("Margin"), std::string::npos);
}

TEST(PivotCacheBuild, NoCacheForOversizedOrMissingSources) {
    const Workbook book = grid(SALES);
    for (const char* source : {"A1:K909091", "Gone!A1:C4", "NoSuchName"})
        EXPECT_FALSE(build_cache(book, pivot(source, {}), 0)) << source;
    EXPECT_TRUE(build_cache(book, pivot("A1:C4", {}), 0));
    EXPECT_FALSE(build_cache(book, pivot("A1:C4", {}), 3));
}

TEST(PivotCacheBuild, GroupItems) {
    const auto joined = [](const std::vector<std::string>& items) {
        std::string out;
        for (const auto& item : items) out += (out.empty() ? "" : ",") + item;
        return out;
    };
    using G = PivotDateGroup;
    EXPECT_EQ(joined(group_items(DateSystem::D1900, G::Years, JAN5, MAR1 + 1)), "<1/5/2024,2024,>3/2/2024");
    EXPECT_EQ(joined(group_items(DateSystem::D1900, G::Years, 44927, 45659)), "<1/1/2023,2023,2024,2025,>1/2/2025");
    EXPECT_EQ(joined(group_items(DateSystem::D1904, G::Years, JAN5 - 1462, JAN5 - 1461)), "<1/5/2024,2024,>1/6/2024");
    EXPECT_EQ(joined(group_items(DateSystem::D1900, G::Years, -5, -4)), "<-5,1900,>-4");
    EXPECT_EQ(joined(group_items(DateSystem::D1900, G::Quarters, JAN5, MAR1)), "<1/5/2024,Qtr1,Qtr2,Qtr3,Qtr4,>3/1/2024");

    for (const G by : {G::Days, G::None}) {
        const auto days = group_items(DateSystem::D1900, by, 45292, 45658);
        ASSERT_EQ(days.size(), 368u);
        EXPECT_EQ(days[1], "1-Jan");
        EXPECT_EQ(days[60], "29-Feb");
        EXPECT_EQ(days[366], "31-Dec");
        EXPECT_EQ(days.back(), ">1/1/2025");
    }
}

TEST(PivotCacheBuild, LabelsAndItemElements) {
    const Value nested = Value::from(Array{1, 2, {Value::from(Array{1, 1, {t("in")}}), n(2)}});
    const Value no_elements = Value::from(Array{1, 1, {}});
    struct Case {
        Value value;
        const char* label;
        const char* item;
        const char* date_item;
    };
    const std::vector<Case> cases = {
        {blank, "(blank)", "<m/>", "<m/>"},
        {n(1.5), "1.5", R"(<n v="1.5"/>)", R"(<d v="1900-01-01T12:00:00"/>)"},
        {n(JAN5 + 0.75), "45296.75", R"(<n v="45296.75"/>)", R"(<d v="2024-01-05T18:00:00"/>)"},
        {n(-1), "-1", R"(<n v="-1"/>)", R"(<n v="-1"/>)"},
        {t("a<\"b\"&"), "a<\"b\"&", R"(<s v="a&lt;&quot;b&quot;&amp;"/>)", R"(<s v="a&lt;&quot;b&quot;&amp;"/>)"},
        {Value::boolean(true), "TRUE", R"(<b v="1"/>)", R"(<b v="1"/>)"},
        {Value::boolean(false), "FALSE", R"(<b v="0"/>)", R"(<b v="0"/>)"},
        {Value::error(CellError::NA), "#N/A", R"(<e v="#N/A"/>)", R"(<e v="#N/A"/>)"},
        {nested, "in", R"(<s v="in"/>)", R"(<s v="in"/>)"},
        {no_elements, "(blank)", "<m/>", "<m/>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(label(c.value), c.label);
        EXPECT_EQ(item_xml(c.value, DateSystem::D1900, false), c.item) << c.label;
        EXPECT_EQ(item_xml(c.value, DateSystem::D1900, true), c.date_item) << c.label;
    }
    EXPECT_EQ(datetime_text(DateSystem::D1904, 0), "1904-01-01T00:00:00");
    EXPECT_EQ(datetime_text(DateSystem::D1900, 1e7), std::nullopt);
}

TEST(PivotCacheBuild, StatsCountEachKindOfValue) {
    Stats stats;
    for (const Value& v : {n(-3), n(-2.5), n(7), t("x"), Value::from(Array{1, 1, {Value::boolean(true)}})}) stats.add(v);
    EXPECT_EQ(stats.min, -3);
    EXPECT_EQ(stats.max, 7);
    EXPECT_TRUE(stats.number && stats.fraction && stats.text && stats.boolean);
    EXPECT_FALSE(stats.blank || stats.error || stats.long_text);

    Stats whole;
    for (const Value& v : {n(-3), n(4), Value::error(CellError::Div0), Value::from(Array{1, 1, {}})}) whole.add(v);
    EXPECT_TRUE(whole.number && whole.error && whole.blank);
    EXPECT_FALSE(whole.fraction);
    EXPECT_EQ(whole.min, -3);
    EXPECT_EQ(whole.max, 4);
}

}  // namespace
