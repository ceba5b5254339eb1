#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/cf_rule_xml.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_core::addr::RangeRef;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::features::CondFormat;
using orlith_model::style::Color;

namespace {

CondFormat on(std::string_view a1, CfRule rule, bool stop = false) {
    CondFormat format;
    format.ranges = {*RangeRef::parse(a1)};
    format.rule = std::move(rule);
    format.stop_if_true = stop;
    return format;
}

std::string ext(std::uint32_t priority) {
    return "<extLst><ext uri=\"{B025F937-C7B1-47D3-B67F-A62EFF666E3E}\" "
           "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"><x14:id>" +
           sheet_write::data_bar_id(priority) + "</x14:id></ext></extLst>";
}

CfRule icons(std::string set, std::vector<CfValueKind> thresholds) {
    CfRule::IconSet rule;
    rule.set = std::move(set);
    rule.thresholds = std::move(thresholds);
    rule.show_value = true;
    return rule;
}

const std::string P0 = "<cfvo type=\"percent\" val=\"0\"/>";
std::string pct(int v) { return "<cfvo type=\"percent\" val=\"" + std::to_string(v) + "\"/>"; }
std::string num(int v) { return "<cfvo type=\"num\" val=\"" + std::to_string(v) + "\"/>"; }

}  // namespace

