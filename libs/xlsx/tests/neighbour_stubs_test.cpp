#include <gtest/gtest.h>

#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/xml/parse.h"

// The writers of drawings and charts that come later: what they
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
