/*
 * Draws the ribbon's outer frame: the File button, the row of tabs and the panel holding the
 * selected tab's body. show opens the child window, tab_strip lays out the tabs and turns clicks
 * into changes of app.state.ribbon_tab and ribbon_collapsed, and body then looks up the drawing
 * function by tab name. The collapsed flag is read once at the start of the frame, so a click
 * changes the height from the next frame on, while a newly selected tab in an expanded ribbon
 * shows its body at once.
 */
#include <imgui.h>

#include <algorithm>
#include <string>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/keytips/keytip_table.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::ribbon {

namespace {

constexpr float MARGIN_X = 10, MARGIN_BOTTOM = 6;
constexpr float BODY_INSET_X = 10, BODY_INSET_Y = 6;
constexpr float TAB_HEIGHT = 30, TAB_PADDING = 22, STRIP_GAP = 2;
constexpr float FILE_MIN_WIDTH = 46, FILE_PADDING = 16;
const gui::FontId TAB_FONT{"ui", 13};
const gui::FontId ACTIVE_TAB_FONT{"ui-bold", 13};

using Body = void (*)(SheetApp&, gui::Surface);

// Pairs a tab's untranslated name with the function that draws its body.
struct NamedBody {
    std::string_view name;
    Body body;
};

// The names must equal those in the strip and in contextual_tabs; a tab without a matching row
// here would show Home.
constexpr NamedBody BODIES[] = {
    {"Home", home},          {"Insert", insert},        {"Draw", draw},
    {"Page Layout", page_layout}, {"Formulas", formulas}, {"Data", data},
    {"Review", review},      {"View", view},            {"Automate", automate},
    {"Table Design", table_design}, {"Chart Design", chart_design}, {"Header & Footer", paper_view::ribbon_tab},
};

// Any text that names no tab shows the Home body.
Body body_of(std::string_view tab) {
    for (const NamedBody& named : BODIES)
        if (named.name == tab) return named.body;
    return home;
}

// Nothing is clamped: a rectangle narrower than left plus right comes out with its edges crossed.
// For example, 0 to 100 by 0 to 30 with insets 2, 4, 2, 4 becomes 2 to 98 by 4 to 26.
gui::Rect inset(gui::Rect r, float left, float top, float right, float bottom) {
    return {{r.min.x + left, r.min.y + top}, {r.max.x - right, r.max.y - bottom}};
}

// Draws one tab, handles its click and moves x on to where the next tab starts. With x at 100 and
// a label 40 wide, the tab spans 100 to 162 and x becomes 164. The translated label is for display
// and accessibility; the state, the log and the response id use the untranslated name, so a change
// of language keeps the selection.
void tab(SheetApp& app, gui::Surface ui, std::string_view name, bool contextual, bool collapsed_at_start, float& x,
         float top) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const bool active = app.state.ribbon_tab == name;
    const std::string label(i18n::current().tr(name));
    // Measured in the regular font even for the active tab, which is drawn in bold, so selecting a
    // tab does not shift its neighbours.
    const float label_width = gui::TextLayout(TAB_FONT).size(label, 0).x;
    const gui::Rect rect{{x, top}, {x + label_width + TAB_PADDING, top + TAB_HEIGHT}};
    x = rect.max.x + STRIP_GAP;
    log_control(name, rect);

    gui::Response response = gui::Response::sense(ui.ctx, "ribbon.tab:" + std::string(name), rect);
    // Activation selects the tab; it never collapses the ribbon as a second click does.
    if (ui.ctx.a11y && a11y::report(ui.ctx,
                                    {.role = a11y::Role::PageTab,
                                     .states = a11y::Selectable | (active ? a11y::Selected : 0u),
                                     .actions = a11y::Click,
                                     .name = label,
                                     .bounds = a11y::bounds(ui.ctx, rect)},
                                    name) &&
        !active)
        response.clicked = gui::PointerButton::Primary;
    if (response.hovered && !active)
        ui.painter.rect(inset(rect, 2, 4, 2, 4), tokens.hover, std::nullopt, 1, {5, 5, 5, 5});
    const gui::FontId& font = active ? ACTIVE_TAB_FONT : TAB_FONT;
    const gui::Vec2 size = gui::TextLayout(font).size(label, 0);
    const float centre_x = (rect.min.x + rect.max.x) / 2, centre_y = (rect.min.y + rect.max.y) / 2;
    ui.painter.text({.pos = {centre_x - size.x / 2, centre_y - size.y / 2},
                     .text = label,
                     .font = font,
                     .color = contextual ? tokens.accent : active ? tokens.text : tokens.text_muted});
    if (active) {
        // The bar follows the label's width within limits: a label 15 wide gets 20, one 33 wide
        // gets 33 and one 90 wide gets 40.
        const float bar = std::clamp(size.x, 20.0f, 40.0f);
        ui.painter.rect({{centre_x - bar / 2, rect.max.y - 4.5f}, {centre_x + bar / 2, rect.max.y - 1.5f}},
                        tokens.accent, std::nullopt, 1, {2, 2, 2, 2});
    }

