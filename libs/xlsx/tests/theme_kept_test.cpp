#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "book_fixtures.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::workbook::Workbook;

namespace {

// A theme with a format scheme of its own, which the theme record does not hold.
constexpr std::string_view THEME =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Mine\"><a:themeElements>"
    "<a:clrScheme name=\"Mine\"><a:accent1><a:srgbClr val=\"4472C4\"/></a:accent1></a:clrScheme>"
    "<a:fmtScheme name=\"Glossy\"/></a:themeElements></a:theme>";

std::vector<std::uint8_t> themed_book(std::vector<Part> more) {
    more.insert(more.begin(), {{"xl/worksheets/s.xml", worksheet("<sheetData/>")},
                               {"xl/theme/theme1.xml", std::string(THEME)}});
    return book("<workbookPr defaultThemeVersion=\"124226\"/><sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rS\"/></sheets>",
                {rel("rS", "worksheet", "worksheets/s.xml"), rel("rT", "theme", "theme/theme1.xml")}, more);
}

std::string saved_part(const Workbook& book, std::string_view part) {
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    if (!bytes) return bytes.error().display();
    for (const auto& [name, text] : unpack(*bytes)) {
        if (name == part) return text;
    }
    return "no part " + std::string(part);
}

}  // namespace

// An unchanged theme is saved as the bytes read, its format scheme and line ends
// included; a changed one, or one whose part has relationships, is written anew. The
// workbook's theme version stays with a kept theme.
TEST(KeptTheme, AThemeAsReadIsSavedAsItsBytes) {
    const struct {
        const char* what;
        std::vector<Part> more;
        void (*edit)(Workbook&);
        bool as_read;
        bool version;
    } cases[] = {
        {"unchanged", {}, [](Workbook&) {}, true, true},
        {"a colour changed", {}, [](Workbook& b) { b.theme.colors[4] = 0xFF0000; }, false, true},
        {"with relationships",
         {{"xl/theme/_rels/theme1.xml.rels", rels({rel("rI", "image", "../media/image1.png")})},
          {"xl/media/image1.png", "png"}},
         [](Workbook&) {}, false, false},
    };
    for (const auto& c : cases) {
        Workbook book = imported(themed_book(c.more)).workbook;
        c.edit(book);
        const std::string saved = saved_part(book, "xl/theme/theme1.xml");
        EXPECT_EQ(saved == THEME, c.as_read) << c.what << ": " << saved;
        EXPECT_EQ(saved.find("Glossy") != std::string::npos, c.as_read) << c.what;
        const std::string workbook = saved_part(book, "xl/workbook.xml");
        EXPECT_EQ(workbook.find("<workbookPr defaultThemeVersion=\"124226\"/>") != std::string::npos, c.version)
            << c.what << ": " << workbook;
    }
}