TEST(CfRuleXml, EveryKindAsWritten) {
    struct Case {
        const char* name;
        CondFormat format;
        std::uint32_t priority;
        std::string xml;
    };
    CfRule::Top10 bottom5;
    bottom5.bottom = true;
    bottom5.percent = true;
    bottom5.rank = 5;
    CfRule::AboveAverage below;
    below.below = true;
    below.equal = true;
    below.std_dev = 2;
    CfRule::CellIs between;
    between.a = "1";
    between.b = "A1+2";
    CfRule::DataBar automatic;
    automatic.min = CfValueKind::Min{};
    automatic.max = CfValueKind::Percentile{90};
    automatic.gradient = true;
    automatic.show_value = true;
    CfRule::DataBar solid = automatic;
    solid.gradient = false;
    solid.show_value = false;
    solid.color = Color::Rgb(0x00FF00);
    CfRule::ColorScale scale;
    scale.stops = {{CfValueKind::Min{}, Color::Rgb(0xFF0000)}, {CfValueKind::Formula{"A1*2"}, Color::Rgb(0x0000FF)}};
    const Case cases[] = {
        {"begins with", on("B2:B9", CfRule::BeginsWith{"ab", {}}), 1,
         "<cfRule type=\"beginsWith\" dxfId=\"0\" priority=\"1\" operator=\"beginsWith\" text=\"ab\"><formula>"
         "LEFT(B2,LEN(\"ab\"))=\"ab\"</formula></cfRule>"},
        {"contains a quote", on("A1", CfRule::ContainsText{"a\"b", {}}), 1,
         "<cfRule type=\"containsText\" dxfId=\"0\" priority=\"1\" operator=\"containsText\" text=\"a&quot;b\">"
         "<formula>NOT(ISERROR(SEARCH(\"a\"\"b\",A1)))</formula></cfRule>"},
        {"not contains, ends with, stop", on("C3", CfRule::NotContainsText{"x", {}}, true), 4,
         "<cfRule type=\"notContainsText\" dxfId=\"0\" priority=\"4\" stopIfTrue=\"1\" operator=\"notContains\" "
         "text=\"x\"><formula>ISERROR(SEARCH(\"x\",C3))</formula></cfRule>"},
        {"ends with", on("C3", CfRule::EndsWith{"x", {}}), 1,
         "<cfRule type=\"endsWith\" dxfId=\"0\" priority=\"1\" operator=\"endsWith\" text=\"x\"><formula>"
         "RIGHT(C3,LEN(\"x\"))=\"x\"</formula></cfRule>"},
        {"blanks", on("C5:D6", CfRule::Blanks{}), 1,
         "<cfRule type=\"containsBlanks\" dxfId=\"0\" priority=\"1\"><formula>LEN(TRIM(C5))=0</formula></cfRule>"},
        {"no blanks", on("C5:D6", CfRule::NoBlanks{}), 1,
         "<cfRule type=\"notContainsBlanks\" dxfId=\"0\" priority=\"1\"><formula>LEN(TRIM(C5))&gt;0</formula></cfRule>"},
        {"errors", on("C5", CfRule::Errors{}), 1,
         "<cfRule type=\"containsErrors\" dxfId=\"0\" priority=\"1\"><formula>ISERROR(C5)</formula></cfRule>"},
        {"no errors", on("C5", CfRule::NoErrors{}), 1,
         "<cfRule type=\"notContainsErrors\" dxfId=\"0\" priority=\"1\"><formula>NOT(ISERROR(C5))</formula></cfRule>"},
        {"duplicate", on("A1", CfRule::Duplicate{}), 2,
         "<cfRule type=\"duplicateValues\" dxfId=\"0\" priority=\"2\"></cfRule>"},
        {"unique", on("A1", CfRule::Unique{}), 2, "<cfRule type=\"uniqueValues\" dxfId=\"0\" priority=\"2\"></cfRule>"},
        {"bottom 5 percent", on("A1", bottom5), 1,
         "<cfRule type=\"top10\" dxfId=\"0\" priority=\"1\" percent=\"1\" bottom=\"1\" rank=\"5\"></cfRule>"},
        {"below, equal, two deviations", on("A1", below), 1,
         "<cfRule type=\"aboveAverage\" dxfId=\"0\" priority=\"1\" aboveAverage=\"0\" equalAverage=\"1\" "
         "stdDev=\"2\"></cfRule>"},
        {"between", on("A1", between), 1,
         "<cfRule type=\"cellIs\" dxfId=\"0\" priority=\"1\" operator=\"between\"><formula>1</formula><formula>A1+2"
         "</formula></cfRule>"},
        {"expression escaped", on("A1", CfRule::Expression{"A1<B1", {}}), 1,
         "<cfRule type=\"expression\" dxfId=\"0\" priority=\"1\"><formula>A1&lt;B1</formula></cfRule>"},
        {"last 7 days", on("A2:A10", CfRule::TimePeriod{"last7Days", {}}), 1,
         "<cfRule type=\"timePeriod\" dxfId=\"0\" priority=\"1\" timePeriod=\"last7Days\"><formula>"
         "AND(TODAY()-FLOOR(A2,1)&lt;=6,FLOOR(A2,1)&lt;=TODAY())</formula></cfRule>"},
        {"unknown period", on("A2:A10", CfRule::TimePeriod{"someday", {}}), 1,
         "<cfRule type=\"timePeriod\" dxfId=\"0\" priority=\"1\" timePeriod=\"someday\"><formula>FLOOR(A2,1)=TODAY()"
         "</formula></cfRule>"},
        {"last month", on("B1", CfRule::TimePeriod{"lastMonth", {}}), 1,
         "<cfRule type=\"timePeriod\" dxfId=\"0\" priority=\"1\" timePeriod=\"lastMonth\"><formula>"
         "AND(MONTH(B1)=MONTH(EDATE(TODAY(),0-1)),YEAR(B1)=YEAR(EDATE(TODAY(),0-1)))</formula></cfRule>"},
        {"colour scale", on("A1", scale), 3,
         "<cfRule type=\"colorScale\" priority=\"3\"><colorScale><cfvo type=\"min\"/><cfvo type=\"formula\" "
         "val=\"A1*2\"/><color rgb=\"FFFF0000\"/><color rgb=\"FF0000FF\"/></colorScale></cfRule>"},
        {"automatic gradient bar", on("A1", automatic), 3,
         "<cfRule type=\"dataBar\" priority=\"3\"><dataBar><cfvo type=\"min\"/><cfvo type=\"percentile\" val=\"90\"/>"
         "<color rgb=\"FF638EC6\"/></dataBar></cfRule>"},
        {"solid bar at 12", on("A1", solid, true), 12,
         "<cfRule type=\"dataBar\" priority=\"12\" stopIfTrue=\"1\"><dataBar showValue=\"0\"><cfvo type=\"min\"/>"
         "<cfvo type=\"percentile\" val=\"90\"/><color rgb=\"FF00FF00\"/></dataBar>" + ext(12) + "</cfRule>"},
        {"4 arrows, two thresholds", on("A1", icons("4Arrows", {CfValueKind::Number{1},
                                                                CfValueKind::Number{2}})), 1,
         "<cfRule type=\"iconSet\" priority=\"1\"><iconSet iconSet=\"4Arrows\">" + P0 + pct(25) + pct(50) + pct(75) +
             "</iconSet></cfRule>"},
        {"4 arrows, three thresholds", on("A1", icons("4Arrows", {CfValueKind::Number{1}, CfValueKind::Number{2},
                                                                  CfValueKind::Number{3}})), 1,
         "<cfRule type=\"iconSet\" priority=\"1\"><iconSet iconSet=\"4Arrows\">" + P0 + num(1) + num(2) + num(3) +
             "</iconSet></cfRule>"},
        {"4 arrows, four thresholds", on("A1", icons("4Arrows", {CfValueKind::Number{0}, CfValueKind::Number{1},
                                                                 CfValueKind::Number{2}, CfValueKind::Number{3}})), 1,
         "<cfRule type=\"iconSet\" priority=\"1\"><iconSet iconSet=\"4Arrows\">" + num(0) + num(1) + num(2) + num(3) +
             "</iconSet></cfRule>"},
        {"a leading 9 gives five", on("A1", icons("9X", {})), 1,
         "<cfRule type=\"iconSet\" priority=\"1\"><iconSet iconSet=\"9X\">" + P0 + pct(20) + pct(40) + pct(60) +
             pct(80) + "</iconSet></cfRule>"},
    };
    for (const auto& c : cases) {
        write::Out out;
        EXPECT_EQ(sheet_write::cf_rule_xml(c.format, c.priority, out), c.xml) << c.name;
    }
}

