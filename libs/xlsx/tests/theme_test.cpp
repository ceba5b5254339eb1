#include <gtest/gtest.h>

#include <string>

#include "orlith_xlsx/theme/theme.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "parsed.h"

using orlith_model::style::Theme;
using orlith_xlsx::theme::read_theme;
using orlith_xlsx::theme::write_theme;

namespace {

// A theme part whose colour scheme holds the given slots.
std::string with_scheme(std::string_view slots) {
    return "<a:theme xmlns:a=\"x\" name=\"T\"><a:themeElements><a:clrScheme name=\"T\">" + std::string(slots) +
           "</a:clrScheme></a:themeElements></a:theme>";
}

}  // namespace

TEST(ReadTheme, ReadsSchemeColours) {
    const Theme defaults;
    struct Case {
        std::string slot;
        std::size_t index;
        std::uint32_t want;
    };
    const Case cases[] = {
        {"<a:dk1><a:sysClr val=\"windowText\" lastClr=\"000000\"/></a:dk1>", 1, 0x000000},
        {"<a:dk1><a:sysClr val=\"windowText\" lastClr=\"102030\"/></a:dk1>", 1, 0x102030},
        {"<a:lt1><a:sysClr val=\"window\"/></a:lt1>", 0, 0xFFFFFF},
        {"<a:dk1><a:sysClr val=\"windowText\" lastClr=\"zz\"/></a:dk1>", 1, 0x000000},
        {"<a:lt1><a:sysClr val=\"menu\"/></a:lt1>", 0, defaults.colors[0]},
        {"<a:accent1><a:srgbClr val=\"ff0000\"/></a:accent1>", 4, 0xFF0000},
        {"<a:accent2><a:srgbClr val=\" 00B0F0 \"/></a:accent2>", 5, 0x00B0F0},
        {"<a:accent3><a:srgbClr val=\"12345678\"/></a:accent3>", 6, 0x345678},
        {"<a:accent4><a:srgbClr val=\"+0000FF\"/></a:accent4>", 7, 0x0000FF},
        {"<a:accent5><a:srgbClr val=\"123456789\"/></a:accent5>", 8, defaults.colors[8]},
        {"<a:dk2><a:srgbClr val=\"GG0000\"/><a:sysClr val=\"window\"/></a:dk2>", 3, defaults.colors[3]},
        {"<a:dk2><a:srgbClr/><a:sysClr val=\"window\"/></a:dk2>", 3, 0xFFFFFF},
        {"<a:hlink><a:srgbClr val=\"-1\"/></a:hlink>", 10, defaults.colors[10]},
        {"<a:folHlink><a:srgbClr val=\"\"/></a:folHlink>", 11, defaults.colors[11]},
        {"<a:lt2><a:srgbClr val=\"ABCDEF\"/></a:lt2>", 2, 0xABCDEF},
    };
    for (const auto& c : cases) {
        const Theme theme = read_theme(parsed(with_scheme(c.slot)));
        EXPECT_EQ(theme.colors[c.index], c.want) << c.slot;
        for (std::size_t i = 0; i < Theme::COLOR_COUNT; ++i) {
            if (i != c.index) {
                EXPECT_EQ(theme.colors[i], defaults.colors[i]) << c.slot << " slot " << i;
            }
        }
    }
}

TEST(ReadTheme, NameAndFontsFallBackToTheDefaults) {
    const Theme no_elements = read_theme(parsed("<a:theme name=\"Mine\"/>"));
    Theme want;
    want.name = "Mine";
    EXPECT_EQ(no_elements, want);
    EXPECT_EQ(read_theme(parsed("<a:theme name=\"\"/>")).name.view(), "");

    const Theme fonts = read_theme(parsed(
        "<a:theme><a:themeElements><a:fontScheme><a:majorFont><a:latin typeface=\"Cambria\"/></a:majorFont>"
        "<a:minorFont><a:latin typeface=\"\"/></a:minorFont></a:fontScheme></a:themeElements></a:theme>"));
    EXPECT_EQ(fonts.major_font.view(), "Cambria");
    EXPECT_EQ(fonts.minor_font.view(), "Calibri");
    EXPECT_EQ(fonts.name.view(), "Kestro");
}

TEST(WriteTheme, WritesTheDefaultThemeAndReadsItBack) {
    const std::string text = write_theme(Theme{});
    const std::string head = std::string(orlith_xlsx::xml::DECLARATION) + "<a:theme xmlns:a=\"" +
                             std::string(orlith_xlsx::write::uri::DRAWINGML_MAIN) +
                             "\" name=\"Kestro\"><a:themeElements><a:clrScheme name=\"Kestro\"><a:dk1><a:srgbClr "
                             "val=\"000000\"/></a:dk1><a:lt1><a:srgbClr val=\"FFFFFF\"/></a:lt1>";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_NE(text.find("<a:latin typeface=\"Calibri\"/>"), std::string::npos);
    EXPECT_TRUE(text.ends_with("</a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>"));
    EXPECT_EQ(read_theme(parsed(text)), Theme{});

    Theme custom;
    custom.name = "A&\"B";
    custom.colors[4] = 0xFF0000;
    custom.major_font = "Cambria <x>";
    EXPECT_NE(write_theme(custom).find("<a:accent1><a:srgbClr val=\"FF0000\"/></a:accent1>"), std::string::npos);
    EXPECT_EQ(read_theme(parsed(write_theme(custom))), custom);
}

TEST(WriteTheme, AnEmptyNameIsWrittenAsKestroInAllThreePlaces) {
    Theme theme;
    theme.name = "";
    const std::string text = write_theme(theme);
    std::size_t count = 0;
    for (std::size_t at = text.find("name=\"Kestro\""); at != std::string::npos; at = text.find("name=\"Kestro\"", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 4u);  // theme, colour scheme, font scheme and the fixed format scheme
    EXPECT_EQ(text.find("name=\"\""), std::string::npos);
}
