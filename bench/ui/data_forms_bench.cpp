#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "headless_imgui.h"
#include "orlith_ui/dialogs/forms_data.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace {

using nlohmann::json;

// The picture dialog on a host with the delayed chooser, after "Browse…".
struct PictureFrames {
    HeadlessImGui imgui;
    orlith_ui::SheetApp app = orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{});
    orlith_ui::gui::Context ctx;

    PictureFrames() {
        app.services.pick_picture_later = [](std::shared_ptr<orlith_ui::IncomingFiles>) {};
        app.session.new_workbook();
        app.open_dialog("insertPicture", {{"placement", "cell"}});
        orlith_ui::dialogs::forms_data::browse(app, *app.dialog);
    }

    void frame() {
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }
};

// The frame a 16 MB file arrives in: taken from the list and encoded into the values.
void picture_arrival_frame(benchmark::State& state) {
    PictureFrames frames;
    frames.frame();
    const std::vector<std::uint8_t> bytes(orlith_ui::dialogs::forms_data::MAX_PICTURE_BYTES, 0x89);
    for (auto _ : state) {
        state.PauseTiming();
        auto list = std::make_shared<orlith_ui::IncomingFiles>();
        list->files.emplace_back("photo.png", bytes);
        frames.app.dialog->picked_files = list;
        state.ResumeTiming();
        frames.frame();
    }
    if (!frames.app.dialog || !frames.app.dialog->values.contains("base64")) state.SkipWithError("nothing arrived");
}
BENCHMARK(picture_arrival_frame)->Unit(benchmark::kMillisecond);

// Any other frame: the list is looked at and found empty, the body drawn.
void picture_body_frame(benchmark::State& state) {
    PictureFrames frames;
    frames.frame();
    for (auto _ : state) frames.frame();
    if (!frames.app.dialog || !frames.app.dialog->picked_files) state.SkipWithError("the list went");
}
BENCHMARK(picture_body_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
