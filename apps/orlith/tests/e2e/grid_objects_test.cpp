#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_model/doc/file.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_test.h"
#include "screenshot.h"
#include "../temp_dir.h"

using nlohmann::json;

namespace {

using orlith_core::value::Value;
using orlith_e2e::Pixel;
using orlith_e2e::Shot;
using orlith_e2e::screenshot;
namespace features = orlith_model::features;

// Default columns and rows at 100 % zoom, in window points.
constexpr double COL = 51.2, ROW = 16, SCALE = 0.8;

constexpr Pixel WHITE{0xFF, 0xFF, 0xFF}, RED{0xFF, 0, 0}, SPARKLINE{0x2B, 0x7C, 0xD3};

void append(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
    out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

std::vector<std::uint8_t> red_png() {
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {0xFF, 0, 0, 0xFF});
    std::vector<std::uint8_t> out;
    stbi_write_png_to_func(append, &out, 4, 4, 4, pixels.data(), 16);
    return out;
}

features::Anchor at(const char* cell, float width, float height) {
    features::Anchor a;
    a.cell = *orlith_core::addr::CellRef::parse(cell);
    a.width = width;
    a.height = height;
    return a;
}

// A table Sales over A1:B5 with a slicer on its Region at H2, a column chart of its
// sales at D2, a red picture at D14 and a line sparkline of the sales in B7.
orlith_model::workbook::Workbook objects_book() {
    auto book = orlith_model::workbook::Workbook::make();
    auto& sheet = *book.sheet_mut(0);
    const char* regions[] = {"Region", "East", "West", "East", "West"};
    const double sales[] = {3, 5, 2, 6};
    for (std::uint32_t row = 0; row < 5; ++row) {
        sheet.set_value(row, 0, Value::from(regions[row]));
        sheet.set_value(row, 1, row == 0 ? Value::from("Sales") : Value::number(sales[row - 1]));
    }
    features::Table table;
    table.id = 1;
    table.name = "Sales";
    table.range = *orlith_core::addr::RangeRef::parse("A1:B5");
    table.header_row = true;
    for (const char* name : {"Region", "Sales"}) {
        features::TableColumn column;
        column.name = name;
        table.columns.push_back(column);
    }
    sheet.tables = {table};
    features::Chart chart;
    chart.id = 2;
    chart.anchor = at("D2", 240, 150);
    features::Series series;
    series.values = "Sheet1!$B$2:$B$5";
    chart.series.push_back(series);
    sheet.charts.push_back(chart);
    features::Image picture;
    picture.id = 3;
    picture.anchor = at("D14", 50, 50);
    picture.data = features::SharedBytes(red_png());
    picture.mime = "image/png";
    sheet.images.push_back(picture);
    features::Slicer slicer;
    slicer.id = 4;
    slicer.table = "Sales";
    slicer.column = "Region";
    slicer.anchor = at("H2", 150, 120);
    sheet.slicers.push_back(slicer);
    features::Sparkline line;
    line.cell = *orlith_core::addr::CellRef::parse("B7");
    line.source = "B2:B5";
    sheet.sparklines.push_back(line);
    return book;
}

}  // namespace

class OrlithGridObjects : public orlith_e2e::OrlithTest {};

TEST_F(OrlithGridObjects, ADocumentsObjectsShowFilterAndMoveRightToLeft) {
    TempDir dir;
    const auto path = dir.path() / "objects.json";
    ASSERT_TRUE(orlith_model::doc::save_file(objects_book(), path));
    focus_grid();
    ASSERT_EQ(agent->ask("app.open", {{"path", path.string()}})["ok"], true);

    // Left to right, the cell area's corner is A1's.
    const json grid = agent->inspect_until([](const json& s) { return s["grid"].is_array(); })["grid"];
    ASSERT_TRUE(grid.is_array());
    const double gx = grid[0].get<double>(), gy = grid[1].get<double>();
    const double chart_x = gx + 3 * COL + 6, chart_y = gy + ROW + 6;  // inside the chart, off its plot
    const double picture_x = gx + 3 * COL + 25 * SCALE, picture_y = gy + 13 * ROW + 25 * SCALE;
    Shot shot;
    for (int tries = 0; tries < 50 && shot.at(picture_x, picture_y) != RED; ++tries) shot = screenshot(*agent);
    EXPECT_EQ(shot.at(chart_x, chart_y), WHITE) << "inside the chart";
    EXPECT_EQ(shot.at(picture_x, picture_y), RED) << "the picture's centre";
    EXPECT_TRUE(shot.shows(gx + COL + 3, gy + 6 * ROW + 3, gx + 2 * COL - 3, gy + 7 * ROW - 3, SPARKLINE))
        << "the sparkline in B7";

    // The slicer's first button is East's.
    const double slicer_x = gx + 7 * COL, slicer_y = gy + ROW;
    ASSERT_EQ(agent->ask("ui.click", {{"x", slicer_x + 40}, {"y", slicer_y + 25.6 + 8.8}})["ok"], true);
    const json toggled = {{"command", "slicer.toggle"}, {"params", {{"slicer", 4}, {"value", "East"}, {"multi", false}}}};
    const json journal = agent->ask_until("engine.journal", json::object(), [&](const json& j) {
        return std::ranges::find(j, toggled) != j.end();
    });
    EXPECT_TRUE(std::ranges::find(journal, toggled) != journal.end()) << journal;
    // The filter hides West's two rows above the picture.
    const double filtered_y = picture_y - 2 * ROW;
    for (int tries = 0; tries < 50 && shot.at(picture_x, filtered_y) != RED; ++tries) shot = screenshot(*agent);
    ASSERT_EQ(shot.at(picture_x, filtered_y), RED) << "the picture below the hidden rows";
    // What the chart shows first from its left edge, halfway down.
    const double chart_left = gx + 3 * COL, chart_width = 240 * SCALE, chart_middle = gy + ROW + 75 * SCALE;
    const int ink = shot.first_ink(chart_left, chart_middle, static_cast<int>(chart_width));
    ASSERT_GT(ink, 0);

    // Right to left, the objects sit mirrored in the cell area, each whole.
    ASSERT_EQ(agent->ask("command", {{"command", "view.rightToLeft"}, {"params", {{"on", true}}}})["ok"], true);
    const json mirrored = agent->inspect_until([&](const json& s) { return s["grid"].is_array() && s["grid"] != grid; });
    ASSERT_TRUE(mirrored["grid"].is_array()) << mirrored;
    const double right = mirrored["grid"][0].get<double>() + mirrored["grid"][2].get<double>();
    const auto flip = [&](double x) { return right - (x - gx); };
    for (int tries = 0; tries < 50 && shot.at(flip(picture_x), filtered_y) != RED; ++tries) shot = screenshot(*agent);
    EXPECT_EQ(shot.at(flip(picture_x), filtered_y), RED) << "the picture's centre";
    EXPECT_EQ(shot.at(flip(chart_x), chart_y), WHITE) << "inside the chart";
    EXPECT_NEAR(shot.first_ink(flip(chart_left + chart_width), chart_middle, static_cast<int>(chart_width)), ink, 2)
        << "the chart reads left to right, not flipped";
}
