/*
 * Draws the File view for one frame: a fixed navigation column on the left and the chosen page
 * beside it. show takes the state out of app.backstage, lets the column and then the page draw and
 * run their commands, and gathers what they ask for in one Requests. The column only asks for a
 * page; finish applies that at the end, so a click there shows its page on the next frame. Column
 * and page write into one item list with one running count, so the column has to be drawn first.
 */
#include <imgui.h>

#include <array>
#include <string>
#include <utility>

#include "backstage/blocks.h"
#include "backstage/pages.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/backstage/backstage.h"
#include "orlith_ui/backstage/rules.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/gui/panel.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::backstage {

namespace {

using blocks::Canvas;
using icons::Icon;
using nlohmann::json;

constexpr float NAV_WIDTH = 196, NAV_MARGIN = 10, NAV_ITEM_HEIGHT = 38, SEPARATOR_HEIGHT = 17;
constexpr float PAGE_LEFT = 44, PAGE_RIGHT = 32, PAGE_TOP = 26, PAGE_BOTTOM = 32;
constexpr ImGuiWindowFlags STRIP_FLAGS =
    ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoBackground;

struct NavEntry {
    NavItem item;
    Icon icon;
    std::string_view english;
    // The page on which the entry is lit. Back, Save and Close have none: they act at once and are
    // never lit.
    std::optional<Page> selected_on;
};

constexpr std::array<NavEntry, 3> TOP = {{
    {NavItem::Home, Icon::Home, "Home", Page::Home},
    {NavItem::New, Icon::New, "New", Page::New},
    {NavItem::Open, Icon::Open, "Open", Page::Open},
}};
constexpr std::array<NavEntry, 6> MIDDLE = {{
    {NavItem::Info, Icon::Info, "Info", Page::Info},
    {NavItem::Save, Icon::Save, "Save", std::nullopt},
    {NavItem::SaveAs, Icon::Save, "Save As", Page::SaveAs},
    {NavItem::Print, Icon::Print, "Print", Page::Print},
    {NavItem::Export, Icon::Share, "Export", Page::Export},
    {NavItem::Close, Icon::Close, "Close", std::nullopt},
}};
constexpr NavEntry OPTIONS = {NavItem::Options, Icon::Settings, "Options", Page::Options};
constexpr NavEntry BACK = {NavItem::Back, Icon::Back, "Back", std::nullopt};

struct NavLook {
    gui::Rgba background, text, highlight;
};

// A dark theme gets the soft accent with a faint light highlight, a light one the full accent with
// white text and a faint dark highlight, so the highlight shows on either background.
NavLook nav_look(const theme::Tokens& t) {
    if (t.dark) return {t.accent_soft, t.text, gui::Rgba{30, 30, 30, 30}};
    return {t.accent, gui::Rgba::opaque(0xFFFFFF), gui::Rgba{0, 0, 0, 46}};
}

// Notes the clicked item; its action runs once drawing is done with the column.
void nav_entry(Canvas& c, const NavEntry& entry, Page page, const NavLook& look, std::optional<NavItem>& clicked) {
    const bool selected = entry.selected_on && *entry.selected_on == page;
    if (blocks::nav_item(c, entry.icon, entry.english, selected, look.text, look.highlight).clicked)
        clicked = entry.item;
}

// A close once asked for is kept, while a later page replaces an earlier one.
void merge(Requests& into, const Requests& from) {
    into.close = into.close || from.close;
    if (from.page) into.page = from.page;
}

void navigation(SheetApp& app, Canvas& c, gui::Rect strip, Page page, Requests& requests) {
    const NavLook look = nav_look(c.tokens);
    c.painter.rect(strip, look.background);
    std::optional<NavItem> clicked;
    blocks::space(NAV_MARGIN);
    nav_entry(c, BACK, page, look, clicked);
    blocks::space(10);
    for (const NavEntry& entry : TOP) nav_entry(c, entry, page, look, clicked);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The dummy takes the separator's 17 in the layout; the line is only painted, 8.5 below its
    // top and from 20 to 176 across the column's 196.
    ImGui::Dummy(ImVec2(NAV_WIDTH, SEPARATOR_HEIGHT));
    const float middle = at.y + SEPARATOR_HEIGHT / 2;
    c.painter.line({at.x + 20, middle}, {at.x + NAV_WIDTH - 20, middle}, blocks::scaled(look.text, 0.35f));
    for (const NavEntry& entry : MIDDLE) nav_entry(c, entry, page, look, clicked);
    // At the foot of the column, unless the column is too short to hold it there.
    const float foot = strip.max.y - NAV_MARGIN - NAV_ITEM_HEIGHT;
    // The entries above end 417 below the strip's top: 10 + 38 + 10 + 3 × 38 + 17 + 6 × 38. In a
    // strip 600 high the foot is at 600 - 10 - 38 = 552 and wins; in one 400 high it would be 352,
    // over the other entries, so Options follows them at 417.
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x, std::max(foot, ImGui::GetCursorScreenPos().y)));
    nav_entry(c, OPTIONS, page, look, clicked);
    // The page is drawn after this in the same frame, so a Save or Close clicked here has already
    // run when page_body looks for the active document.
    if (clicked) merge(requests, close_after(*clicked, app));
}

