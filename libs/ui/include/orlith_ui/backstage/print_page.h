#pragma once

#include <functional>
#include <span>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_engine {
struct DocState;
}
namespace orlith_ui {
struct SheetApp;
}

// The Print page's preview, apart from its drawing.
namespace orlith_ui::backstage {

// A preview page's paper in points and its print scale in percent.
struct Paper {
    float width = 612;
    float height = 792;
    float scale = 100;
    bool operator==(const Paper&) const = default;
};

// The paper of a page entry; unusable sizes and scales read as Letter at 100%.
Paper paper_size(const nlohmann::json& entry);
// Screen points per paper point, so the paper fits 440 × 520.
float preview_scale(const Paper& paper);

// The parameters of the preview and of the print job.
nlohmann::json print_params(const PrintOptions& options);

// Runs "file.printPreview" with the parameters and draws its pages.
using PreviewRunner = std::function<Preview(const nlohmann::json& params)>;

// The runner the page uses: the engine session, without the interface's handling.
PreviewRunner session_preview(SheetApp& app);

// The preview's pages, asking the runner only when the key moved since the last ask;
// they live in `options` until the next ask.
std::span<const nlohmann::json> preview_pages(PrintOptions& options, const orlith_engine::DocState& doc,
                                              const PreviewRunner& run);

// Paints a drawn page into the paper at `box`, scaled so the page's width fills it;
// its pictures show from `pictures` (one texture an image, 0 for none).
void paint_page(gui::Painter& painter, gui::Rect box, const orlith_pdf::Page& page,
                std::span<const std::uint64_t> pictures = {});

}  // namespace orlith_ui::backstage