    if (response.clicked == gui::PointerButton::Primary) {
        // A click on the active tab of an expanded ribbon collapses it; any other click selects
        // the tab and expands. The value from the start of the frame is tested because the live
        // flag may already have been changed by an earlier tab.
        if (active && !collapsed_at_start) {
            app.state.ribbon_collapsed = true;
        } else {
            app.state.ribbon_tab = std::string(name);
            app.state.ribbon_collapsed = false;
        }
        // A double click ends in the opposite of the state the frame began with. From an expanded
        // ribbon it collapses even when the tab was not yet active, where the single-click rule
        // alone would leave it open.
        if (response.double_clicked) app.state.ribbon_collapsed = !collapsed_at_start;
    }

    // Tab badges show until the first letter is typed; after that the sequence is already under
    // way. A tab without a sequence gets none.
    if (app.keytips.active && app.keytips.typed.empty()) {
        if (const auto sequence = keytips::keytip_table::tab_sequence(name))
            keytip(app, ui.ctx, *sequence, centre_x, rect.max.y - 1);
    }
}

void tab_strip(SheetApp& app, gui::Surface ui, gui::Rect strip, bool collapsed_at_start) {
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x + 8, strip.min.y + (strip.height() - TAB_HEIGHT) / 2));
    // Must run before the tabs are placed: its button's rectangle, still ImGui's last item below,
    // gives the first tab's left edge and the top they all share.
    file_menu(app, ui);
    // A named object, so it exists until the function returns and the tabs are reported during its
    // life; File was reported before it.
    const a11y::Container list(ui.ctx, {.role = a11y::Role::PageTabList, .bounds = a11y::bounds(ui.ctx, strip)}, "tabs");
    float x = ImGui::GetItemRectMax().x + STRIP_GAP;
    const float top = ImGui::GetItemRectMin().y;
    const std::vector<std::string_view> contextual = contextual_tabs(app);
    // x is passed by reference through both loops, so the contextual tabs continue where the fixed
    // ones end.
    for (std::string_view name : FIXED_TABS) tab(app, ui, name, false, collapsed_at_start, x, top);
    for (std::string_view name : contextual) tab(app, ui, name, true, collapsed_at_start, x, top);
}

void body(SheetApp& app, gui::Context& ctx, gui::Painter& panel, gui::Rect frame) {
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    const gui::Corners round{10, 10, 10, 10};
    panel.rect(frame, tokens.surface, std::nullopt, 1, round);
    panel.rect(inset(frame, 0.5f, 0.5f, 0.5f, 0.5f), std::nullopt, tokens.border, 1, round);

    const gui::Rect area = inset(frame, BODY_INSET_X, BODY_INSET_Y, BODY_INSET_X, BODY_INSET_Y);
    const a11y::Container tab_panel(
        ctx, {.role = a11y::Role::Panel, .name = std::string(i18n::current().tr(app.state.ribbon_tab)),
              .bounds = a11y::bounds(ctx, frame)},
        "panel");
    ImGui::SetCursorScreenPos(ImVec2(area.min.x, area.min.y));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(2, 2));
    // The child window scrolls sideways when the groups are wider than the frame.
    ImGui::BeginChild("body", ImVec2(area.width(), area.height()), false,
                      ImGuiWindowFlags_HorizontalScrollbar | ImGuiWindowFlags_NoBackground);
    // The body paints through its own painter, whose shapes go to the child's draw list. They must
    // be emitted before EndChild, while that window is still the current one.
    gui::Painter painter(area);
    // The tab is read after the strip has handled its clicks, so a selection made in this frame is
    // the one drawn.
    body_of(app.state.ribbon_tab)(app, {ctx, painter});
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace

// Without a document or an active sheet the list is empty, even while a header or footer is being
// edited. Otherwise the order is fixed: table, chart, then header and footer.
std::vector<std::string_view> contextual_tabs(const SheetApp& app) {
    std::vector<std::string_view> tabs;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return tabs;
    const auto index = doc->wb->active_sheet_index();
    if (!index) return tabs;
    const auto& sheet = *doc->wb->sheet(*index);
    if (active_table(app) != nullptr) tabs.push_back("Table Design");
    // The selected object may be something other than a chart, so its id is looked up among the
    // active sheet's charts. The first test guards the dereference inside the lambda.
    const bool chart = app.selected_object && std::any_of(sheet.charts.begin(), sheet.charts.end(), [&](const auto& c) {
                           return c.id == *app.selected_object;
                       });
    if (chart) tabs.push_back("Chart Design");
    if (app.hf_edit) tabs.push_back(paper_view::HF_TAB);
    return tabs;
}

void file_menu(SheetApp& app, gui::Surface ui) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const std::string label(i18n::current().tr("File"));
    const gui::Vec2 size = gui::TextLayout(TAB_FONT).size(label, 0);
    // The width has a floor: a label 20 wide gives 46, one 40 wide gives 56. No other ImGui item
    // may be submitted later in this function, because tab_strip reads this button's rectangle.
    bool clicked = ImGui::InvisibleButton("ribbon.file", ImVec2(std::max(FILE_MIN_WIDTH, size.x + FILE_PADDING),
                                                                TAB_HEIGHT));
    const gui::Rect rect{{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                         {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}};
    if (ui.ctx.a11y && a11y::report(ui.ctx,
                                    {.role = a11y::Role::PushButton,
                                     .actions = a11y::Click,
                                     .name = label,
                                     .bounds = a11y::bounds(ui.ctx, rect)},
                                    "File"))
        clicked = true;
    log_control("File", rect);
    if (ImGui::IsItemHovered()) ui.painter.rect(inset(rect, 0, 2, 0, 2), tokens.hover, std::nullopt, 1, {5, 5, 5, 5});
    ui.painter.text({.pos = {(rect.min.x + rect.max.x - size.x) / 2, (rect.min.y + rect.max.y - size.y) / 2},
                     .text = label,
                     .font = TAB_FONT,
                     .color = tokens.accent});
    // Opening the File view commits a cell entry first; a refused entry keeps it closed.
    if (clicked) app.open_backstage(backstage::Page::Home);
    // The File rows of the key-tip table all begin with this letter.
    keytip(app, ui.ctx, "F", (rect.min.x + rect.max.x) / 2, rect.max.y - 1);
}

void show(SheetApp& app, gui::Context& ctx) {
    // Height and body both follow this copy. If a click expands the ribbon, the window already has
    // its collapsed height, so the body waits for the next frame.
    const bool collapsed_at_start = app.state.ribbon_collapsed;
    const float height = collapsed_at_start ? COLLAPSED_HEIGHT : PANEL_HEIGHT;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::BeginChild("ribbon", ImVec2(0, height), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse |
                          ImGuiWindowFlags_NoBackground);
    const ImVec2 at = ImGui::GetWindowPos(), extent = ImGui::GetWindowSize();
    const gui::Rect panel{{at.x, at.y}, {at.x + extent.x, at.y + extent.y}};
    gui::Painter painter(panel);
    painter.rect(panel, theme::Tokens::get(ctx).bg);
    const a11y::Container ribbon(ctx, {.role = a11y::Role::Panel, .name = "Ribbon", .bounds = a11y::bounds(ctx, panel)},
                                 "ribbon");

    const gui::Rect content = inset(panel, MARGIN_X, 0, MARGIN_X, MARGIN_BOTTOM);
    // The strip takes the top of the content area, and the body frame starts exactly at its lower
    // edge.
    const gui::Rect strip{content.min, {content.max.x, content.min.y + STRIP_HEIGHT}};
    tab_strip(app, {ctx, painter}, strip, collapsed_at_start);
    if (!collapsed_at_start)
        body(app, ctx, painter, {{content.min.x, strip.max.y}, {content.max.x, strip.max.y + BODY_FRAME_HEIGHT}});
    // The panel's shapes go under its body window, which ImGui draws after it.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    // ImGui requires EndChild after BeginChild whatever that returned, and the style pushed before
    // it is popped last.
    ImGui::EndChild();
    ImGui::PopStyleVar();
}

}  // namespace orlith_ui::ribbon