// The pages that read the active document. pages::info dereferences it straight away, so page_body
// has to make this test before its switch.
bool needs_document(Page page) { return page == Page::Info || page == Page::Print; }

void page_body(SheetApp& app, Canvas& c, Backstage& state, Requests& requests) {
    blocks::label(c, c.tr(state.page.title()), {"ui", 28}, c.tokens.text);
    blocks::space(18);
    if (needs_document(state.page) && app.session.active_doc() == nullptr) {
        blocks::dim(c, c.tr("No workbook is open."));
        return;
    }
    switch (state.page) {
        case Page::Home: pages::home(app, c, state, requests); break;
        case Page::New: pages::new_workbook(app, c, requests); break;
        case Page::Open: pages::open(app, c, state, requests); break;
        case Page::Info: pages::info(app, c, state); break;
        case Page::Options: pages::options(app, c); break;
        case Page::SaveAs: pages::save_as(app, c, state, requests); break;
        case Page::Export: pages::export_page(app, c, requests); break;
        case Page::Print: pages::print(app, c, state, requests, session_preview(app)); break;
    }
}

void page_area(SheetApp& app, Canvas& c, gui::Rect area, Backstage& state, Requests& requests) {
    c.painter.rect(area, c.tokens.surface);
    // The background goes to the enclosing window's draw list, the page's own shapes to the
    // child's at the end. Restarting the painter in between keeps the background out of that
    // second batch, where it would cover the widgets.
    gui::emit(c.painter.shapes(), *ImGui::GetWindowDrawList());  // under the toolkit's own widgets
    c.painter.restart(area);
    ImGui::SetCursorScreenPos(ImVec2(area.min.x, area.min.y));
    ImGui::BeginChild("backstage_page", ImVec2(area.width(), area.height()), false, ImGuiWindowFlags_NoBackground);
    // Without spacing between items, the gaps are exactly those that space asks for.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    ImGui::Indent(PAGE_LEFT);
    blocks::space(PAGE_TOP);
    // Measured after the indent, so only the right margin is left to take off: 900 available gives
    // 868, cut to 760; 500 gives 468; less than 32 gives 0 rather than a negative width.
    c.width = std::clamp(ImGui::GetContentRegionAvail().x - PAGE_RIGHT, 0.0f, blocks::MAX_WIDTH);
    ImGui::PushItemWidth(c.width);
    page_body(app, c, state, requests);
    ImGui::PopItemWidth();
    blocks::space(PAGE_BOTTOM);
    ImGui::Unindent(PAGE_LEFT);
    ImGui::PopStyleVar();
    // Has to come before EndChild, while the child's draw list is still the current one.
    gui::emit(c.painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();
}

// Tells whether a text field other than the grid has the keyboard, by the app's focus or by
// ImGui's. show asks this before drawing, because a field ended by Escape may have lost its focus
// by the time escape_closes runs, and the same press would then close the view too.
bool text_field_focused(const gui::Context& ctx) {
    return (!ctx.focus.empty() && ctx.focus != editor::GRID_FOCUS) || ImGui::GetIO().WantTextInput;
}

// A plain Escape press closes the view while nothing above it or in it wants the key.
bool escape_closes(SheetApp& app, gui::Context& ctx, bool had_text_focus) {
    if (had_text_focus || app.dialog || app.message) return false;
    // Covers ImGui popups at every level, such as an open drop-down list on the Options page.
    if (ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel)) return false;
    bool pressed = false;
    for (const gui::Event& e : ctx.input.events)
        if (const auto* key = std::get_if<gui::event::KeyEvent>(&e))
            pressed = pressed || (key->key == gui::Key::Escape && key->pressed && key->modifiers == gui::Modifiers{});
    if (pressed) ctx.input.consume_presses({gui::Key::Escape});
    return pressed;
}

}  // namespace

