#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

// Kept sparkline group settings come from documents too: the writer puts back only
// the names a group may hold, with their texts escaped.
namespace {

using namespace orlith_xlsx;
using orlith_model::features::Sparkline;
using orlith_model::features::SparklineKind;
using orlith_model::style::Color;

TEST(SparklineKept, SettingsFromADocumentAreDataNotMarkup) {
    auto book = orlith_model::workbook::Workbook::make();
    Sparkline line{{0, 5}, "A1:E1", SparklineKind::Line, Color::Auto(), false};
    line.kept = {.group = 1,
                 .attrs = {{"lineWeight", "1\"/><x a=\""}, {"onload", "x"}, {"rightToLeft", "1"}},
                 .colors = {{"colorHigh", Color::Rgb(0x010203)}, {"script", Color::Rgb(0x040506)}},
                 .dates = "A2:E2</xm:f><x>"};
    book.sheet_mut(0)->sparklines = {line};
    write::Out out;
    const auto xml = sheet_write::write_sheet(book, 0, false, out).xml;
    EXPECT_NE(xml.find("<x14:sparklineGroup lineWeight=\"1&quot;/&gt;&lt;x a=&quot;\" rightToLeft=\"1\">"
                       "<x14:colorSeries rgb=\"FF376092\"/><x14:colorHigh rgb=\"FF010203\"/>"
                       "<xm:f>A2:E2&lt;/xm:f&gt;&lt;x&gt;</xm:f><x14:sparklines>"),
              std::string::npos)
        << xml;
    EXPECT_EQ(xml.find("onload"), std::string::npos);
    EXPECT_EQ(xml.find("script"), std::string::npos);
}

}  // namespace
