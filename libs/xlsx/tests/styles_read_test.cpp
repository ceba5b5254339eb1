#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_xlsx/styles/palette.h"
#include "orlith_xlsx/styles/read.h"
#include "orlith_xlsx/tables/builtin_formats.h"
#include "parsed.h"

using namespace orlith_xlsx::styles;
namespace st = orlith_model::style;
using st::Color;

namespace {

const std::vector<std::uint32_t> THREE = {0x111111, 0x222222, 0x333333};

template <typename T>
T changed(std::function<void(T&)> change) {
    T value;
    change(value);
    return value;
}

st::Fill solid(Color fg) { return {st::PatternType::Solid, fg, Color::Auto()}; }

}  // namespace

TEST(ReadColor, FollowsTheOrderOfPrecedence) {
    const auto defaults = default_palette();
    struct Case {
        std::string el;
        std::span<const std::uint32_t> palette;
        Color want;
    };
    const Case cases[] = {
        {"<c theme=\"1\"/>", defaults, Color::Theme(1, 0)},
        {"<c theme=\"1\" tint=\"0.5\"/>", defaults, Color::Theme(1, 500)},
        {"<c theme=\"4\" tint=\" -0.25 \"/>", defaults, Color::Theme(4, -250)},
        {"<c theme=\"4\" tint=\"-1.5\"/>", defaults, Color::Theme(4, -1000)},
        {"<c theme=\"4\" tint=\"1e300\"/>", defaults, Color::Theme(4, 1000)},
        {"<c theme=\"4\" tint=\"0.0004\"/>", defaults, Color::Theme(4, 0)},
        {"<c theme=\"4\" tint=\"NaN\"/>", defaults, Color::Theme(4, 0)},
        {"<c theme=\"11\"/>", defaults, Color::Theme(11, 0)},
        {"<c theme=\"12\" indexed=\"2\"/>", defaults, Color::Auto()},
        {"<c theme=\"x\" indexed=\"2\"/>", defaults, Color::Rgb(0xFF0000)},
        {"<c rgb=\"FFFF0000\"/>", defaults, Color::Rgb(0xFF0000)},
        {"<c rgb=\"FF0000\"/>", defaults, Color::Rgb(0xFF0000)},
        {"<c rgb=\"nothex\" theme=\"1\"/>", defaults, Color::Auto()},
        {"<c auto=\"1\" rgb=\"FF0000\"/>", defaults, Color::Auto()},
        {"<c auto=\"0\" rgb=\"00FF00\"/>", defaults, Color::Rgb(0x00FF00)},
        {"<c indexed=\"63\"/>", defaults, Color::Rgb(0x333333)},
        {"<c indexed=\"64\"/>", defaults, Color::Auto()},
        {"<c indexed=\"2\"/>", THREE, Color::Rgb(0x333333)},
        {"<c indexed=\"5\"/>", THREE, Color::Auto()},
        {"<c/>", defaults, Color::Auto()},
    };
    for (const auto& c : cases) EXPECT_EQ(read_color(parsed(c.el), c.palette), c.want) << c.el;
}

TEST(ReadFont, ReadsEveryChildWithItsDefault) {
    struct Case {
        std::string el;
        st::Font want;
    };
    using F = st::Font;
    const Case cases[] = {
        {"<font/>", F{}},
        {"<font><sz val=\"0.5\"/></font>", changed<F>([](F& f) { f.size = 1; })},
        {"<font><sz val=\"1000\"/></font>", changed<F>([](F& f) { f.size = 409; })},
        {"<font><sz val=\"big\"/></font>", F{}},
        {"<font><sz val=\" 10.5 \"/></font>", changed<F>([](F& f) { f.size = 10.5f; })},
        {"<font><name val=\"Arial\"/><rFont val=\"X\"/></font>", changed<F>([](F& f) { f.name = "Arial"; })},
        {"<font><rFont val=\"X\"/></font>", changed<F>([](F& f) { f.name = "X"; })},
        {"<font><name/><rFont val=\"X\"/></font>", F{}},
        {"<font><name val=\"\"/></font>", changed<F>([](F& f) { f.name = ""; })},
        {"<font><b/><i val=\"0\"/><strike val=\"true\"/></font>", changed<F>([](F& f) { f.bold = f.strike = true; })},
        {"<font><b val=\"maybe\"/></font>", changed<F>([](F& f) { f.bold = true; })},
        {"<font><u/></font>", changed<F>([](F& f) { f.underline = st::Underline::Single; })},
        {"<font><u val=\"doubleAccounting\"/></font>",
         changed<F>([](F& f) { f.underline = st::Underline::DoubleAccounting; })},
        {"<font><u val=\"none\"/></font>", F{}},
        {"<font><u val=\"wavy\"/></font>", changed<F>([](F& f) { f.underline = st::Underline::Single; })},
        {"<font><vertAlign val=\"subscript\"/></font>", changed<F>([](F& f) { f.vert = st::VertAlign::Subscript; })},
        {"<font><vertAlign val=\"up\"/></font>", F{}},
        {"<font><color theme=\"1\"/></font>", changed<F>([](F& f) { f.color = Color::Theme(1, 0); })},
        {"<font><color auto=\"1\"/></font>", F{}},
        {"<font><color theme=\"1\" tint=\"0.5\"/></font>", changed<F>([](F& f) { f.color = Color::Theme(1, 500); })},
    };
    for (const auto& c : cases) EXPECT_EQ(read_font(parsed(c.el), default_palette()), c.want) << c.el;
}

