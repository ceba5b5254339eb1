#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/feature_bags/checkbox.h"
#include "orlith_xlsx/styles/dxfs.h"
#include "orlith_xlsx/styles/elements_xml.h"
#include "orlith_xlsx/styles/num_fmts.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/styles/write.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "parsed.h"

using namespace orlith_xlsx::styles;
namespace st = orlith_model::style;
using orlith_model::workbook::Workbook;
using st::Color;

namespace {

const Color RED = Color::Rgb(0xFF0000);
const Color GREEN = Color::Rgb(0x00FF00);

st::Style styled(std::function<void(st::Style&)> change) {
    st::Style style;
    change(style);
    return style;
}

// The text between <name ...> and </name>, the element included.
std::string section(const std::string& text, std::string_view name) {
    const std::size_t from = text.find("<" + std::string(name) + " ");
    const std::string end = "</" + std::string(name) + ">";
    const std::size_t to = text.find(end, from);
    if (from == std::string::npos || to == std::string::npos) return "missing";
    return text.substr(from, to + end.size() - from);
}

std::string write(const Workbook& book, std::span<const st::Style> dxfs = {}) {
    return write_styles(book, dxfs, {}).text;
}

}  // namespace

TEST(WriteStyles, ANewWorkbookGivesTheMinimalPart) {
    const std::string want =
        std::string(orlith_xlsx::xml::DECLARATION) + "<styleSheet xmlns=\"" +
        std::string(orlith_xlsx::write::uri::SPREADSHEET_MAIN) +
        "\"><fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
        "<scheme val=\"minor\"/></font></fonts><fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"><bgColor indexed=\"64\"/></patternFill></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
        "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
        "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
        "<dxfs count=\"0\"></dxfs><tableStyles count=\"0\" defaultTableStyle=\"TableStyleMedium2\" "
        "defaultPivotStyle=\"PivotStyleLight16\"/></styleSheet>";
    const StylesOut out = write_styles(Workbook::make(), {}, {});
    EXPECT_EQ(out.text, want);
    EXPECT_TRUE(out.num_fmt_ids.empty());
}