// Turns a navigation item into what the view does next. Save and Close first commit the cell edit
// in progress; if that fails they return empty requests, which leave the view open on the page it
// shows.
Requests close_after(NavItem item, SheetApp& app) {
    switch (item) {
        case NavItem::Back: return {.close = true, .page = std::nullopt};
        case NavItem::Home: return {.close = false, .page = Page::Home};
        case NavItem::New: return {.close = false, .page = Page::New};
        case NavItem::Open: return {.close = false, .page = Page::Open};
        case NavItem::Info: return {.close = false, .page = Page::Info};
        case NavItem::SaveAs: return {.close = false, .page = Page::SaveAs};
        case NavItem::Print: return {.close = false, .page = Page::Print};
        case NavItem::Export: return {.close = false, .page = Page::Export};
        case NavItem::Options: return {.close = false, .page = Page::Options};
        case NavItem::Save: {
            if (!app.commit_edit()) return {};
            const auto* doc = app.session.active_doc();
            // No document, or one without a path, leads to the Save As page instead of the
            // command.
            if (doc == nullptr || !doc->path) return {.close = false, .page = Page::SaveAs};
            app.run_or_alert("file.save", json::object());
            return {.close = true, .page = std::nullopt};
        }
        case NavItem::Close:
            if (!app.commit_edit()) return {};
            app.run_or_alert("file.close", json::object());
            return {.close = true, .page = std::nullopt};
    }
    return {};
}

// Puts the view back after the frame. A close is looked at first and also drops a view opened
// during the frame. Otherwise such a view is kept as it is, and the requested page applies only to
// the one taken out.
void finish(std::optional<Backstage>& slot, Backstage taken, const Requests& requests) {
    if (requests.close) {
        slot.reset();
        return;
    }
    if (slot) return;  // opened anew during the frame: that one stays
    if (requests.page) taken.page = *requests.page;
    slot = std::move(taken);
}

void show(SheetApp& app, gui::Context& ctx) {
    if (!app.backstage) return;
    // The slot stays empty while drawing, which is how finish recognises a view opened meanwhile.
    // A return added between here and finish would lose the view.
    Backstage state = std::move(*app.backstage);
    app.backstage.reset();
    const bool had_text_focus = text_field_focused(ctx);
    const a11y::Container view(ctx, {.role = a11y::Role::Panel, .name = ctx.a11y ? std::string(i18n::current().tr("File")) : std::string()},
                               "file view");
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    const i18n::Language language = app.state.language;

    const ImVec2 at = ImGui::GetCursorScreenPos();
    const ImVec2 room = ImGui::GetContentRegionAvail();
    gui::Rect remaining{{at.x, at.y}, {at.x + std::max(room.x, 0.0f), at.y + std::max(room.y, 0.0f)}};
    // Copied before take cuts the column off remaining, as the state records the whole view's
    // rectangle.
    const gui::Rect whole = remaining;
    const gui::Rect strip = gui::panel::take(
        ctx, remaining,
        {.id = "backstage_nav", .side = gui::panel::Side::Left, .size = NAV_WIDTH, .min = NAV_WIDTH,
         .max = NAV_WIDTH, .resizable = false});

    std::vector<dialogs::Item> items = std::move(state.items);
    Requests requests;
    state.nav_painter.restart(strip);
    Canvas nav{ctx, state.nav_painter, items, tokens, language};
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::SetCursorScreenPos(ImVec2(strip.min.x, strip.min.y));
    ImGui::BeginChild("backstage_nav", ImVec2(strip.width(), strip.height()), false, STRIP_FLAGS);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    navigation(app, nav, strip, state.page, requests);
    ImGui::PopStyleVar();
    gui::emit(state.nav_painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::EndChild();

    state.page_painter.restart(remaining);
    Canvas c{ctx, state.page_painter, items, tokens, language};
    // Counting goes on after the column's items; from 0, the page's items would overwrite them.
    // end_notes must be called on this canvas too, since only its count covers both.
    c.noted = nav.noted;
    page_area(app, c, remaining, state, requests);
    ImGui::PopStyleVar();

    // Asked after drawing, so a dialog or popup the page opened in this frame already keeps Escape
    // from closing the view.
    if (escape_closes(app, ctx, had_text_focus)) requests.close = true;
    c.end_notes();
    state.items = std::move(items);
    state.rect = whole;
    finish(app.backstage, std::move(state), requests);
    // Info's fields keep the keyboard only while they are drawn.
    if ((!app.backstage || app.backstage->page != Page::Info) && ctx.focus.starts_with("backstage_")) ctx.focus.clear();
}

}  // namespace orlith_ui::backstage
