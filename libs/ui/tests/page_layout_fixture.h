#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "grid_frame_fixture.h"
#include "orlith_pages/page_grid.h"
#include "orlith_ui/grid/geo.h"

// Whole grid frames of a sheet in page layout view, laid out by the real page builder.
class PageLayoutFrame : public GridFrame {
protected:
    PageLayoutFrame() {
        sheet().view = orlith_model::sheet::SheetViewMode::PageLayout;
        sheet().show_headings = false;
    }

    const orlith_ui::grid::Geo& geo() const { return *app.last_geo; }
    const orlith_pages::PageGrid& pages() const { return **geo().page; }

    void click(float x, float y) {
        pointer_at(x, y);
        button(x, y, true);
        button(x, y, false);
        frame();
        frame();
    }
};

// The page layout view with its rulers, and what the frames send to the engine.
class RulerFrame : public PageLayoutFrame {
protected:
    RulerFrame() {
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            if (route == "run_command") commands.push_back({std::string(id), params});
        };
    }

    // Where the first page's printable part starts across and a page position down, on screen,
    // in the sheet's own left-to-right frame.
    float print_left() const {
        return geo().cells.min.x +
               static_cast<float>((pages().gap + pages().margins_lr.first - geo().scroll_x) * geo().scale);
    }
    float page_top_plus(double by) const {
        return geo().cells.min.y + static_cast<float>((pages().gap + by - geo().scroll_y) * geo().scale);
    }
    void press_escape();

    std::vector<std::pair<std::string, nlohmann::json>> commands;
};
