#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

#include "fake_font_files.h"
#include "imgui_context.h"
#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/paint_quadrant.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"

// A one-sheet workbook painted into an 800 × 600 pane without headings, so
// cells start at the origin: at 100 % zoom a column is 51.2 points wide and a
// row 16 high. Text measures come from a real font baked as the default.
class PaneTest : public ImGuiTest {
public:
    static constexpr float SCALE = 0.8f;
    static constexpr float COL = 64 * SCALE;
    static constexpr float ROW = 20 * SCALE;

    void SetUp() override {
        const std::string sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        std::vector<std::byte> bytes = FakeFontFiles::installed_bytes(sans);
        if (bytes.empty()) GTEST_SKIP() << "DejaVu fonts are not installed";
        headless_io(ImVec2(800, 600));
        ImGuiIO& io = ImGui::GetIO();
        ImFontConfig config;
        config.FontDataOwnedByAtlas = false;  // ImGui keeps a copy
        io.Fonts->AddFontFromMemoryTTF(bytes.data(), static_cast<int>(bytes.size()), 15, &config);
        build_font_atlas();
        io.FontDefault = io.Fonts->Fonts[0];
        sheet().show_headings = false;
    }

    orlith_model::sheet::Sheet& sheet() { return *book.sheet_mut(0); }

    // Paints rows and columns [first, last] of the sheet as one pane.
    std::vector<orlith_ui::gui::Shape> paint(std::uint32_t row_first = 0, std::uint32_t row_last = 9,
                                             std::uint32_t col_first = 0, std::uint32_t col_last = 5) {
        const auto& shown = *book.sheet(0);
        auto geo = orlith_ui::grid::Geo::make(shown, {{0, 0}, {800, 600}}, 0, 0);
        orlith_ui::gui::Painter painter({{0, 0}, {800, 600}});
        orlith_engine::cf::CfCache cache;
        orlith_ui::grid::paint_quadrant(painter, geo, book, 0, shown, row_first, row_last, col_first, col_last, cache,
                                        orlith_ui::theme::LIGHT);
        return {painter.shapes().begin(), painter.shapes().end()};
    }

    template <class Kind>
    static std::vector<Kind> all(const std::vector<orlith_ui::gui::Shape>& shapes) {
        std::vector<Kind> out;
        for (const auto& s : shapes)
            if (const auto* k = std::get_if<Kind>(&s.kind)) out.push_back(*k);
        return out;
    }

    // The width of a text in the default cell font at 100 % zoom.
    static float width_of(const std::string& text, float points = 11) {
        return orlith_ui::gui::TextLayout({"", points * 96 / 72 * SCALE}).size(text, 0).x;
    }

    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
};
