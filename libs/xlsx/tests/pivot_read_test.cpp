#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_xlsx/pivot/cache_read.h"
#include "orlith_xlsx/pivot/read.h"
#include "orlith_xlsx/pivot/same.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/parse.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using namespace orlith_model::features;
using orlith_core::addr::RangeRef;
using orlith_core::date::DateSystem;

namespace {

const std::string SOURCE = R"(<cacheSource type="worksheet"><worksheetSource ref="A1:D20" sheet="Data"/></cacheSource>)";

// Fields of the names with the shared items "x", "y" and "z" each.
std::string fields_xml(const std::vector<std::string>& names) {
    std::string out = "<cacheFields>";
    for (const std::string& name : names) {
        out += R"(<cacheField name=")" + name + R"("><sharedItems><s v="x"/><s v="y"/><s v="z"/></sharedItems></cacheField>)";
    }
    return out + "</cacheFields>";
}

std::string cache_xml(std::string_view fields, std::string_view source = SOURCE) {
    return "<pivotCacheDefinition>" + std::string(source) + std::string(fields) + "</pivotCacheDefinition>";
}

// The usual cache: Region, Date, Sales.
const std::string CACHE = cache_xml(fields_xml({"Region", "Date", "Sales"}));

std::string table_xml(std::string_view body, std::string_view attrs = "", std::string_view location = "A3:C20") {
    return R"(<pivotTableDefinition )" + std::string(attrs) + R"(><location ref=")" +
           std::string(location) + R"(" firstHeaderRow="1" firstDataRow="1" firstDataCol="1"/>)" + std::string(body) +
           "</pivotTableDefinition>";
}

struct Read {
    std::vector<std::vector<PivotTable>> sheets;
    std::vector<std::string> warnings;
    std::string error;
};

// A package of worksheets s1.xml, s2.xml … whose pivot tables are parts of their own,
// read sheet by sheet through one cache index, the sheets named Sheet1, Sheet2 ….
class Package {
public:
    Package& cache(std::string name, std::string xml) {
        parts_.emplace_back(std::move(name), std::move(xml));
        return *this;
    }
    // A table part on the sheet, tied to its cache part by relationship unless that is empty.
    Package& table(std::size_t sheet, std::string xml, std::string cache_part = "c1.xml") {
        const std::string name = "p" + std::to_string(++tables_) + ".xml";
        if (sheets_.size() <= sheet) sheets_.resize(sheet + 1);
        sheets_[sheet].push_back(rel("rP" + std::to_string(tables_), "pivotTable", name));
        parts_.emplace_back(name, std::move(xml));
        if (!cache_part.empty()) {
            parts_.emplace_back("_rels/" + name + ".rels", rels({rel("rC", "pivotCacheDefinition", cache_part)}));
        }
        return *this;
    }

    Read read(pivot::CachesIn caches = {}, const package::Limits& limits = {}) const {
        std::vector<Part> parts = parts_;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            parts.emplace_back(sheet_part(i), worksheet(""));
            parts.emplace_back("_rels/" + sheet_part(i) + ".rels", rels(sheets_[i]));
        }
        const auto bytes = package_of(parts);
        auto opened = package::Package::open(bytes, limits);
        if (!opened) return {{}, {}, opened.error().display()};
        read::Ctx ctx(std::move(*opened));
        ctx.num_fmts = {{164, "0.0%"}};
        Read out;
        for (std::size_t i = 0; i < sheets_.size(); ++i) {
            auto tables = pivot::read_pivots(ctx, caches, sheet_part(i), "Sheet" + std::to_string(i + 1));
            if (!tables) {
                out.error = tables.error().display();
                break;
            }
            out.sheets.push_back(std::move(*tables));
        }
        out.warnings = ctx.report.warnings();
        return out;
    }

private:
    static std::string sheet_part(std::size_t i) { return "s" + std::to_string(i + 1) + ".xml"; }

    std::vector<Part> parts_;
    std::vector<std::vector<std::string>> sheets_;
    std::size_t tables_ = 0;
};

// The one table read from one table over the usual cache.
PivotTable one_table(std::string_view body, std::string_view attrs = "", std::vector<std::string>* warnings = nullptr,
                     const std::string& cache = CACHE) {
    const Read read = Package().cache("c1.xml", cache).table(0, table_xml(body, attrs)).read();
    if (warnings != nullptr) *warnings = read.warnings;
    if (read.sheets.size() != 1 || read.sheets[0].size() != 1) {
        ADD_FAILURE() << "no table read: " << read.error;
        return {};
    }
    return read.sheets[0][0];
}

struct CacheRead {
    std::optional<pivot::CacheIn> cache;
    std::vector<std::string> warnings;
};

CacheRead read_cache(const std::string& xml, std::string_view sheet = "Sheet1", bool date1904 = false) {
    const auto bytes = package_of({{"c.xml", xml}});
    auto opened = package::Package::open(bytes);
    if (!opened) return {};
    read::Ctx ctx(std::move(*opened));
    ctx.date1904 = date1904;
    auto cache = pivot::read_cache(ctx, "c.xml", sheet);
    return {std::move(cache), ctx.report.warnings()};
}