TEST(WriteStyles, OneCellFormatPerStyleInIdOrder) {
    struct Case {
        st::Style style;
        std::string xf;
    };
    const std::string plain = "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"";
    const std::string checkbox_ext = "<extLst><ext uri=\"" + std::string(orlith_xlsx::feature_bags::XF_COMPLEMENT_URI) +
                                     "\" xmlns:xfpb=\"" + std::string(orlith_xlsx::write::uri::FEATURE_PROPERTY_BAG) +
                                     "\"><xfpb:xfComplement i=\"0\"/></ext></extLst>";
    const Case cases[] = {
        {st::Style{}, plain + "/>"},
        {styled([](st::Style& s) { s.num_fmt = st::NumFmt("0.000"); }),
         "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"},
        {styled([](st::Style& s) { s.num_fmt = st::NumFmt("0.000"), s.font.bold = true; }),
         "<xf numFmtId=\"164\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" applyFont=\"1\"/>"},
        {styled([](st::Style& s) { s.num_fmt = st::NumFmt(R"("$"#,##0.00_);\("$"#,##0.00\))"); }),
         "<xf numFmtId=\"165\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"},
        {styled([](st::Style& s) { s.num_fmt = st::NumFmt(R"(_(* #,##0_);_(* \(#,##0\);_(* "-"_);_(@_))"); }),
         "<xf numFmtId=\"41\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>"},
        {styled([](st::Style& s) { s.fill = {st::PatternType::Solid, RED, Color::Auto()}; }),
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>"},
        {styled([](st::Style& s) { s.fill = {st::PatternType::Gray125, Color::Auto(), Color::Auto()}; }),
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"1\" borderId=\"0\" xfId=\"0\" applyFill=\"1\"/>"},
        {styled([](st::Style& s) { s.borders.top = {st::BorderStyle::Thin, Color::Auto()}; }),
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyBorder=\"1\"/>"},
        {styled([](st::Style& s) { s.protection.locked = false; }),
         plain + " applyProtection=\"1\"><protection locked=\"0\" hidden=\"0\"/></xf>"},
        {styled([](st::Style& s) { s.align.rotation = -45; }),
         plain + " applyAlignment=\"1\"><alignment textRotation=\"135\"/></xf>"},
        {styled([](st::Style& s) { s.num_fmt = st::NumFmt("checkbox"); }), plain + ">" + checkbox_ext + "</xf>"},
    };
    Workbook book = Workbook::make();
    std::string xfs;
    for (const auto& c : cases) {
        book.styles.intern(c.style);
        xfs += c.xf;
    }
    const StylesOut out = write_styles(book, {}, {});
    EXPECT_EQ(section(out.text, "cellXfs"), "<cellXfs count=\"11\">" + xfs + "</cellXfs>");
    EXPECT_EQ(section(out.text, "numFmts"),
              "<numFmts count=\"2\"><numFmt numFmtId=\"164\" formatCode=\"0.000\"/><numFmt numFmtId=\"165\" "
              "formatCode=\"&quot;$&quot;#,##0.00_);\\(&quot;$&quot;#,##0.00\\)\"/></numFmts>");
    EXPECT_EQ(out.num_fmt_ids.at("0.000"), 164u);
}

// Built-in styles, known by their exact names, keep their ids and are marked customised.
TEST(WriteStyles, NamedStylesSkipNormalAndEmptyNames) {
    Workbook book = Workbook::make();
    const st::Style bold = styled([](st::Style& s) { s.font.bold = true; });
    const st::Style hidden = styled([](st::Style& s) { s.protection.hidden = true; });
    book.cell_styles = {{"Normal", bold}, {"", bold},     {"Bold & \"loud\"", bold},
                        {"Hidden", hidden}, {"Good", bold}, {"good", bold}};
    const std::string text = write(book);
    EXPECT_EQ(section(text, "cellStyleXfs"),
              "<cellStyleXfs count=\"5\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"><protection locked=\"1\" hidden=\"1\"/></xf>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\"/>"
              "</cellStyleXfs>");
    EXPECT_EQ(section(text, "cellStyles"),
              "<cellStyles count=\"5\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
              "<cellStyle name=\"Bold &amp; &quot;loud&quot;\" xfId=\"1\"/>"
              "<cellStyle name=\"Hidden\" xfId=\"2\"/>"
              "<cellStyle name=\"Good\" xfId=\"3\" builtinId=\"26\" customBuiltin=\"1\"/>"
              "<cellStyle name=\"good\" xfId=\"4\"/></cellStyles>");
}

TEST(WriteStyles, DifferentialFormatsWriteOnlyWhatTheyChange) {
    Dxfs dxfs;
    const st::Style bold = styled([](st::Style& s) {
        s.font.bold = true;
        s.font.color = RED;
        s.font.size = 20;
        s.fill = {st::PatternType::Solid, GREEN, Color::Auto()};
    });
    const st::Style custom = styled([](st::Style& s) {
        s.num_fmt = st::NumFmt("0.0%");
        s.borders.left = {st::BorderStyle::Thin, Color::Auto()};
        s.protection.locked = false;
        s.align.wrap = true;
    });
    EXPECT_EQ(dxf_id(dxfs, bold), 0u);
    EXPECT_EQ(dxf_id(dxfs, custom), 1u);
    EXPECT_EQ(dxf_id(dxfs, st::Style(bold)), 0u);
    ASSERT_EQ(dxfs.items.size(), 2u);
    const std::string text = write(Workbook::make(), dxfs.items);
    EXPECT_EQ(section(text, "dxfs"),
              "<dxfs count=\"2\"><dxf><font><b/><color rgb=\"FFFF0000\"/></font><fill><patternFill patternType=\"solid\">"
              "<fgColor rgb=\"FF00FF00\"/><bgColor rgb=\"FF00FF00\"/></patternFill></fill></dxf>"
              "<dxf><numFmt numFmtId=\"164\" formatCode=\"0.0%\"/><alignment wrapText=\"1\"/><border><left style=\"thin\">"
              "<color indexed=\"64\"/></left><right/><top/><bottom/><diagonal/></border></dxf></dxfs>");
}

TEST(WriteStyles, ExtraCodesJoinTheCustomFormatsLast) {
    Workbook book = Workbook::make();
    book.styles.intern(styled([](st::Style& s) { s.num_fmt = st::NumFmt("0.000"); }));
    const std::vector<std::string> extra = {"0.0000", "0.000", "0.00"};
    const StylesOut out = write_styles(book, {}, extra);
    EXPECT_EQ(out.num_fmt_ids.at("0.0000"), 165u);
    EXPECT_EQ(out.num_fmt_ids.size(), 2u);
    EXPECT_NE(out.text.find("<numFmts count=\"2\">"), std::string::npos);
}

TEST(WriteStyles, PivotFormatIdsAreTheCellFormatsChoice) {
    Workbook book = Workbook::make();
    const std::string dollars = R"("$"#,##0_);\("$"#,##0\))";
    book.styles.intern(styled([&](st::Style& s) { s.num_fmt = st::NumFmt(dollars); }));
    const auto ids = orlith_xlsx::styles::format_ids(write_styles(book, {}, std::vector<std::string>{"0.0"}).num_fmt_ids);
    EXPECT_EQ(ids.at("0.00"), 2u);
    EXPECT_EQ(ids.at("0.00%"), 10u);
    // The locale-dependent dollar code of id 5 is written as a custom format.
    EXPECT_EQ(ids.at(dollars), 164u);
    EXPECT_EQ(ids.at("0.0"), 165u);
    EXPECT_FALSE(ids.contains("0.000"));
}

TEST(StyleElements, WriteColoursFontsFillsBordersAndAlignment) {
    struct Case {
        std::string got;
        std::string want;
    };
    st::Font half;
    half.size = 10.5f;
    half.name = "A<B";
    half.underline = st::Underline::DoubleAccounting;
    half.vert = st::VertAlign::Superscript;
    half.color = Color::Theme(3, -250);
    st::Borders up;
    up.diag_up = {st::BorderStyle::DashDot, RED};
    const Case cases[] = {
        {color_attrs(Color::Auto()), "auto=\"1\""},
        {color_attrs(Color::Rgb(0x0A0B0C)), "rgb=\"FF0A0B0C\""},
        {color_attrs(Color::Theme(4, 0)), "theme=\"4\""},
        {color_attrs(Color::Theme(4, 500)), "theme=\"4\" tint=\"0.5\""},
        {font_xml(half, false, false),
         "<font><u val=\"doubleAccounting\"/><vertAlign val=\"superscript\"/><sz val=\"10.5\"/>"
         "<color theme=\"3\" tint=\"-0.25\"/><name val=\"A&lt;B\"/><family val=\"2\"/></font>"},
        {font_xml(half, true, false),
         "<font><u val=\"doubleAccounting\"/><vertAlign val=\"superscript\"/><color theme=\"3\" tint=\"-0.25\"/></font>"},
        {font_xml(st::Font{}, true, false), "<font></font>"},
        {fill_xml({st::PatternType::Solid, RED, GREEN}, true),
         "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FFFF0000\"/><bgColor rgb=\"FFFF0000\"/>"
         "</patternFill></fill>"},
        {fill_xml({st::PatternType::Gray50, Color::Auto(), GREEN}, false),
         "<fill><patternFill patternType=\"mediumGray\"><fgColor indexed=\"64\"/><bgColor rgb=\"FF00FF00\"/>"
         "</patternFill></fill>"},
        {fill_xml({st::PatternType::None, RED, GREEN}, true), "<fill><patternFill patternType=\"none\"/></fill>"},
        {border_xml(up),
         "<border diagonalUp=\"1\"><left/><right/><top/><bottom/><diagonal style=\"dashDot\"><color rgb=\"FFFF0000\"/>"
         "</diagonal></border>"},
        {line_xml("top", {st::BorderStyle::None, RED}), "<top/>"},
        {alignment_xml({}), ""},
        {alignment_xml({st::HAlign::Justify, st::VAlign::Distributed, true, true, 3, 255}),
         "<alignment horizontal=\"justify\" vertical=\"distributed\" textRotation=\"255\" wrapText=\"1\" indent=\"3\" "
         "shrinkToFit=\"1\"/>"},
        {alignment_xml({st::HAlign::General, st::VAlign::Bottom, false, false, 0, -90}),
         "<alignment textRotation=\"180\"/>"},
        {alignment_xml({st::HAlign::General, st::VAlign::Bottom, false, false, 0, 200}), "<alignment/>"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

namespace {

// Styles that between them use every pattern, border style, underline, vertical position,
// alignment, rotation sign, protection and colour kind.
std::vector<st::Style> every_kind_of_style() {
    const Color colors[] = {RED, Color::Theme(5, -300), Color::Theme(0, 0), Color::Auto()};
    std::vector<st::Style> styles;
    for (int p = 1; p <= static_cast<int>(st::PatternType::LightTrellis); ++p) {
        styles.push_back(styled([&](st::Style& s) {
            s.fill = {static_cast<st::PatternType>(p), colors[p % 4], colors[(p + 1) % 4]};
        }));
    }
    for (int b = 1; b <= static_cast<int>(st::BorderStyle::SlantDashDot); ++b) {
        styles.push_back(styled([&](st::Style& s) {
            const st::BorderLine line{static_cast<st::BorderStyle>(b), colors[b % 4]};
            s.borders.left = s.borders.bottom = line;
            if (b % 3 == 0) s.borders.diag_up = line;
            if (b % 3 == 1) s.borders.diag_down = line;
            if (b % 3 == 2) s.borders.diag_up = s.borders.diag_down = line;
        }));
    }
    for (int u = 0; u <= static_cast<int>(st::Underline::DoubleAccounting); ++u) {
        styles.push_back(styled([&](st::Style& s) {
            s.font.underline = static_cast<st::Underline>(u);
            s.font.vert = static_cast<st::VertAlign>(u % 3);
            s.font.color = colors[u % 4];
            s.font.size = 8.5f + static_cast<float>(u);
            s.font.name = u % 2 == 0 ? "Arial" : "Calibri";
            s.font.bold = u % 2 == 0;
            s.font.italic = u % 3 == 0;
            s.font.strike = u == 4;
        }));
    }
    const std::int16_t rotations[] = {1, 45, 90, -1, -45, -90, 255};
    for (int h = 0; h <= static_cast<int>(st::HAlign::Distributed); ++h) {
        styles.push_back(styled([&](st::Style& s) {
            s.align = {static_cast<st::HAlign>(h), static_cast<st::VAlign>(h % 5), h % 2 == 0, h % 3 == 0,
                       static_cast<std::uint8_t>(h * 30), rotations[h % 7]};
        }));
    }
    for (const bool locked : {true, false}) {
        for (const bool hidden : {true, false}) {
            styles.push_back(styled([&](st::Style& s) {
                s.protection = {locked, hidden};
                s.num_fmt = st::NumFmt(hidden ? "0.000;[Red]-0.000" : "m/d/yyyy");
            }));
        }
    }
    styles.push_back(styled([](st::Style& s) { s.num_fmt = st::NumFmt("checkbox"); }));
    styles.push_back(styled([](st::Style& s) { s.font.color = Color::Theme(1, 0); }));
    return styles;
}

}  // namespace

TEST(StylesRoundTrip, EveryKindOfStyleReadsBackAsWritten) {
    const std::vector<st::Style> styles = every_kind_of_style();
    Workbook book = Workbook::make();
    for (const st::Style& style : styles) book.styles.intern(style);
    ASSERT_EQ(book.styles.size(), styles.size() + 1);
    const StylesIn in = read_styles(parsed(write(book)), {true});
    ASSERT_EQ(in.cell_xfs.size(), book.styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        EXPECT_EQ(in.cell_xfs[i + 1], styles[i]) << "style " << i + 1;
    }
}
