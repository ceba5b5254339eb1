/*
 * Draws the Home, New and Open pages from shared parts: tiles that start a workbook, and the list
 * of recent ones. A click runs its command at once, in the middle of drawing. What should become
 * of the view itself goes into requests, which take effect only after the frame.
 */
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>

#include "backstage/pages.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::backstage::pages {

namespace {

using nlohmann::json;

constexpr float TILE_WIDTH = 150, TILE_GAP = 18, LINE_GAP = 14;
constexpr std::size_t HOME_LIMIT = 8;

struct Template {
    std::string_view caption;
    // Tested for presence, not value: the budget's seed is 0 and still marks a sample.
    std::optional<std::uint32_t> seed;
    std::string_view sample;  // empty: a blank workbook
};

constexpr std::array<Template, 4> TEMPLATES = {{
    {"Blank workbook", std::nullopt, ""},
    {"Household Budget", 0, "budget"},
    {"Quarterly Sales Dashboard", 1, "sales"},
    {"Gradebook", 2, "grades"},
}};

// The active document's identity, to see whether a dialog changed it.
std::optional<std::uint64_t> active_uid(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    return doc != nullptr ? std::optional<std::uint64_t>(doc->uid) : std::nullopt;
}

// An underlined link in the accent colour.
bool link(blocks::Canvas& c, std::string_view english) {
    const std::string_view text = c.tr(english);
    const gui::FontId font{"ui", 12.5f};
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const gui::Vec2 size = gui::TextLayout(font).size(text, 0);
    // The English text is the id, so the link stays the same widget in every language. The button
    // also takes the layout room for the text, which is only painted.
    const bool clicked = ImGui::InvisibleButton(std::string(english).c_str(), ImVec2(size.x, size.y));
    const gui::Rect rect{{at.x, at.y}, {at.x + size.x, at.y + size.y}};
    c.painter.text({.pos = rect.min, .text = c.painter.copy_text(text), .font = font, .color = c.tokens.accent});
    c.painter.line({rect.min.x, rect.max.y}, rect.max, c.tokens.accent);
    c.note("link", english, rect);
    return clicked;
}

}  // namespace

void new_tiles(SheetApp& app, blocks::Canvas& c, Requests& requests) {
    const float left = ImGui::GetCursorScreenPos().x;
    float x = left;
    for (std::size_t i = 0; i < TEMPLATES.size(); ++i) {
        const Template& t = TEMPLATES[i];
        if (i > 0) {
            // x follows the right edge of the last tile. Four tiles need 4 × 150 + 3 × 18 = 654,
            // so they share one row at the full 760. At a width of 500 the third ends at 486, and
            // 486 + 18 + 150 is too much, so the fourth starts a new row.
            if (x + TILE_GAP + TILE_WIDTH <= left + c.width) {
                ImGui::SameLine(0, TILE_GAP);
                x += TILE_GAP;
            } else {
                blocks::space(LINE_GAP);
                x = left;
            }
        }
        x += TILE_WIDTH;
        // Only the blank workbook's caption is translated; the samples keep their English names.
        if (!blocks::tile(c, t.caption, !t.seed, t.seed).clicked) continue;
        app.run_or_alert("file.new", t.sample.empty() ? json::object() : json{{"sample", t.sample}});
        requests.close = true;
    }
}

void home(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests) {
    blocks::section(c, "New");
    new_tiles(app, c, requests);
    blocks::space(22);
    blocks::section(c, "Recent");
    recent_list(app, c, state, requests, HOME_LIMIT);
    // Eight recent workbooks fit here, so the link appears from the ninth on; it leads to Open,
    // which lists them without this limit.
    if (app.state.recent.size() > HOME_LIMIT) {
        blocks::space(6);
        if (link(c, "More workbooks")) requests.page = Page::Open;
    }
}

void new_workbook(SheetApp& app, blocks::Canvas& c, Requests& requests) { new_tiles(app, c, requests); }

void open(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests) {
    if (blocks::square_button(c, icons::Icon::Open, "Browse\u2026").clicked) {
        // Comparing the identity before and after tells whether the dialog led to another
        // document. If it was cancelled the two are equal and the view stays; going from no
        // document to one counts as a change.
        const auto before = active_uid(app);
        app.open_dialog("open", json::object());
        if (active_uid(app) != before) requests.close = true;
    }
    blocks::space(22);
    blocks::section(c, "Recent");
    recent_list(app, c, state, requests, std::nullopt);
}

}  // namespace orlith_ui::backstage::pages
