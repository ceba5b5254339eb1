#include <benchmark/benchmark.h>
#include <imgui.h>

#include <string>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/object_commands.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/text_box/show.h"
#include "headless_imgui.h"

namespace {

using orlith_model::features::Anchor;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;

constexpr orlith_ui::gui::Rect AREA{{0, 0}, {1600, 1000}};

Anchor anchor_at(std::uint32_t row, std::uint32_t col) {
    Anchor a;
    a.cell = {row, col};
    a.dx = 3;
    a.dy = 2;
    a.width = 120;
    a.height = 60;
    return a;
}

// 2,500 objects of each kind spread over the sheet; with `sized_rows`, every third of the first
// 100,000 rows has a height of its own, so each anchor's row is found among 33,334 records.
Sheet ten_thousand_objects(bool sized_rows) {
    Sheet sheet = Sheet::make("S");
    auto& rows = sheet.rows.make_mut();
    if (sized_rows)
        for (std::uint32_t i = 0; i < 100'000; i += 3) rows[i].size = 15.0f + static_cast<float>(i % 7);
    for (std::uint32_t i = 0; i < 2500; ++i) {
        const std::uint32_t row = 40 + i * 8, col = i % 50;
        orlith_model::features::Slicer slicer;
        slicer.id = 4 * i + 1;
        slicer.anchor = anchor_at(row, col);
        sheet.slicers.push_back(std::move(slicer));
        orlith_model::features::Chart chart;
        chart.id = 4 * i + 2;
        chart.anchor = anchor_at(row + 2, col);
        sheet.charts.push_back(std::move(chart));
        orlith_model::features::Image image;
        image.id = 4 * i + 3;
        image.anchor = anchor_at(row + 4, col);
        sheet.images.push_back(std::move(image));
        orlith_model::features::Shape shape;
        shape.id = 4 * i + 4;
        shape.anchor = anchor_at(row + 6, col);
        sheet.shapes.push_back(std::move(shape));
    }
    return sheet;
}

// The hit test of a press that finds nothing, scrolled to the middle of the objects: the half above
// the pointer is placed on screen one by one, the half below is passed by its rows.
void BM_HitTenThousandObjects(benchmark::State& state) {
    const Sheet sheet = ten_thousand_objects(state.range(0) == 1);
    const Geo geo = Geo::make(sheet, AREA, 0, static_cast<float>(sheet.row_top(10'000)));
    const orlith_ui::gui::Vec2 pointer{1500, 300};
    for (auto _ : state) benchmark::DoNotOptimize(orlith_ui::chartview::hit(geo, sheet, pointer));
    state.SetLabel(state.range(0) == 1 ? "10,000 objects, 33,334 row records, no hit" : "10,000 objects, no hit");
}
BENCHMARK(BM_HitTenThousandObjects)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The grid's own work in one dragged frame of an object over that sheet: the hover's hit test and
// corner check, then the step's command.
void BM_DraggedObjectFrame(benchmark::State& state) {
    const Sheet sheet = ten_thousand_objects(state.range(0) == 1);
    const Geo geo = Geo::make(sheet, AREA, 0, static_cast<float>(sheet.row_top(10'000)));
    const orlith_ui::grid::gesture::Object drag{false, 42, {400, 300}, {{600, 7}, {3, 2}, 120, 60}, "chart"};
    orlith_ui::gui::Vec2 pointer{400, 300};
    for (auto _ : state) {
        if (auto hit = orlith_ui::chartview::hit(geo, sheet, pointer))
            benchmark::DoNotOptimize(orlith_ui::grid::on_resize_corner(hit->rect, pointer));
        benchmark::DoNotOptimize(orlith_ui::grid::object_drag_command(geo, drag, pointer));
        pointer.x = pointer.x > 1400 ? 100 : pointer.x + 7.5f;
    }
}
BENCHMARK(BM_DraggedObjectFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One frame of the text-box editor holding 32,767 characters; argument 1 types a character
// over the deleted first one in every frame.
void BM_TextBoxEditorFullFrame(benchmark::State& state) {
    const bool typing = state.range(0) == 1;
    HeadlessImGui imgui;
    auto app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    app.session.new_workbook();
    std::string text;
    for (int i = 0; text.size() < orlith_ui::text_box::MAX_CHARS; ++i) text += i % 9 == 8 ? ' ' : static_cast<char>('a' + i % 26);
    orlith_model::features::Shape box;
    box.id = 5;
    box.kind = orlith_model::features::ShapeKind::TextBox;
    box.anchor = anchor_at(1, 1);
    box.anchor.width = 600;
    box.anchor.height = 400;
    box.text = text;
    app.session.active_doc()->wb.make_mut().sheet_mut(0)->shapes = {box};
    if (!app.begin_text_box_edit(5)) state.SkipWithError("no edit began");
    const Sheet& sheet = *app.session.active_doc()->wb->sheet(0);
    const Geo geo = Geo::make(sheet, AREA, 0, 0);
    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter(AREA);
    ImGui::GetIO().DeltaTime = 1.0f / 60;
    for (auto _ : state) {
        ctx.input.events.clear();
        if (typing) {
            ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{orlith_ui::gui::Key::Delete, true, false, {}, {}});
            ctx.input.events.emplace_back(orlith_ui::gui::event::Text{"z"});
        }
        ImGui::NewFrame();
        painter = orlith_ui::gui::Painter(AREA);
        ImGui::Begin("grid", nullptr, ImGuiWindowFlags_NoDecoration);
        orlith_ui::text_box::show(app, {ctx, painter}, geo, sheet);
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
    if (!app.text_box_edit || app.text_box_edit->text.size() != text.size())
        state.SkipWithError("the edit changed length");
    state.SetLabel("32,767 characters");
}
BENCHMARK(BM_TextBoxEditorFullFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