TEST(ReadFill, ReadsPatternsGradientsAndDifferentialSolids) {
    struct Case {
        std::string el;
        bool differential;
        st::Fill want;
    };
    const Color red = Color::Rgb(0xFF0000);
    const Color blue = Color::Rgb(0x0000FF);
    const std::string no_type = "<fill><patternFill><bgColor rgb=\"FFFF0000\"/></patternFill></fill>";
    const Case cases[] = {
        {no_type, true, solid(red)},
        {no_type, false, {}},
        {"<fill><patternFill/></fill>", true, {}},
        {"<fill><patternFill patternType=\"solid\"/></fill>", true, solid(Color::Auto())},
        {"<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill>", true, solid(blue)},
        {"<fill><patternFill patternType=\"none\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill>", false, {}},
        {"<fill><patternFill patternType=\"weave\"><fgColor rgb=\"FF0000FF\"/></patternFill></fill>", false, {}},
        {"<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF0000FF\"/><bgColor indexed=\"64\"/></patternFill></fill>",
         false, solid(blue)},
        {"<fill><patternFill patternType=\"darkTrellis\"><fgColor theme=\"1\"/><bgColor rgb=\"FF0000\"/></patternFill></fill>",
         false, {st::PatternType::DarkTrellis, Color::Theme(1, 0), red}},
        {"<fill><gradientFill><stop><color rgb=\"FFFF0000\"/></stop><stop><color theme=\"1\"/></stop></gradientFill></fill>",
         false, solid(red)},
        {"<fill><gradientFill><stop/></gradientFill></fill>", false, {}},
        {"<fill/>", false, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_fill(parsed(c.el), default_palette(), c.differential), c.want) << c.el;
}

TEST(ReadBorder, ReadsEdgesAndOneDiagonalForBothDirections) {
    struct Case {
        std::string el;
        st::Borders want;
    };
    using B = st::Borders;
    const st::BorderLine thin{st::BorderStyle::Thin, Color::Auto()};
    const Case cases[] = {
        {"<border diagonalUp=\"1\"><diagonal style=\"thin\"/></border>", changed<B>([&](B& b) { b.diag_up = thin; })},
        {"<border diagonalUp=\"1\" diagonalDown=\"true\"><diagonal style=\"thin\"/></border>",
         changed<B>([&](B& b) { b.diag_up = b.diag_down = thin; })},
        {"<border><diagonal style=\"thin\"/></border>", B{}},
        {"<border><start style=\"hair\"><color rgb=\"FF0000\"/></start><end style=\"slantDashDot\"/></border>",
         changed<B>([](B& b) {
             b.left = {st::BorderStyle::Hair, Color::Rgb(0xFF0000)};
             b.right = {st::BorderStyle::SlantDashDot, Color::Auto()};
         })},
        {"<border><left style=\"thick\"/><start style=\"hair\"/></border>",
         changed<B>([](B& b) { b.left = {st::BorderStyle::Thick, Color::Auto()}; })},
        {"<border><top style=\"none\"><color rgb=\"FF0000\"/></top><bottom style=\"zigzag\"/></border>", B{}},
        {"<border><top><color rgb=\"FF0000\"/></top></border>", B{}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_border(parsed(c.el), default_palette()), c.want) << c.el;
}

TEST(ReadAlignment, LimitsIndentAndMapsRotation) {
    struct Case {
        std::string el;
        st::Alignment want;
    };
    using A = st::Alignment;
    const auto rotated = [](std::int16_t r) { return changed<A>([r](A& a) { a.rotation = r; }); };
    const Case cases[] = {
        {"<alignment textRotation=\"135\"/>", rotated(-45)},
        {"<alignment textRotation=\"91\"/>", rotated(-1)},
        {"<alignment textRotation=\"180\"/>", rotated(-90)},
        {"<alignment textRotation=\"90\"/>", rotated(90)},
        {"<alignment textRotation=\"255\"/>", rotated(255)},
        {"<alignment textRotation=\"200\"/>", A{}},
        {"<alignment textRotation=\"-5\"/>", A{}},
        {"<alignment textRotation=\"99999999999999999999\"/>", A{}},
        {"<alignment indent=\"300\"/>", changed<A>([](A& a) { a.indent = 250; })},
        {"<alignment indent=\"7\" wrapText=\"1\" shrinkToFit=\"on\"/>",
         changed<A>([](A& a) { a.indent = 7, a.wrap = a.shrink = true; })},
        {"<alignment horizontal=\"centerContinuous\" vertical=\"top\"/>",
         changed<A>([](A& a) { a.h = st::HAlign::CenterAcross, a.v = st::VAlign::Top; })},
        {"<alignment horizontal=\"middle\" vertical=\"middle\"/>", A{}},
    };
    for (const auto& c : cases) EXPECT_EQ(read_alignment(parsed(c.el)), c.want) << c.el;
}

TEST(BuiltinFormat, HasThirtySixCodes) {
    int count = 0;
    for (std::uint32_t id = 0; id < 200; ++id) count += orlith_xlsx::tables::builtin_format(id).has_value();
    EXPECT_EQ(count, 36);
    EXPECT_EQ(orlith_xlsx::tables::builtin_format(14), "m/d/yyyy");
    EXPECT_EQ(orlith_xlsx::tables::builtin_format(13), "# ?\?/??");
    EXPECT_EQ(orlith_xlsx::tables::builtin_format(44), R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))");
    EXPECT_EQ(orlith_xlsx::tables::builtin_format(23), std::nullopt);
    EXPECT_EQ(orlith_xlsx::tables::builtin_format(50), std::nullopt);
}

namespace {

const char* const FONTS = "<fonts><font><sz val=\"12\"/><name val=\"Arial\"/></font><font><b/></font><font><i/></font></fonts>";
const char* const FILLS = "<fills><fill><patternFill patternType=\"none\"/></fill>"
                          "<fill><patternFill patternType=\"gray125\"/></fill>"
                          "<fill><patternFill patternType=\"solid\"><fgColor rgb=\"FF00FF00\"/></patternFill></fill></fills>";

StylesIn read(std::string_view sections, const orlith_xlsx::feature_bags::CheckboxFlags& flags = {}) {
    return read_styles(parsed("<styleSheet>" + std::string(FONTS) + FILLS + std::string(sections) + "</styleSheet>"), flags);
}

}  // namespace

TEST(ReadStyles, CellFormatsTakeWhatTheyName) {
    const StylesIn in = read(
        "<numFmts><numFmt numFmtId=\"14\" formatCode=\"yyyy-mm-dd\"/><numFmt numFmtId=\"200\"/></numFmts>"
        "<cellXfs count=\"9\">"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"0\"/>"
        "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"2\" borderId=\"0\" xfId=\"3\" applyFont=\"1\"/>"
        "<xf fontId=\"99\" fillId=\"99\"/>"
        "<xf fontId=\"1\" numFmtId=\"14\"/>"
        "<xf numFmtId=\"30\"/>"
        "<xf numFmtId=\"3\"><alignment horizontal=\"right\"/><protection locked=\"0\" hidden=\"1\"/></xf>"
        "<xf numFmtId=\"3\"><extLst><ext uri=\"{C7286773-470A-42A8-94C5-96B5CB345126}\"><xfComplement i=\"0\"/></ext>"
        "</extLst></xf>"
        "<xf numFmtId=\"3\"><extLst><ext uri=\"{C7286773-470A-42A8-94C5-96B5CB345126}\"><xfComplement i=\"1\"/></ext>"
        "</extLst></xf>"
        "</cellXfs>",
        {true, false});
    ASSERT_EQ(in.cell_xfs.size(), 8u);
    const auto& xfs = in.cell_xfs;
    EXPECT_EQ(xfs[0].font.name.view(), "Arial");
    EXPECT_EQ(xfs[0].font.size, 12.0f);
    EXPECT_EQ(xfs[0].fill, solid(Color::Rgb(0x00FF00)));
    EXPECT_EQ(xfs[0], xfs[1]) << "applyFont and xfId are not read";
    EXPECT_EQ(xfs[2].font, xfs[0].font) << "a font past the list is font 0";
    EXPECT_EQ(xfs[2].fill, st::Fill{});
    EXPECT_TRUE(xfs[3].font.bold);
    EXPECT_EQ(xfs[3].num_fmt.code(), "yyyy-mm-dd");
    EXPECT_EQ(xfs[4].num_fmt.code(), "General");
    EXPECT_EQ(xfs[5].num_fmt.code(), "#,##0");
    EXPECT_EQ(xfs[5].align.h, st::HAlign::Right);
    EXPECT_EQ(xfs[5].protection, (st::Protection{false, true}));
    EXPECT_EQ(xfs[6].num_fmt.code(), "checkbox");
    EXPECT_EQ(xfs[7].num_fmt.code(), "#,##0") << "a false flag keeps the format";
    EXPECT_EQ(in.num_fmts.size(), 1u);
}

TEST(ReadStyles, WithoutFontsAFormatKeepsTheDefaultFont) {
    const StylesIn in = read_styles(parsed("<styleSheet><cellXfs><xf fontId=\"0\"/></cellXfs></styleSheet>"), {});
    ASSERT_EQ(in.cell_xfs.size(), 1u);
    EXPECT_EQ(in.cell_xfs[0], st::default_style());
    EXPECT_EQ(in.indexed_colors.size(), 64u);
}

TEST(ReadStyles, NamedStylesSkipNormalAndDanglingFormats) {
    const StylesIn in = read(
        "<cellStyleXfs><xf fontId=\"1\"/><xf fontId=\"2\"/><xf numFmtId=\"10\"/></cellStyleXfs>"
        "<cellStyles><cellStyle name=\"Normal\" xfId=\"0\"/><cellStyle name=\"Lost\" xfId=\"7\"/>"
        "<cellStyle xfId=\"1\"/><cellStyle name=\"Slanted\" xfId=\"1\"/><cellStyle name=\"Share\" xfId=\"2\"/>"
        "</cellStyles>");
    ASSERT_EQ(in.named.size(), 2u);
    EXPECT_EQ(in.named[0].first, "Slanted");
    EXPECT_TRUE(in.named[0].second.font.italic);
    EXPECT_EQ(in.named[1].second.num_fmt.code(), "0.00%");
}

TEST(ReadStyles, DifferentialFormatsKeepTheDefaultFace) {
    const StylesIn in = read(
        "<dxfs><dxf><font><b/><sz val=\"20\"/><name val=\"Arial\"/><color rgb=\"FFFF0000\"/></font></dxf>"
        "<dxf><numFmt numFmtId=\"10\"/><fill><patternFill><bgColor rgb=\"FF0000FF\"/></patternFill></fill></dxf>"
        "<dxf><numFmt numFmtId=\"10\" formatCode=\"0.0\"/><border><left style=\"thin\"/></border>"
        "<protection locked=\"0\"/></dxf></dxfs>");
    ASSERT_EQ(in.dxfs.size(), 3u);
    st::Style bold;
    bold.font.bold = true;
    bold.font.color = Color::Rgb(0xFF0000);
    EXPECT_EQ(in.dxfs[0], bold);
    EXPECT_EQ(in.dxfs[1].num_fmt.code(), "0.00%");
    EXPECT_EQ(in.dxfs[1].fill, solid(Color::Rgb(0x0000FF)));
    EXPECT_EQ(in.dxfs[2].num_fmt.code(), "0.0");
    EXPECT_EQ(in.dxfs[2].borders.left.style, st::BorderStyle::Thin);
    EXPECT_FALSE(in.dxfs[2].protection.locked);
}

TEST(ReadStyles, AFilesPaletteReplacesTheDefaultWhole) {
    const StylesIn in = read_styles(
        parsed("<styleSheet><colors><indexedColors><rgbColor rgb=\"FF010203\"/><rgbColor theme=\"1\"/>"
               "<rgbColor rgb=\"FF0A0B0C\"/></indexedColors></colors>"
               "<fonts><font><color indexed=\"2\"/></font><font><color indexed=\"5\"/></font></fonts>"
               "<cellXfs><xf fontId=\"0\"/><xf fontId=\"1\"/></cellXfs></styleSheet>"),
        {});
    EXPECT_EQ(in.indexed_colors, (std::vector<std::uint32_t>{0x010203, 0, 0x0A0B0C}));
    ASSERT_EQ(in.cell_xfs.size(), 2u);
    EXPECT_EQ(in.cell_xfs[0].font.color, Color::Rgb(0x0A0B0C));
    EXPECT_EQ(in.cell_xfs[1].font.color, Color::Auto());
}
