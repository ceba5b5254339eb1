// ui_gallery [--page PAGE] [--dark] [--screenshot FILE.png | --first-frame]: shows a page of the interface (its
// icons, widgets, a ribbon tab or the whole window, the PAGES below) in the light or the dark theme, writes one
// screenshot of it and exits, or prints how long the first frame took to come and exits.
#include <imgui.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/window_host.h"
#include "icon_sheet.h"
#include "png_file.h"
#include "chart_page.h"
#include "print_page.h"
#include "ribbon_page.h"
#include "widget_page.h"
#include "window_page.h"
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

// Milliseconds since main began.
double since_start() {
    static const auto start = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The first frame's road, in milliseconds from main: the window (with its
// OpenGL and toolkit contexts), then the font set, the theme, the atlas
// (baked and uploaded), and the first frame presented.
struct Timings {
    double window = 0, font_set = 0, theme = 0, created = 0, atlas = 0;

    void print(double presented, int atlas_width, int atlas_height) const {
        std::string text;
        const auto line = [&](std::string_view name, double ms) {
            char digits[32];
            const auto end = std::to_chars(digits, digits + sizeof digits, ms, std::chars_format::fixed, 1).ptr;
            text.append(name).append(" ").append(digits, end).append("\n");
        };
        line("window_ms", window);
        line("font_set_ms", font_set);
        line("theme_ms", theme);
        line("atlas_ms", atlas);
        line("first_frame_ms", presented);
        text += "atlas " + std::to_string(atlas_width) + "x" + std::to_string(atlas_height) + "\n";
        std::fputs(text.c_str(), stdout);
        std::fflush(stdout);
    }
};

enum class Page { Icons, Widgets, Ribbon, Window, Print, Chart };

struct PageKind {
    std::string_view name;
    Page page;
    std::string_view ribbon_tab = {};
    ui_gallery::WindowScene scene = ui_gallery::WindowScene::Plain;
};

constexpr std::array<PageKind, 10> PAGES{{
    {"icons", Page::Icons},
    {"widgets", Page::Widgets},
    {"ribbon", Page::Ribbon, "Home"},
    {"page_layout", Page::Ribbon, "Page Layout"},
    {"data", Page::Ribbon, "Data"},
    {"window", Page::Window},
    {"format_cells", Page::Window, {}, ui_gallery::WindowScene::FormatCells},
    {"context_menu", Page::Window, {}, ui_gallery::WindowScene::ContextMenu},
    {"print", Page::Print},
    {"chart", Page::Chart},
}};

gui::Vec2 page_size(Page page) {
    switch (page) {
        case Page::Icons: return ui_gallery::icon_sheet_size();
        case Page::Widgets: return ui_gallery::widget_page_size();
        case Page::Ribbon: return ui_gallery::ribbon_page_size();
        case Page::Print: return ui_gallery::print_page_size();
        case Page::Chart: return ui_gallery::chart_page_size();
        case Page::Window: break;
    }
    return ui_gallery::window_page_size();
}

enum class Mode { Window, Screenshot, FirstFrame };

class Gallery final : public gui::Application {
public:
    Gallery(const PageKind& page, bool dark, Mode mode, std::string screenshot, const Timings& timings)
        : kind_(page), page_(page.page), tokens_(dark ? theme::DARK : theme::LIGHT), dark_(dark), mode_(mode),
          screenshot_(std::move(screenshot)), timings_(timings) {}

    void raw_input_hook(gui::Context&, gui::FrameInput& input) override {
        ++frames_;
        if (mode_ == Mode::FirstFrame) time_first_frame();
        if (mode_ != Mode::Screenshot) return;
        for (const auto& e : input.events)
            if (const auto* shot = std::get_if<gui::event::Screenshot>(&e)) write(shot->image);
        // The shot shows the input it is given, never where the display's pointer happens to be:
        // a palette cursor one step right, and the pointer resting on a split button's arrow.
        std::erase_if(input.events, [](const gui::Event& e) {
            return std::holds_alternative<gui::event::PointerMoved>(e) || std::holds_alternative<gui::event::Button>(e);
        });
        if (frames_ == 1 && page_ == Page::Widgets) {
            input.events.emplace_back(gui::event::KeyEvent{gui::Key::Right, true, false, {}, {}});
            input.events.emplace_back(gui::event::KeyEvent{gui::Key::Right, false, false, {}, {}});
        }
        if (frames_ == 2 && pointer_target_)
            input.events.emplace_back(gui::event::PointerMoved{pointer_target_->x, pointer_target_->y});
    }

    void logic(gui::Context& ctx) override {
        if (page_ == Page::Window) {
            if (!window_) window_.emplace(kind_.scene, dark_);
            window_->logic(ctx);
        }
        if (mode_ == Mode::Window) return;
        // The first frames install the fonts and settle the window's size and the shot's input.
        if (mode_ == Mode::Screenshot && frames_ == SHOT_FRAME) ctx.send_viewport_cmd(gui::viewport::Screenshot{1});
        if (frames_ > SHOT_FRAME + 100) finish(1, "the screenshot never arrived");
        ctx.request_repaint();
    }

    void ui(gui::Context& ctx) override {
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        gui::Painter painter({{0, 0}, {display.x, display.y}});
        if (page_ == Page::Icons) {
            ui_gallery::draw_icon_sheet(painter, tokens_.text);
            gui::emit(painter.shapes(), *ImGui::GetBackgroundDrawList());
            return;
        }
        if (page_ == Page::Chart) {
            ui_gallery::draw_chart_page(painter);
            gui::emit(painter.shapes(), *ImGui::GetBackgroundDrawList());
            return;
        }
        if (page_ == Page::Print) {
            if (!print_) print_.emplace();
            print_->draw(ctx);
            return;
        }
        if (page_ == Page::Ribbon) {
            if (!ribbon_) ribbon_.emplace(kind_.ribbon_tab);
            ribbon_->draw(ctx);
            return;
        }
        if (page_ == Page::Window) {
            if (window_) window_->draw(ctx);
            return;
        }
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(display);
        ImGui::Begin("widgets", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings);
        pointer_target_ = ui_gallery::draw_widget_page({ctx, painter});
        gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
        ImGui::End();
    }

    void on_exit() override { finish(0, ""); }

    std::array<float, 4> clear_color() const override {
        const gui::Rgba bg = gui::straight(tokens_.bg);
        return {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
    }

private:
    // The window's pages build their fonts on their first frame and open their dialog or menu once laid out.
    static constexpr int SHOT_FRAME = 6;

    // The atlas is baked before the first frame's input arrives; the second
    // frame's input comes once the first is presented.
    void time_first_frame() {
        const ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
        if (frames_ == 1) timings_.atlas = since_start() - timings_.created;
        if (frames_ == 2) {
            timings_.print(since_start(), atlas.TexWidth, atlas.TexHeight);
            finish(0, "");
        }
    }

    void write(const gui::Image& image) const {
        const auto size = page_size(page_);
        if (image.width < size.x || image.height < size.y)
            finish(1, "the window is " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                          " pixels, smaller than the page");
        // Without the alpha channel, which is opaque throughout: the goldens stay small.
        const auto width = static_cast<std::size_t>(size.x), height = static_cast<std::size_t>(size.y);
        std::vector<unsigned char> rgb;
        rgb.reserve(width * height * 3);
        for (std::size_t y = 0; y < height; ++y)
            for (std::size_t x = 0; x < width; ++x) {
                const auto* pixel = &image.rgba[(y * image.width + x) * 4];
                rgb.insert(rgb.end(), pixel, pixel + 3);
            }
        if (!ui_gallery::write_png(screenshot_, width, height, rgb.data())) finish(1, "cannot write " + screenshot_);
        finish(0, "");
    }

    PageKind kind_;
    Page page_;
    theme::Tokens tokens_;
    bool dark_;
    Mode mode_;
    std::string screenshot_;
    Timings timings_;
    int frames_ = 0;
    std::optional<gui::Vec2> pointer_target_;
    std::optional<ui_gallery::RibbonPage> ribbon_;
    std::optional<ui_gallery::WindowPage> window_;
    std::optional<ui_gallery::PrintPage> print_;
};

}  // namespace

int main(int argc, char** argv) {
    since_start();
    const PageKind* page = &PAGES[0];
    bool dark = false;
    Mode mode = Mode::Window;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const std::string_view next = i + 1 < argc ? argv[i + 1] : "";
        if (arg == "--dark") {
            dark = true;
        } else if (const auto* named = std::ranges::find(PAGES, next, &PageKind::name);
                   arg == "--page" && named != PAGES.end()) {
            page = named;
            ++i;
        } else if (arg == "--screenshot" && !next.empty() && mode == Mode::Window) {
            mode = Mode::Screenshot;
            screenshot = next;
            ++i;
        } else if (arg == "--first-frame" && mode == Mode::Window) {
            mode = Mode::FirstFrame;
        } else {
            std::string pages;
            for (const PageKind& kind : PAGES) pages.append(pages.empty() ? "" : "|").append(kind.name);
            finish(2, "usage: ui_gallery [--page " + pages + "] [--dark] [--screenshot FILE.png | --first-frame]");
        }
    }
    const auto size = page_size(page->page);
    const std::string title(page->name);
    const orlith::host::WindowDescription window{
        .title = title,
        .width = size.x,
        .height = size.y,
        .min_width = size.x,
        .min_height = size.y,
        .app_id = "ui_gallery",
        .icon = std::nullopt,
        .clipboard = std::nullopt,
    };
    Timings timings;
    const std::string failure = orlith::host::run_native(
        window, [&](gui::Context& ctx) -> orlith_core::Result<std::unique_ptr<gui::Application>> {
            timings.window = since_start();
            ctx.set_fonts(theme::font_definitions_with(orlith_ui::i18n::Language::English, {}));
            timings.font_set = since_start() - timings.window;
            theme::apply(ctx, dark);
            timings.created = since_start();
            timings.theme = timings.created - timings.window - timings.font_set;
            return std::unique_ptr<gui::Application>(
                std::make_unique<Gallery>(*page, dark, mode, screenshot, timings));
        });
    finish(1, failure);
}
