#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/drawing/media_type.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"

using namespace orlith_xlsx;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::Image;
using orlith_model::features::SharedBytes;
using orlith_model::workbook::Workbook;

namespace {

std::vector<std::string> names(const write::Out& out) {
    std::vector<std::string> all;
    for (const auto& p : out.parts) all.push_back(p.name);
    return all;
}

Image image(std::vector<std::uint8_t> bytes, std::string mime) {
    Image i;
    i.data = SharedBytes(std::move(bytes));
    i.mime = std::move(mime);
    return i;
}

Chart chart(ChartKind kind) {
    Chart c;
    c.kind = kind;
    return c;
}

}  // namespace

TEST(DrawingWrite, MediaAndChartPartsNumberedAcrossTheSave) {
    auto book = Workbook::make();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Two")));
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Three")));
    book.sheet_mut(0)->images = {image({}, "image/png"), image({0xFF, 0xD8, 0xFF}, "application/octet-stream")};
    book.sheet_mut(0)->charts = {chart(ChartKind::Pie), chart(ChartKind::Histogram)};
    book.sheet_mut(1)->images = {image({1, 2, 3, 4}, "IMAGE/GIF")};
    book.sheet_mut(2)->shapes.emplace_back();
    write::Out out;
    const auto first = sheet_write::write_sheet(book, 0, false, out);
    const auto second = sheet_write::write_sheet(book, 1, false, out);
    const auto third = sheet_write::write_sheet(book, 2, false, out);
    EXPECT_EQ(names(out), (std::vector<std::string>{
                              "xl/media/image1.jpeg", "xl/charts/chart1.xml", "xl/charts/chartEx2.xml",
                              "xl/charts/style2.xml", "xl/charts/colors2.xml", "xl/charts/_rels/chartEx2.xml.rels",
                              "xl/drawings/drawing1.xml", "xl/drawings/_rels/drawing1.xml.rels", "xl/media/image2.gif",
                              "xl/drawings/drawing2.xml", "xl/drawings/_rels/drawing2.xml.rels",
                              "xl/drawings/drawing3.xml"}));
    const std::string& drawing_rels = out.parts[7].bytes;
    EXPECT_NE(drawing_rels.find("Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships/image\" Target=\"../media/image1.jpeg\""),
              std::string::npos);
    EXPECT_NE(drawing_rels.find("Id=\"rId3\" Type=\"http://schemas.microsoft.com/office/2014/relationships/chartEx\" "
                                "Target=\"../charts/chartEx2.xml\""),
              std::string::npos);
    EXPECT_NE(out.parts[5].bytes.find("Target=\"colors2.xml\""), std::string::npos);
    for (const auto* sheet : {&first, &second, &third}) {
        EXPECT_NE(sheet->xml.find("<drawing r:id=\"rId1\"/></worksheet>"), std::string::npos);
    }
    const std::string types = out.content_types();
    EXPECT_NE(types.find("Extension=\"jpeg\" ContentType=\"image/jpeg\""), std::string::npos);
    EXPECT_NE(types.find("Extension=\"gif\" ContentType=\"image/gif\""), std::string::npos);
}

TEST(DrawingWrite, PictureExtensionsAndTypes) {
    struct Case {
        const char* mime;
        std::vector<std::uint8_t> data;
        const char* ext;
        const char* type;
    };
    const Case cases[] = {
        {"image/PNG", {}, "png", "image/png"},
        {"image/jpg", {}, "jpeg", "image/jpeg"},
        {"image/svg+xml", {}, "svg", "image/svg+xml"},
        {"image/x-emf", {}, "emf", "image/x-emf"},
        {"", {0x89, 'P', 'N', 'G'}, "png", "image/png"},
        {"", {0xFF, 0xD8}, "jpeg", "image/jpeg"},
        {"x", {'G', 'I', 'F', '8'}, "gif", "image/gif"},
        {"x", {'G', 'I', 'F'}, "png", "image/png"},
        {"x", {0xFF}, "png", "image/png"},
    };
    for (const auto& c : cases) {
        const auto ext = drawing::image_ext(c.mime, c.data);
        EXPECT_EQ(ext, c.ext) << c.mime;
        EXPECT_EQ(drawing::image_content_type(ext), c.type) << c.mime;
    }
}
