// ui_gallery [--dark] [--screenshot FILE.png]: shows the interface's icon sheet
// in the light or the dark theme, or writes one screenshot of it and exits.
#include <imgui.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/window_host.h"
#include "icon_sheet.h"
#include "png_file.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/apply.h"
#include "orlith_ui/theme/font_set.h"
#include "orlith_ui/theme/tokens.h"

namespace {

namespace gui = orlith_ui::gui;
namespace theme = orlith_ui::theme;

[[noreturn]] void finish(int status, const std::string& message) {
    if (!message.empty()) std::fprintf(stderr, "ui_gallery: %s\n", message.c_str());
    std::fflush(stderr);
    _exit(status);
}

class Gallery final : public gui::Application {
public:
    Gallery(const theme::Tokens& tokens, std::optional<std::string> screenshot)
        : tokens_(tokens), screenshot_(std::move(screenshot)) {}

    void raw_input_hook(gui::Context&, gui::FrameInput& input) override {
        for (const auto& e : input.events)
            if (const auto* shot = std::get_if<gui::event::Screenshot>(&e)) write(shot->image);
    }

    void logic(gui::Context& ctx) override {
        if (!screenshot_) return;
        // The first frames install the fonts and settle the window's size.
        if (++frames_ == SHOT_FRAME) ctx.send_viewport_cmd(gui::viewport::Screenshot{1});
        if (frames_ > SHOT_FRAME + 100) finish(1, "the screenshot never arrived");
        ctx.request_repaint();
    }

    void ui(gui::Context&) override {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        gui::Painter painter({{0, 0}, {display.x, display.y}});
        ui_gallery::draw_icon_sheet(painter, tokens_.text);
        gui::emit(painter.shapes(), *ImGui::GetBackgroundDrawList());
    }

    void on_exit() override { finish(0, ""); }

    std::array<float, 4> clear_color() const override {
        const gui::Rgba bg = gui::straight(tokens_.bg);
        return {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
    }

private:
    static constexpr int SHOT_FRAME = 3;

    void write(const gui::Image& image) const {
        const auto size = ui_gallery::icon_sheet_size();
        if (image.width < size.x || image.height < size.y)
            finish(1, "the window is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                          " pixels, smaller than the sheet");
        // Without the alpha channel, which is opaque throughout: the goldens stay small.
        const auto width = static_cast<std::size_t>(size.x), height = static_cast<std::size_t>(size.y);
        std::vector<unsigned char> rgb;
        rgb.reserve(width * height * 3);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x) {
                const auto* pixel = &image.rgba[(y * image.width + x) * 4];
                rgb.insert(rgb.end(), pixel, pixel + 3);
            }
        if (!ui_gallery::write_png(*screenshot_, width, height, rgb.data()))
            finish(1, "cannot write " + *screenshot_);
        finish(0, "");
    }

    theme::Tokens tokens_;
    std::optional<std::string> screenshot_;
    int frames_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    bool dark = false;
    std::optional<std::string> screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--dark") {
            dark = true;
        } else if (arg == "--screenshot" && i + 1 < argc) {
            screenshot = argv[++i];
        } else {
            finish(2, "usage: ui_gallery [--dark] [--screenshot FILE.png]");
        }
    }
    const auto size = ui_gallery::icon_sheet_size();
    const orlith::host::WindowDescription window{
        .title = "Icon sheet",
        .width = size.x,
        .height = size.y,
        .min_width = size.x,
        .min_height = size.y,
        .app_id = "ui_gallery",
        .icon = std::nullopt,
    };
    const std::string failure = orlith::host::run_native(
        window, [&](gui::Context& ctx) -> orlith_core::Result<std::unique_ptr<gui::Application>> {
            ctx.set_fonts(theme::font_definitions_with(orlith_ui::i18n::Language::English, {}));
            theme::apply(ctx, dark);
            return std::unique_ptr<gui::Application>(
                std::make_unique<Gallery>(dark ? theme::DARK : theme::LIGHT, screenshot));
        });
    finish(1, failure);
}