TEST(CfRuleXml, EqualLooksShareOneFormatAndIconFlagsFollowTheName) {
    write::Out out;
    orlith_model::style::Style bold;
    bold.font.bold = true;
    CfRule::Blanks a;
    a.style.value = orlith_core::Shared<orlith_model::style::Style>(bold);
    const auto first = sheet_write::cf_rule_xml(on("A1", a), 1, out);
    const auto second = sheet_write::cf_rule_xml(on("B1", CfRule::Unique{a.style}), 2, out);
    const auto plain = sheet_write::cf_rule_xml(on("B1", CfRule::Unique{}), 3, out);
    EXPECT_NE(first.find("dxfId=\"0\""), std::string::npos);
    EXPECT_NE(second.find("dxfId=\"0\""), std::string::npos);
    EXPECT_NE(plain.find("dxfId=\"1\""), std::string::npos);

    CfRule::IconSet flagged;
    flagged.set = "3\"x";
    flagged.reverse = true;
    EXPECT_EQ(sheet_write::cf_rule_xml(on("A1", flagged), 1, out),
              "<cfRule type=\"iconSet\" priority=\"1\"><iconSet iconSet=\"3&quot;x\" reverse=\"1\" showValue=\"0\">" +
                  P0 + pct(33) + pct(67) + "</iconSet></cfRule>");
}

TEST(CfRuleXml, SheetPrioritiesAndTheDataBarExtension) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    CfRule::DataBar bar;
    bar.min = CfValueKind::Number{1.5};
    bar.max = CfValueKind::Formula{"$A$1"};
    sheet.cond_formats = {on("A1", CfRule::Duplicate{}), on("B1:B2", bar), on("C1", CfRule::Unique{})};
    sheet.cond_formats[0].priority = 5;
    sheet.cond_formats[1].priority = 2;
    sheet.cond_formats[2].priority = 5;
    sheet.cond_formats.push_back(on("A1", bar));
    sheet.cond_formats.back().ranges.clear();  // numbered, never written
    sheet.cond_formats.back().priority = 1;
    write::Out out;
    const auto xml = sheet_write::write_sheet(book, 0, false, out).xml;
    const auto at = [&](std::string_view s) { return xml.find(s); };
    EXPECT_LT(at("sqref=\"A1\"><cfRule type=\"duplicateValues\" dxfId=\"0\" priority=\"3\""),
              at("sqref=\"B1:B2\"><cfRule type=\"dataBar\" priority=\"2\""));
    EXPECT_LT(at("sqref=\"B1:B2\"><cfRule type=\"dataBar\" priority=\"2\""),
              at("sqref=\"C1\"><cfRule type=\"uniqueValues\" dxfId=\"0\" priority=\"4\""));
    const std::string extension =
        "<extLst><ext uri=\"{78C0D931-6437-407d-A8A1-0F90B4350D7D}\" "
        "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\" "
        "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><x14:conditionalFormattings>"
        "<x14:conditionalFormatting><x14:cfRule type=\"dataBar\" id=\"{00000000-0000-0000-0000-000000000002}\">"
        "<x14:dataBar gradient=\"0\"><x14:cfvo type=\"num\"><xm:f>1.5</xm:f></x14:cfvo><x14:cfvo type=\"formula\">"
        "<xm:f>$A$1</xm:f></x14:cfvo></x14:dataBar></x14:cfRule><xm:sqref>B1:B2</xm:sqref>"
        "</x14:conditionalFormatting></x14:conditionalFormattings></ext></extLst></worksheet>";
    EXPECT_TRUE(xml.ends_with(extension)) << xml;
    EXPECT_EQ(xml.find("priority=\"1\""), std::string::npos);
}

TEST(SheetWriteExtensions, SparklinesAlone) {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    sheet.name = "My Sheet";
    using orlith_model::features::SparklineKind;
    sheet.sparklines = {{{0, 5}, "A1:E1", SparklineKind::Line, Color::Auto(), false},
                        {{1, 5}, "Other!A2:E2", SparklineKind::WinLoss, Color::Rgb(0x112233), true}};
    write::Out out;
    const auto xml = sheet_write::write_sheet(book, 0, false, out).xml;
    EXPECT_TRUE(xml.ends_with(
        "<extLst><ext uri=\"{05C60535-1F16-4fd2-B633-F4F36F0B64E0}\" "
        "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\"><x14:sparklineGroups "
        "xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\"><x14:sparklineGroup "
        "displayEmptyCellsAs=\"gap\"><x14:colorSeries rgb=\"FF376092\"/><x14:sparklines><x14:sparkline><xm:f>'My "
        "Sheet'!A1:E1</xm:f><xm:sqref>F1</xm:sqref></x14:sparkline></x14:sparklines></x14:sparklineGroup>"
        "<x14:sparklineGroup displayEmptyCellsAs=\"gap\" type=\"stacked\" markers=\"1\"><x14:colorSeries "
        "rgb=\"FF112233\"/><x14:sparklines><x14:sparkline><xm:f>Other!A2:E2</xm:f><xm:sqref>F2</xm:sqref>"
        "</x14:sparkline></x14:sparklines></x14:sparklineGroup></x14:sparklineGroups></ext></extLst></worksheet>"))
        << xml;
}