xml::El element(std::string_view text) {
    auto parsed = xml::parse(text);
    if (!parsed) {
        ADD_FAILURE() << text;
        return {};
    }
    return std::move(*parsed);
}

std::vector<std::string> labels(std::initializer_list<std::string> items) { return items; }

pivot::ItemLabels item_labels(std::initializer_list<std::string_view> items) {
    pivot::ItemLabels out;
    for (const auto item : items) out.push_back(item);
    return out;
}

}  // namespace

TEST(PivotCache, SourceTextAndItsWarnings) {
    const std::string FIELDS = fields_xml({"A"});
    const std::string NO_SOURCE = "a PivotTable's cache has no worksheet source; kept as plain cells";
    const std::string BAD_REF = "a PivotTable's source reference is missing or invalid; kept as plain cells";
    const struct {
        std::string_view what;
        std::string source;
        std::string sheet;
        std::optional<std::string> expected;
        std::vector<std::string> warnings;
    } cases[] = {
        {"no sheet, the table's sheet quoted", R"(<cacheSource><worksheetSource ref="$A$1:$B$5"/></cacheSource>)",
         "My Data", "'My Data'!$A$1:$B$5", {}},
        {"one cell", R"(<cacheSource type="worksheet"><worksheetSource ref="B2"/></cacheSource>)", "Sheet1",
         "Sheet1!$B$2", {}},
        {"its own sheet", R"(<cacheSource><worksheetSource ref="A1:B2" sheet="Other"/></cacheSource>)", "Sheet1",
         "Other!$A$1:$B$2", {}},
        {"an empty sheet", R"(<cacheSource><worksheetSource ref="A1:B2" sheet=""/></cacheSource>)", "Sheet1",
         "Sheet1!$A$1:$B$2", {}},
        {"a name", R"(<cacheSource><worksheetSource name=" Sales " ref="A1:B2"/></cacheSource>)", "Sheet1", "Sales", {}},
        {"a blank name", R"(<cacheSource><worksheetSource name="  " ref="A1:B2"/></cacheSource>)", "Sheet1",
         "Sheet1!$A$1:$B$2", {}},
        {"another workbook", R"(<cacheSource><worksheetSource r:id="rId1" xmlns:r="urn:r" ref="A1:B2"/></cacheSource>)",
         "Sheet1", "Sheet1!$A$1:$B$2",
         {"a PivotTable's source is in another workbook; its source reference may not resolve"}},
        {"no cacheSource", "", "Sheet1", std::nullopt, {NO_SOURCE}},
        {"no worksheetSource", "<cacheSource/>", "Sheet1", std::nullopt, {NO_SOURCE}},
        {"external", R"(<cacheSource type="external"/>)", "Sheet1", std::nullopt,
         {"PivotTables with a external data source are not supported; kept as plain cells"}},
        {"no ref, no name", "<cacheSource><worksheetSource/></cacheSource>", "Sheet1", std::nullopt, {BAD_REF}},
        {"a ref that is no range", R"(<cacheSource><worksheetSource ref="Sales!"/></cacheSource>)", "Sheet1",
         std::nullopt, {BAD_REF}},
    };
    for (const auto& c : cases) {
        const CacheRead read = read_cache(cache_xml(FIELDS, c.source), c.sheet);
        EXPECT_EQ(read.cache ? std::optional(read.cache->source) : std::nullopt, c.expected) << c.what;
        EXPECT_EQ(read.warnings, c.warnings) << c.what;
    }
}

TEST(PivotCache, UnusableParts) {
    const struct {
        std::string_view what;
        std::string xml;
        std::vector<std::string> warnings;
    } cases[] = {
        {"another root", "<pivotTableDefinition/>",
         {"c.xml is not a pivot cache definition; its PivotTable was kept as plain cells"}},
        {"no cacheFields", cache_xml(""), {"a PivotTable's cache has no fields; kept as plain cells"}},
        {"no cacheField", cache_xml("<cacheFields count=\"1\"><x/></cacheFields>"),
         {"a PivotTable's cache has no fields; kept as plain cells"}},
        {"cacheField elsewhere", cache_xml(R"(<extLst><cacheField name="A"/></extLst>)"),
         {"a PivotTable's cache has no fields; kept as plain cells"}},
    };
    for (const auto& c : cases) {
        const CacheRead read = read_cache(c.xml);
        EXPECT_FALSE(read.cache) << c.what;
        EXPECT_EQ(read.warnings, c.warnings) << c.what;
    }
    const CacheRead damaged = read_cache(cache_xml(fields_xml({"A"})) + R"(<x a="1)");
    EXPECT_FALSE(damaged.cache);
    ASSERT_EQ(damaged.warnings.size(), 1u);
    EXPECT_TRUE(damaged.warnings[0].starts_with("skipped c.xml: the file contains invalid XML: c.xml:"))
        << damaged.warnings[0];
}

