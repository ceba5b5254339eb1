#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "host/font_atlas.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

namespace {

using orlith_ui::i18n::Language;

// The ribbon in the window's real fonts, as the host installs them for each language.
class RibbonFit : public RibbonFrames {
protected:
    RibbonFit() {
        auto& s = sheet();
        orlith_model::features::Table table;
        table.name = "Table1";
        table.range = *orlith_core::addr::RangeRef::parse("A1:C4");
        s.tables.push_back(table);
        orlith_model::features::Chart chart;
        chart.id = 7;
        s.charts.push_back(chart);
        app.selected_object = 7;  // the contextual tabs show too
    }

    // Frames of the window at this width until the ribbon has settled its groups' forms.
    void show(Language language, float width, std::string_view tab) {
        ImGui::GetIO().DisplaySize = ImVec2(width, 900);
        app.state.language = language;
        app.state.ribbon_tab = std::string(tab);
        for (int i = 0; i < 8; ++i) {
            frame();
            if (ctx.new_fonts) fonts_ = std::exchange(ctx.new_fonts, std::nullopt);
            if (fonts_ && (installed_ != language || !installed_fonts_)) {
                orlith::host::install_fonts(*fonts_, ctx.active_style().text_styles, language, 1.0f);
                installed_ = language;
                installed_fonts_ = true;
            }
        }
    }

    // The tab body's window.
    static const ImGuiWindow& body() {
        for (const ImGuiWindow* window : GImGui->Windows)
            if (std::string_view(window->Name).find("/body_") != std::string_view::npos && window->Active)
                return *window;
        ADD_FAILURE() << "no ribbon body";
        return *GImGui->Windows.front();
    }

    // The controls drawn in the body, by name, with where they stand.
    std::map<std::string, std::array<float, 4>> body_controls() const {
        const ImRect box = body().InnerRect;
        std::map<std::string, std::array<float, 4>> found;
        for (const auto& c : log.controls)
            if (!c.name.starts_with("keytip ") && c.rect.min.y >= box.Min.y && c.rect.max.y <= box.Max.y + 1)
                found[c.name] = {c.rect.min.x, c.rect.min.y, c.rect.max.x, c.rect.max.y};
        return found;
    }

    // The body's controls, and those each collapsed group opens, clicked open and closed again.
    std::set<std::string> reachable() {
        std::set<std::string> names;
        for (const auto& [name, rect] : body_controls()) names.insert(name);
        for (const std::string& name : std::set<std::string>(names)) {
            if (!name.starts_with("group:")) continue;
            click(name);
            for (const auto& c : log.controls) names.insert(c.name);
            click(name);
            for (int i = 0; i < 30; ++i) frame();  // past the double-click time
        }
        return names;
    }

    // What is cut or scrolled at this width, one line each.
    std::vector<std::string> faults() const {
        const ImGuiWindow& window = body();
        std::vector<std::string> found;
        if (window.ScrollbarX || window.ContentSize.x > window.InnerRect.GetWidth() + 0.5f)
            found.push_back("the body scrolls: " + std::to_string(window.ContentSize.x) + " wide in " +
                            std::to_string(window.InnerRect.GetWidth()));
        if (window.ScrollbarY || window.ContentSize.y > window.InnerRect.GetHeight() + 0.5f)
            found.push_back("the body scrolls: " + std::to_string(window.ContentSize.y) + " high in " +
                            std::to_string(window.InnerRect.GetHeight()));
        const ImRect box = window.InnerRect;
        for (const auto& c : log.controls)
            if (c.rect.min.y >= box.Min.y && c.rect.max.y <= box.Max.y + 1 &&
                (c.rect.min.x < box.Min.x - 0.5f || c.rect.max.x > box.Max.x + 0.5f))
                found.push_back(c.name + " is cut at the body's edge");
        return found;
    }

private:
    std::optional<orlith_ui::gui::FontSet> fonts_;
    Language installed_;
    bool installed_fonts_ = false;
};

}  // namespace

TEST_F(RibbonFit, EveryTabFitsInEveryLanguageWithEveryButtonReachable) {
    std::vector<std::string_view> tabs(std::begin(orlith_ui::ribbon::FIXED_TABS),
                                       std::end(orlith_ui::ribbon::FIXED_TABS));
    tabs.insert(tabs.end(), {"Table Design", "Chart Design"});
    for (std::uint8_t l = 0; l < Language::COUNT; ++l) {
        const Language language(static_cast<Language::Value>(l));
        for (const std::string_view tab : tabs) {
            show(language, 4000, tab);
            const auto every = body_controls();
            for (const float width : {1440.0f, 1024.0f}) {
                const std::string where =
                    std::string(language.code()) + " " + std::string(tab) + " at " + std::to_string(int(width));
                show(language, width, tab);
                EXPECT_EQ(faults(), std::vector<std::string>{}) << where;
                // Where everything fits, nothing narrows.
                if (language == Language::English && width == 1440) {
                    EXPECT_EQ(body_controls(), every) << where;
                }
                const std::set<std::string> reached = reachable();
                for (const auto& [name, rect] : every) EXPECT_TRUE(reached.contains(name)) << where << ": " << name;
            }
        }
    }
}
