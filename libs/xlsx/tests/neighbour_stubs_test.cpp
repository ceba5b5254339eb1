#include <gtest/gtest.h>

#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/richdata/write.h"
#include "orlith_xlsx/xml/parse.h"

// The writers of drawings, charts and in-cell pictures that come later: what they
// give now must never make a broken package.
using namespace orlith_xlsx;

TEST(NeighbourStubs, PlaceholderPartsAreWellFormed) {
    const auto book = orlith_model::workbook::Workbook::make();
    const orlith_model::features::Chart chart;
    const std::string parts[] = {
        drawing::write_drawing(*book.sheets[0], book.theme, {}),
        chart::write_chart(book, 0, chart),
    };
    for (const auto& part : parts) EXPECT_TRUE(xml::parse(part)) << part;
}

TEST(NeighbourStubs, InCellPicturesRefuseTheSave) {
    write::Out out;
    write::Rels rels;
    EXPECT_TRUE(richdata::write({}, out, rels));

    richdata::PicturesOut pictures;
    pictures.pictures.emplace_back(orlith_model::cell::CellPicture{});
    const auto written = richdata::write(pictures, out, rels);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().detail, "in-cell pictures cannot be saved as XLSX yet");
    EXPECT_TRUE(out.parts.empty());
}