TEST(PivotCache, ItemLabels) {
    const struct {
        std::string_view item;
        DateSystem system;
        std::string label;
    } cases[] = {
        {R"(<n v="1.50"/>)", DateSystem::D1900, "1.5"},
        {R"(<n v=" 1200 "/>)", DateSystem::D1900, "1200"},
        {R"(<n v="0x10"/>)", DateSystem::D1900, "0x10"},
        {R"(<b v="1"/>)", DateSystem::D1900, "TRUE"},
        {R"(<b v=" true "/>)", DateSystem::D1900, "TRUE"},
        {R"(<b v="0"/>)", DateSystem::D1900, "FALSE"},
        {R"(<b v="yes"/>)", DateSystem::D1900, "FALSE"},
        {R"(<m/>)", DateSystem::D1900, "(blank)"},
        {R"(<s v=" x "/>)", DateSystem::D1900, " x "},
        {R"(<e v="#N/A"/>)", DateSystem::D1900, "#N/A"},
        {R"(<d v="2024-01-15T00:00:00"/>)", DateSystem::D1900, "45306"},
        {R"(<d v="2024-01-15T12:00:00"/>)", DateSystem::D1904, "43844.5"},
        {R"(<d v="January"/>)", DateSystem::D1900, "January"},
        {R"(<s/>)", DateSystem::D1900, ""},
        {R"(<other v="kept"/>)", DateSystem::D1900, "kept"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pivot::item_label_el(element(c.item), c.system), c.label) << c.item;
    }
}

TEST(PivotCache, FieldsKeepNamesItemsFormulasAndGroups) {
    const CacheRead read = read_cache(cache_xml(R"(<cacheFields>
        <cacheField name=" Qty "><sharedItems><n v="2"/><m/></sharedItems></cacheField>
        <cacheField name="Profit" formula=" Sales-Cost " databaseField="0"/>
        <cacheField name="Months" databaseField="no"><fieldGroup base="3"><rangePr groupBy="months"/>
            <groupItems><s v="&lt;1/1/2024"/><s v="Jan"/></groupItems></fieldGroup></cacheField>
        <cacheField><sharedItems><d v="2024-01-15T00:00:00"/></sharedItems>
            <fieldGroup base="0"><rangePr groupBy="seconds"/><groupItems/></fieldGroup></cacheField>
        <cacheField name="Numeric"><fieldGroup><rangePr startNum="0"/></fieldGroup></cacheField>
        <cacheField name="Discrete"><fieldGroup par="1"><discretePr/><groupItems><s v="G1"/></groupItems></fieldGroup></cacheField>
        <cacheField name="Bare"><fieldGroup/></cacheField>
    </cacheFields>)"));
    ASSERT_TRUE(read.cache);
    const auto& f = read.cache->fields;
    ASSERT_EQ(f.size(), 7u);
    EXPECT_EQ(f[0].name, " Qty ");
    EXPECT_EQ(f[0].labels(), item_labels({"2", "(blank)"}));
    EXPECT_TRUE(f[0].database);
    EXPECT_FALSE(f[0].formula || f[0].group);
    EXPECT_EQ(f[1].formula, " Sales-Cost ");
    EXPECT_FALSE(f[1].database);
    ASSERT_TRUE(f[2].group);
    EXPECT_TRUE(f[2].database) << "a databaseField that is no boolean counts as true";
    EXPECT_EQ(f[2].group->base, 3u);
    EXPECT_EQ(f[2].group->date_group, PivotDateGroup::Months);
    EXPECT_EQ(f[2].labels(), item_labels({"<1/1/2024", "Jan"}));
    EXPECT_EQ(f[3].name, "");
    EXPECT_EQ(f[3].group->date_group, std::nullopt);
    EXPECT_EQ(f[3].labels(), item_labels({"45306"})) << "an empty group list falls back on the shared items";
    for (std::size_t i = 4; i < 7; ++i) {
        ASSERT_TRUE(f[i].group) << f[i].name;
        EXPECT_EQ(f[i].group->date_group, std::nullopt) << f[i].name;
        EXPECT_EQ(f[i].group->base, std::nullopt) << f[i].name;
    }
    EXPECT_EQ(f[5].labels(), item_labels({"G1"}));
}

TEST(PivotCache, ReadsAtMostOneSheetWidthOfFields) {
    std::string fields = "<cacheFields>";
    for (int i = 0; i < 16'385; ++i) fields += "<cacheField name=\"F" + std::to_string(i) + "\"/>";
    const CacheRead read = read_cache(cache_xml(fields + "</cacheFields>"));
    ASSERT_TRUE(read.cache);
    EXPECT_EQ(read.cache->fields.size(), 16'384u);
    EXPECT_EQ(read.cache->fields.back().name, "F16383");
}

TEST(PivotNames, SameIgnoresCaseInFullUnicode) {
    const struct {
        std::string_view a, b;
        bool same;
    } cases[] = {
        {"Sales", "SALES", true},
        {"ÄRGER", "ärger", true},
        {"ΑΒΓ", "αβγ", true},
        {"Sales", "Sales ", false},
        {"Straße", "STRASSE", false},
    };
    for (const auto& c : cases) EXPECT_EQ(pivot::same(c.a, c.b), c.same) << c.a << " " << c.b;
}

TEST(PivotTables, EachCacheIsReadOnceAndNamesItsFirstSheet) {
    const std::string cache = cache_xml(fields_xml({"A"}), R"(<cacheSource><worksheetSource ref="A1:A9"/></cacheSource>)");
    const Read read = Package()
                          .cache("c1.xml", cache)
                          .cache("c2.xml", "<wrong/>")
                          .table(1, table_xml(""))
                          .table(1, table_xml("", "", "B3:C4"), "c2.xml")
                          .table(1, table_xml("", "", "D3:E4"), "c2.xml")
                          .table(2, table_xml(""))
                          .read();
    ASSERT_EQ(read.sheets.size(), 3u) << read.error;
    ASSERT_EQ(read.sheets[1].size(), 1u);
    ASSERT_EQ(read.sheets[2].size(), 1u);
    EXPECT_EQ(read.sheets[1][0].source, "Sheet2!$A$1:$A$9");
    EXPECT_EQ(read.sheets[2][0].source, "Sheet2!$A$1:$A$9") << "the cache keeps the sheet that first met it";
    EXPECT_EQ(read.sheets[2][0].id, 2u);
    EXPECT_EQ(read.warnings,
              std::vector<std::string>{"c2.xml is not a pivot cache definition; its PivotTable was kept as plain cells"});
}

TEST(PivotTables, IdsAndDefaultNamesCountAcceptedTablesOverTheFile) {
    const Read read = Package()
                          .cache("c1.xml", CACHE)
                          .table(0, table_xml(""))
                          .table(0, table_xml("", R"(name="  ")"))
                          .table(1, table_xml("", "", "nowhere"))
                          .table(1, table_xml("", R"(name=" Mine ")"))
                          .table(1, table_xml(""))
                          .read();
    ASSERT_EQ(read.sheets.size(), 2u) << read.error;
    std::vector<std::pair<std::uint32_t, std::string>> got;
    for (const auto& sheet : read.sheets) {
        for (const auto& t : sheet) got.emplace_back(t.id, t.name);
    }
    const std::vector<std::pair<std::uint32_t, std::string>> expected = {
        {1, "PivotTable1"}, {2, "PivotTable2"}, {3, " Mine "}, {4, "PivotTable4"}};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(read.warnings,
              std::vector<std::string>{"PivotTable \"PivotTable3\" has no valid location; kept as plain cells"});
}

TEST(PivotTables, PartsThatGiveNoTable) {
    const Read read = Package()
                          .cache("c1.xml", CACHE)
                          .table(0, "<worksheet/>")
                          .table(0, R"(<pivotTableDefinition cacheId="9"><location ref="A1:B2"/></pivotTableDefinition>)", "")
                          .table(0, table_xml("", "", ""))
                          .table(0, R"(<pivotTableDefinition><location/></pivotTableDefinition>)")
                          .read();
    ASSERT_EQ(read.sheets.size(), 1u) << read.error;
    EXPECT_TRUE(read.sheets[0].empty());
    const std::vector<std::string> expected = {
        "p1.xml is not a PivotTable definition; skipped",
        "PivotTable in p2.xml has no cache; kept as plain cells",
        "PivotTable \"PivotTable1\" has no valid location; kept as plain cells",
    };
    EXPECT_EQ(read.warnings, expected);
}

TEST(PivotTables, CacheIdsOfTheWorkbookStandInForATableWithoutCacheRelationship) {
    const auto workbook = element(R"(<workbook xmlns:r="urn:r"><pivotCaches>
        <pivotCache cacheId="4" r:id="rB"/><pivotCache cacheId="5" r:id="rMissing"/><pivotCache r:id="rA"/>
        <pivotCache cacheId="6" r:id="rB"/><pivotCache cacheId="6" r:id="rA"/></pivotCaches></workbook>)");
    const std::vector<package::Rel> workbook_rels = {{"rA", "pivotCacheDefinition", "c1.xml", false},
                                                     {"rB", "whatever", "c2.xml", false}};
    const auto caches = pivot::CachesIn::make(workbook, workbook_rels);
    const std::map<std::uint32_t, std::string> expected = {{4, "c2.xml"}, {6, "c1.xml"}};
    EXPECT_EQ(caches.parts, expected);

    const Read read = Package()
                          .cache("c1.xml", CACHE)
                          .table(0, R"(<pivotTableDefinition cacheId="6"><location ref="A1:B2"/></pivotTableDefinition>)", "")
                          .read(caches);
    ASSERT_EQ(read.sheets.size(), 1u) << read.error;
    ASSERT_EQ(read.sheets[0].size(), 1u) << ::testing::PrintToString(read.warnings);
    EXPECT_EQ(read.sheets[0][0].source, "Data!$A$1:$D$20");
}

TEST(PivotTables, AnchorAndReportRange) {
    const struct {
        std::string_view location;
        int page_fields;
        std::string anchor;
        std::string last_range;
    } cases[] = {
        {"$A$3:$C$20", 0, "A3", "A3:C20"},
        {"C3:E10", 3, "C3", "C1:E10"},
        {"B10:D12", 2, "B10", "B7:D12"},
        {"A1", 1, "A1", "A1"},
    };
    for (const auto& c : cases) {
        std::string pages = "<pageFields>";
        for (int i = 0; i < c.page_fields; ++i) pages += R"(<pageField fld="0"/>)";
        const Read read = Package().cache("c1.xml", CACHE).table(0, table_xml(pages + "</pageFields>", "", c.location)).read();
        ASSERT_EQ(read.sheets.size(), 1u) << read.error;
        ASSERT_EQ(read.sheets[0].size(), 1u) << c.location;
        const PivotTable& t = read.sheets[0][0];
        EXPECT_EQ(t.anchor.a1(), c.anchor) << c.location;
        ASSERT_TRUE(t.last_range);
        EXPECT_EQ(t.last_range->a1(), c.last_range) << c.location;
    }
}

TEST(PivotTables, WhereTheValuesGo) {
    const std::string fields = R"(<pivotFields><pivotField/><pivotField/></pivotFields>)";
    const struct {
        std::string_view body;
        std::string_view attrs;
        bool on_rows;
        std::optional<std::uint64_t> position;
        std::size_t rows;
    } cases[] = {
        {R"(<rowFields><field x="-2"/><field x="0"/></rowFields>)", "", true, 0, 1},
        {R"(<rowFields><field x="0"/><field x="-2"/></rowFields>)", "", true, std::nullopt, 1},
        {R"(<rowFields><field x="-2"/><field x="0"/><field x="1"/><field x="-2"/></rowFields>)", "", true, std::nullopt, 2},
        {R"(<rowFields><field x="0"/><field x="-2"/><field x="1"/></rowFields><colFields><field x="-2"/></colFields>)", "",
         true, 1, 2},
        {R"(<rowFields><field x="0"/></rowFields><colFields><field x="-2"/></colFields>)", R"(dataOnRows="1")", false,
         std::nullopt, 1},
        {R"(<rowFields><field x="0"/><field x="1"/></rowFields>)", R"(dataOnRows="1" dataPosition="1")", true, 1, 2},
        {R"(<rowFields><field x="0"/><field x="1"/></rowFields>)", R"(dataOnRows="1" dataPosition="2")", true,
         std::nullopt, 2},
        {R"(<rowFields><field x="0"/></rowFields>)", R"(dataPosition="0")", false, std::nullopt, 1},
        {R"(<rowFields><field x="-1"/><field/><field x="zero"/><other x="1"/><field x="7"/></rowFields>)", "", false,
         std::nullopt, 1},
    };
    for (const auto& c : cases) {
        const PivotTable t = one_table(fields + std::string(c.body), c.attrs);
        EXPECT_EQ(t.values_on_rows, c.on_rows) << c.body;
        EXPECT_EQ(t.values_position, c.position) << c.body;
        EXPECT_EQ(t.rows.size(), c.rows) << c.body;
    }
}

TEST(PivotTables, RowAndColumnFieldsWithTheirItems) {
    const PivotTable t = one_table(R"(<pivotFields>
        <pivotField axis="axisRow" sortType="descending"><items count="5">
            <item x="0" sd="0"/><item x="1" h="1"/><item x="2"/><item x="9" sd="0"/><item t="default" h="1"/></items></pivotField>
        <pivotField sortType="manual"><items><item x="2" h="1" sd="0"/><item t="data" x="1"/><item/></items></pivotField>
        <pivotField sortType="ascending"/>
        </pivotFields>
        <rowFields><field x="0"/><field x="0"/><field x="3"/></rowFields>
        <colFields><field x="1"/><field x="2"/></colFields>)");
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.rows[0], (PivotField{"Region", PivotSort::Desc, PivotDateGroup::None, {"x"}, {}}));
    EXPECT_EQ(t.rows[1], t.rows[0]);
    ASSERT_EQ(t.columns.size(), 2u);
    // A field in manual order keeps its items' order.
    EXPECT_EQ(t.columns[0], (PivotField{"Date", PivotSort::None, PivotDateGroup::None, {"z"}, {"z", "y"}}));
    EXPECT_EQ(t.columns[1], (PivotField{"Sales", PivotSort::Asc, PivotDateGroup::None, {}, {}}));
    const std::vector<PivotFilter> filters = {{"Region", labels({"x", "z"})}, {"Date", labels({"y"})}};
    EXPECT_EQ(t.filters, filters);
}

TEST(PivotTables, PageFieldsFilterBeforeHiddenItems) {
    const PivotTable t = one_table(R"(<pivotFields><pivotField><items><item x="0"/><item x="1" h="true"/></items></pivotField>
        <pivotField/><pivotField><items><item x="0" h="1"/><item x="1"/><item x="2"/></items></pivotField></pivotFields>
        <rowFields><field x="2"/></rowFields>
        <pageFields><pageField fld="1" item="5"/><pageField fld="1" item="1"/><pageField fld="0"/><pageField fld="2"/>
        <pageField fld="-1"/><pageField item="0"/><pageField fld="3"/><pageField fld="1" item="-1"/></pageFields>)");
    // Report filters keep their items' order.
    const std::vector<PivotFilter> filters = {{"Date", std::nullopt, {}},
                                              {"Date", labels({"y"}), {}},
                                              {"Region", labels({"x"}), {"x", "y"}},
                                              {"Sales", labels({"y", "z"}), {"x", "y", "z"}},
                                              {"Date", std::nullopt, {}},
                                              {"Sales", labels({"y", "z"}), {}}};
    EXPECT_EQ(t.filters, filters);
}

TEST(PivotTables, FieldsTheModelCannotTake) {
    const std::string cache = cache_xml(R"(<cacheFields>
        <cacheField name="Date"><sharedItems><d v="2024-01-15T00:00:00"/></sharedItems>
            <fieldGroup base="0"><rangePr groupBy="days"/><groupItems><s v="15-Jan"/></groupItems></fieldGroup></cacheField>
        <cacheField name="Years" databaseField="0"><fieldGroup base="0"><rangePr groupBy="years"/>
            <groupItems><s v="2024"/></groupItems></fieldGroup></cacheField>
        <cacheField name="Kind"><fieldGroup base="1"><discretePr/><groupItems><s v="Group1"/></groupItems></fieldGroup></cacheField>
        <cacheField name="Twice" formula="Sales*2" databaseField="0"/>
        <cacheField name="Derived" databaseField="0"/>
        <cacheField name="Orphan" databaseField="0"><fieldGroup base="9"><rangePr groupBy="months"/></fieldGroup></cacheField>
    </cacheFields>)");
    std::vector<std::string> warnings;
    const PivotTable t = one_table(R"(<pivotFields><pivotField><items><item x="0" sd="0"/></items></pivotField>
        <pivotField><items><item x="0" sd="0"/></items></pivotField></pivotFields>
        <rowFields><field x="0"/><field x="1"/><field x="2"/><field x="3"/><field x="4"/><field x="5"/></rowFields>
        <pageFields><pageField fld="3"/></pageFields>)",
                                   "", &warnings, cache);
    const std::vector<PivotField> rows = {{"Date", PivotSort::None, PivotDateGroup::Days, {"15-Jan"}, {}},
                                          {"Date", PivotSort::None, PivotDateGroup::Years, {"2024"}, {}},
                                          {"Kind", PivotSort::None, PivotDateGroup::None, {}, {}}};
    EXPECT_EQ(t.rows, rows);
    EXPECT_TRUE(t.filters.empty());
    const std::vector<std::string> expected = {
        "calculated PivotTable fields are not supported",  // the page field comes first
        "PivotTable grouping of \"Kind\" is not supported; the field is ungrouped",
        "PivotTable field \"Derived\" (grouped items) is not supported",
    };
    EXPECT_EQ(warnings, expected);
    EXPECT_EQ(t.calculated_fields, (std::vector<PivotCalcField>{{"Twice", "=Sales*2"}}));
}

TEST(PivotTables, ValueFields) {
    const struct {
        std::string_view attrs;
        PivotValue value;
        std::vector<std::string> warnings;
    } cases[] = {
        {R"(fld="2")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, {}}, {}},
        {R"(fld="2" name="")", {"Sales", PivotFunc::Sum, "", PivotShowAs::Normal, {}}, {}},
        {R"(fld="0" subtotal="countNums")", {"Region", PivotFunc::CountNumbers, "Count of Region", PivotShowAs::Normal, {}},
         {}},
        {R"(fld="2" subtotal="stdDevp")", {"Sales", PivotFunc::StdDevP, "StdDevp of Sales", PivotShowAs::Normal, {}}, {}},
        {R"(fld="2" subtotal="varp" name=" Var ")", {"Sales", PivotFunc::VarP, " Var ", PivotShowAs::Normal, {}}, {}},
        {R"(fld="2" subtotal="stdDevP")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, {}},
         {"PivotTable function stdDevP is not supported; using Sum"}},
        {R"(fld="2" showDataAs="percentOfTotal")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::PercentOfGrandTotal, {}},
         {}},
        {R"(fld="2" showDataAs="runTotal")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::RunningTotal, {}}, {}},
        {R"(fld="2" showDataAs="difference")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, {}},
         {"PivotTable show-values-as difference is not supported"}},
        {R"(fld="2" numFmtId="14")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, "m/d/yyyy"}, {}},
        {R"(fld="2" numFmtId="164")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, "0.0%"}, {}},
        {R"(fld="2" numFmtId="0")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, {}}, {}},
        {R"(fld="2" numFmtId="170")", {"Sales", PivotFunc::Sum, "Sum of Sales", PivotShowAs::Normal, {}}, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        const PivotTable t = one_table("<dataFields><dataField " + std::string(c.attrs) + "/></dataFields>", "", &warnings);
        EXPECT_EQ(t.values, std::vector<PivotValue>{c.value}) << c.attrs;
        EXPECT_EQ(warnings, c.warnings) << c.attrs;
    }
}

TEST(PivotTables, ShowAsOfANewerProgramWins) {
    const struct {
        std::string_view ext;
        PivotShowAs show_as;
        std::vector<std::string> warnings;
    } cases[] = {
        {R"(<ext uri="a"><dataField pivotShowAs="rankDescending"/></ext>)", PivotShowAs::Rank, {}},
        {R"(<ext uri="a"><other/></ext><ext uri="b"><x:dataField xmlns:x="urn:x" pivotShowAs="percentOfParent"/></ext>)",
         PivotShowAs::Normal, {"PivotTable show-values-as percentOfParent is not supported"}},
        {R"(<ext uri="a"><dataField sourceField="1"/><dataField pivotShowAs="rankAscending"/></ext>)",
         PivotShowAs::PercentOfRowTotal, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        const PivotTable t = one_table(R"(<dataFields><dataField fld="2" showDataAs="percentOfRow"><extLst>)" +
                                           std::string(c.ext) + "</extLst></dataField></dataFields>",
                                       "", &warnings);
        ASSERT_EQ(t.values.size(), 1u) << c.ext;
        EXPECT_EQ(t.values[0].show_as, c.show_as) << c.ext;
        EXPECT_EQ(warnings, c.warnings) << c.ext;
    }
}

TEST(PivotTables, ValueFieldsOnAnyCacheFieldInOrder) {
    const std::string cache = cache_xml(R"(<cacheFields><cacheField name=" Sales "/>
        <cacheField name="Double" formula="Sales*2" databaseField="0"/></cacheFields>)");
    std::vector<std::string> warnings;
    const PivotTable t = one_table(R"(<dataFields><dataField fld="0"/><dataField fld="2"/><dataField/>
        <dataField fld="1" subtotal="max"/></dataFields>)",
                                   "", &warnings, cache);
    const std::vector<PivotValue> values = {{" Sales ", PivotFunc::Sum, "Sum of  Sales ", PivotShowAs::Normal, {}},
                                            {"Double", PivotFunc::Max, "Max of Double", PivotShowAs::Normal, {}}};
    EXPECT_EQ(t.values, values);
    EXPECT_TRUE(warnings.empty());
}

TEST(PivotTables, CalculatedFieldsOncePerNameIgnoringCase) {
    const std::string cache = cache_xml(R"(<cacheFields><cacheField name="Revenue"/>
        <cacheField name="Double" formula=" Revenue*2 " databaseField="0"/>
        <cacheField name="DOUBLE" formula="Revenue*3" databaseField="0"/>
        <cacheField name="Kept" formula="=Revenue/2" databaseField="0"/>
        <cacheField name=" " formula="Revenue" databaseField="0"/></cacheFields>)");
    const PivotTable t = one_table("", "", nullptr, cache);
    const std::vector<PivotCalcField> fields = {{"Double", "=Revenue*2"}, {"Kept", "=Revenue/2"}};
    EXPECT_EQ(t.calculated_fields, fields);
}

TEST(PivotTables, LayoutTotalsAndStyle) {
    const std::string two = R"(<pivotFields><pivotField compact="0" outline="0" defaultSubtotal="0"/>
        <pivotField compact="0" subtotalTop="false"/></pivotFields>)";
    const struct {
        std::string_view what;
        std::string body;
        std::string_view attrs;
        PivotLayout layout;
        bool subtotals, subtotals_top;
    } cases[] = {
        {"first row field", two + R"(<rowFields><field x="-2"/><field x="0"/></rowFields>)", "", PivotLayout::Tabular,
         false, true},
        {"first column field", two + R"(<colFields><field x="-2"/><field x="0"/><field x="1"/></colFields>)", "",
         PivotLayout::Tabular, false, true},
        {"a row field before a column field", two + R"(<rowFields><field x="1"/></rowFields><colFields><field x="0"/></colFields>)",
         "", PivotLayout::Outline, true, false},
        {"no pivotField", R"(<rowFields><field x="0"/></rowFields>)", R"(compact="0")", PivotLayout::Tabular, true, true},
        {"table compact", "", "", PivotLayout::Compact, true, true},
        {"table outline", "", R"(compact="0" outline="1")", PivotLayout::Outline, true, true},
    };
    for (const auto& c : cases) {
        const PivotTable t = one_table(c.body, c.attrs);
        EXPECT_EQ(t.layout, c.layout) << c.what;
        EXPECT_EQ(t.subtotals, c.subtotals) << c.what;
        EXPECT_EQ(t.subtotals_top, c.subtotals_top) << c.what;
    }

    const PivotTable plain = one_table("");
    EXPECT_EQ(plain.style, "");
    EXPECT_TRUE(plain.grand_totals_rows && plain.grand_totals_cols && plain.show_headers);
    const PivotTable styled =
        one_table(R"(<pivotTableStyleInfo name="PivotStyleMedium9" showRowStripes="1"/>)",
                  R"(rowGrandTotals="0" colGrandTotals="false" showHeaders="0")");
    EXPECT_EQ(styled.style, "PivotStyleMedium9");
    EXPECT_FALSE(styled.grand_totals_rows || styled.grand_totals_cols || styled.show_headers);
}

TEST(PivotTables, CalculatedItemsAndLabelFiltersAreLeftOut) {
    const std::string warning = "PivotTable \"Report\": calculated items and label/value filters are not supported";
    const struct {
        std::string_view body;
        bool warned;
    } cases[] = {
        {R"(<calculatedItems><calculatedItem formula="1"/></calculatedItems>)", true},
        {R"(<filters count="1"><filter fld="0" type="captionEqual"/></filters>)", true},
        {R"(<filters count="0"/>)", false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> warnings;
        const PivotTable t = one_table(std::string(c.body) + R"(<rowFields><field x="0"/></rowFields>)",
                                       R"(name="Report")", &warnings);
        EXPECT_EQ(t.rows.size(), 1u) << c.body;
        EXPECT_EQ(warnings, c.warned ? std::vector{warning} : std::vector<std::string>{}) << c.body;
    }
}

TEST(PivotTables, OpeningAPackageReadsEverySheetsTables) {
    const std::string sheets = R"(<sheets><sheet name="Data" r:id="rS1"/><sheet name="Report" r:id="rS2"/></sheets>)";
    const auto bytes = book(sheets + R"(<pivotCaches><pivotCache cacheId="3" r:id="rC"/></pivotCaches>)",
                            {rel("rS1", "worksheet", "worksheets/s1.xml"), rel("rS2", "worksheet", "worksheets/s2.xml"),
                             rel("rC", "pivotCacheDefinition", "pivotCache/c.xml")},
                            {{"xl/worksheets/s1.xml", worksheet("")},
                             {"xl/worksheets/s2.xml", worksheet("")},
                             {"xl/worksheets/_rels/s2.xml.rels",
                              rels({rel("r1", "pivotTable", "../pivotTables/t1.xml"),
                                    rel("r2", "pivotTable", "../pivotTables/t2.xml"),
                                    rel("r3", "pivotTable", "https://example.com/t.xml", true)})},
                             {"xl/pivotTables/t1.xml", table_xml("", R"(cacheId="3")")},
                             {"xl/pivotTables/t2.xml", table_xml("", R"(cacheId="3" name="Second")", "H3:I9")},
                             {"xl/pivotCache/c.xml", CACHE}});
    const auto read = imported(bytes);
    ASSERT_EQ(read.workbook.sheets.size(), 2u);
    EXPECT_TRUE(read.workbook.sheets[0]->pivots.empty());
    const auto& tables = read.workbook.sheets[1]->pivots;
    ASSERT_EQ(tables.size(), 2u) << ::testing::PrintToString(read.report.warnings());
    EXPECT_EQ(tables[0].name, "PivotTable1");
    EXPECT_EQ(tables[1].name, "Second");
    EXPECT_EQ(tables[1].id, 2u);
    EXPECT_EQ(tables[1].source, "Data!$A$1:$D$20");
    EXPECT_EQ(read.report.warnings(), std::vector<std::string>{"no styles part"});
}

TEST(PivotTables, OversizedParts) {
    const std::string padding(3000, ' ');
    const auto package = [&](bool big_table, bool big_cache) {
        return Package()
            .cache("c1.xml", CACHE + (big_cache ? "<!--" + padding + "-->" : ""))
            .table(0, table_xml(big_table ? "<!--" + padding + "-->" : ""))
            .table(0, table_xml("", "", "B3:C9"));
    };
    const package::Limits limits{.part = 2048};
    const Read big_cache = package(false, true).read({}, limits);
    EXPECT_EQ(big_cache.error, "");
    ASSERT_EQ(big_cache.sheets.size(), 1u);
    EXPECT_TRUE(big_cache.sheets[0].empty());
    EXPECT_TRUE(big_cache.warnings.empty()) << "an oversized cache drops its tables silently";

    const Read big_table = package(true, false).read({}, limits);
    EXPECT_TRUE(big_table.error.starts_with("the file is too large")) << big_table.error;
}

TEST(PivotTables, AnOversizedTablePartEndsTheImport) {
    const std::string padding(3000, ' ');
    const auto bytes = book(R"(<sheets><sheet name="S" r:id="rS"/></sheets>)", {rel("rS", "worksheet", "s.xml")},
                            {{"xl/s.xml", worksheet("")},
                             {"xl/_rels/s.xml.rels", rels({rel("r1", "pivotTable", "t.xml")})},
                             {"xl/t.xml", table_xml("<!--" + padding + "-->")}});
    const auto read = read::read_xlsx(bytes, package::Limits{.part = 2048});
    ASSERT_FALSE(read);
    EXPECT_TRUE(read.error().display().starts_with("the file is too large")) << read.error().display();
}
