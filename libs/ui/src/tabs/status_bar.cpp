/*
 * Draws the status bar along the bottom: the mode and notes grow rightwards from the left margin,
 * while the zoom controls, view buttons and selection statistics are laid out leftwards from the
 * right margin. Most shapes collect in one painter that is emitted last; the background and the
 * slider go out earlier. app.status_items is cleared first and filled by both groups, so
 * report_items has to run after them. The statistics texts and the slider's drag flag stay in
 * ctx.memory between frames.
 */
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "orlith_engine/mode.h"
#include "orlith_engine/stats.h"
#include "dialogs/item_nodes.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/backstage/rules.h"
#include "orlith_ui/grid/coalesce_undo.h"
#include "orlith_ui/gui/panel.h"
#include "orlith_ui/gui/response.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/tabs/status_logic.h"
#include "orlith_ui/tabs/tabs.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"

namespace orlith_ui::tabs {

namespace {

using nlohmann::json;
using icons::Icon;

// Used as size, minimum and maximum of the panel, which fixes the bar's height.
constexpr float BAR_HEIGHT = 26;
constexpr float MARGIN = 12;
constexpr float STATUS_TEXT_POINTS = 12.5f;
constexpr float SLIDER_WIDTH = 100;

// The statistics texts of the last selection scanned, kept so an unchanged frame scans nothing.
struct StatsCache {
    std::uint64_t uid = 0, generation = 0;
    // Only compared, never dereferenced; it tells a replaced workbook apart even when uid and
    // generation match.
    const void* workbook = nullptr;
    std::uint64_t sheet = 0;
    std::vector<orlith_core::addr::RangeRef> ranges;
    orlith_core::addr::CellRef active;
    i18n::Language language;
    std::vector<std::string> texts;
};

void log_status_item(SheetApp& app, std::string_view role, std::string_view label, gui::Rect rect) {
    app.status_items.push_back({.role = std::string(role), .label = std::string(label), .rect = rect});
}

// Two ranges count as many even if each is a single cell; one range counts only when its start and
// end differ. An empty selection gives false.
bool many_cells(const orlith_engine::selection::Selection& sel) {
    if (sel.ranges.size() > 1) return true;
    return !sel.ranges.empty() && !(sel.ranges[0].start == sel.ranges[0].end);
}

// The sum, count and average texts for the selection, scanned only when something changed.
const std::vector<std::string>& statistics(gui::Context& ctx, const orlith_engine::DocState& doc) {
    // The returned texts live in this cache entry, so they hold only until a later call finds a
    // changed key and replaces them.
    auto& cache = ctx.memory.kept<StatsCache>("status_bar/stats");
    const auto& wb = *doc.wb;
    // Each input of the texts is part of the key. The active cell is there because its number
    // format is used, and the language because the texts depend on it.
    if (cache.uid == doc.uid && cache.generation == doc.generation && cache.workbook == &doc.wb.get() &&
        cache.sheet == wb.active_sheet && cache.ranges == doc.sel.ranges && cache.active == doc.sel.active &&
        cache.language == i18n::current())
        return cache.texts;
    // The key is stored before the early return below, so a single-cell selection caches its empty
    // result too and is not examined again each frame.
    cache = {doc.uid, doc.generation, &doc.wb.get(), wb.active_sheet, doc.sel.ranges, doc.sel.active,
             i18n::current(), {}};
    const auto* sheet = wb.sheet(wb.active_sheet);
    if (sheet == nullptr || !many_cells(doc.sel)) return cache.texts;
    const auto stats = orlith_engine::display::stats(*sheet, doc.sel.ranges);
    // One format serves all the texts: that of the active cell, whatever formats the other
    // selected cells have.
    const auto& style = wb.styles.get(sheet->style_id(doc.sel.active.row, doc.sel.active.col));
    cache.texts = stat_texts(stats, style.num_fmt.code(), wb.date_system, i18n::current());
    return cache.texts;
}

// A label whose left edge is at x; gives its width.
float label(gui::Painter& painter, float x, float centre_y, std::string_view text, gui::Rgba color) {
    const gui::FontId font{"ui", STATUS_TEXT_POINTS};
    const float width = gui::TextLayout(font).size(text, 0).x;
    // The anchor makes x the left edge of the text and centre_y its vertical middle.
    painter.text({.pos = {x, centre_y}, .text = std::string(text), .font = font, .color = color, .anchor = {0, 0.5f}});
    return width;
}

// Starts at x and moves right by each text's width, with a gap of 12 before each note. The mode is
// drawn but not logged; the notes are both.
void left_group(SheetApp& app, gui::Painter& painter, const theme::Tokens& tokens, float x, float centre_y) {
    const auto mode = orlith_engine::name(app.session.mode);
    x += label(painter, x, centre_y, i18n::current().tr(mode), tokens.text_muted);
    const auto* doc = app.session.active_doc();
    for (const StatusNote& note : status_notes(doc, app.session.clipboard.has_value(), app.editor.has_value())) {
        x += 12;
        std::string text = note.translated ? std::string(i18n::current().tr(note.text)) : note.text;
        // The number goes in after translation, because tr has to look up the text as the note
        // gives it.
        if (note.n) text = backstage::fill_n(text, *note.n);
        const float width = label(painter, x, centre_y, text, note.warning ? tokens.red : tokens.text_muted);
        log_status_item(app, "text", text, {{x, centre_y - 8}, {x + width, centre_y + 8}});
        x += width;
    }
}

// The slider's drag runs "view.zoom" each changed frame and leaves one undo entry.
void zoom_slider(SheetApp& app, gui::Context& ctx, float zoom, gui::Rect rect) {
    // A thin track under a grab in the text's colour; the toolkit's frame stays unpainted.
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    const float centre_y = (rect.min.y + rect.max.y) / 2;
    // The track has its own painter, emitted at once, so that it lies under the grab that ImGui
    // draws when the slider is submitted.
    gui::Painter track(rect);
    track.rect({{rect.min.x, centre_y - 1}, {rect.max.x, centre_y + 1}}, tokens.text_faint, std::nullopt, 1,
               {1, 1, 1, 1});
    gui::emit(track.shapes(), *ImGui::GetWindowDrawList());
    const ImVec4 none(0, 0, 0, 0);
    // All three frame states are made transparent, or ImGui's own box would appear on hover or
    // while dragging.
    for (const ImGuiCol frame : {ImGuiCol_FrameBg, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive})
        ImGui::PushStyleColor(frame, none);
    ImGui::PushStyleColor(ImGuiCol_SliderGrab, gui::to_imgui(tokens.text_muted));
    ImGui::PushStyleColor(ImGuiCol_SliderGrabActive, gui::to_imgui(tokens.text));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0);
    ImGui::SetCursorScreenPos(ImVec2(rect.min.x, rect.min.y));
    ImGui::SetNextItemWidth(rect.width());
    float value = zoom;
    // AlwaysClamp keeps a value typed into the slider within 10 to 400 as well, not just a dragged
    // one.
    const bool changed = ImGui::SliderFloat("##status_zoom", &value, 10, 400, "", ImGuiSliderFlags_AlwaysClamp);
    ImGui::PopStyleVar();
    // Matches the three frame colours and two grab colours pushed above; the counts must change
    // together.
    ImGui::PopStyleColor(5);
    log_status_item(app, "slider", "Zoom", rect);
    // True once the current drag has run a zoom command. It is kept between frames because a drag
    // spans many of them.
    bool& stepped = ctx.memory.kept<bool>("status_bar/zoom_stepped");
    // Letting go of the slider ends the drag, so the next one starts with an undo step of its own.
    if (!ImGui::IsItemActive()) stepped = false;
    if (!changed) return;
    const long percent = std::lround(value);
    // Only whole percents count: moving from 100 to 100.4 rounds back to 100 and runs nothing.
    if (percent == std::lround(zoom)) return;
    (void)app.session.run("view.zoom", {{"percent", percent}});
    // The first step stands alone, so a drag never merges into an earlier zoom.
    if (stepped) grid::coalesce_last_undo(app.session);
    // From the second step on, each command is followed by a merge: a drag through 110, 120 and
    // 130 runs three commands and merges twice.
    stepped = true;
}

// The active sheet's zoom and view mode; 100 and normal without one.
std::pair<std::uint32_t, orlith_model::sheet::SheetViewMode> shown_view(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    const auto* sheet = doc != nullptr ? doc->wb->sheet(doc->wb->active_sheet) : nullptr;
    if (sheet == nullptr) return {100, orlith_model::sheet::SheetViewMode::Normal};
    return {sheet->zoom, sheet->view};
}

void right_group(SheetApp& app, gui::Context& ctx, gui::Painter& painter, const theme::Tokens& tokens, float right,
                 float centre_y) {
    // Copied before any control runs a command, which may replace the sheet.
    const auto [zoom, mode] = shown_view(app);
    const gui::Surface ui{ctx, painter};
    // The left edge of what was placed last; each control moves it left by its own width and then
    // draws from there. With right at 988 and a percent text 36 wide, the text starts at 952, Zoom
    // In at 930, the slider at 830 and Zoom Out at 812.
    float x = right;

    const std::string percent = std::to_string(zoom) + "%";
    const float pw = gui::TextLayout({"ui", STATUS_TEXT_POINTS}).size(percent, 0).x;
    x -= pw;
    label(painter, x, centre_y, percent, tokens.text_muted);
    const gui::Rect percent_rect{{x, centre_y - BAR_HEIGHT / 2}, {x + pw, centre_y + BAR_HEIGHT / 2}};
    log_status_item(app, "button", "Zoom", percent_rect);
    // The percent is painted text, not an ImGui item, so a sensed area over the bar's full height
    // makes it clickable.
    if (gui::Response::sense(ctx, "status_bar/zoom_percent", percent_rect).clicked == gui::PointerButton::Primary)
        app.open_dialog("zoom", json::object());
    x -= 4 + 18;
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - 9));
    if (widgets::icon_button(ui, Icon::Plus, tokens.text_muted, "Zoom In", {18, 18}).clicked)
        app.run_or_alert("view.zoom", {{"percent", zoom_in(zoom)}});
    log_status_item(app, "button", "Zoom In", {{x, centre_y - 9}, {x + 18, centre_y + 9}});
    x -= SLIDER_WIDTH;
    // Uses the zoom copied at the top, so after a click on Zoom In the slider shows the old value
    // for the rest of this frame and does not run a second command.
    zoom_slider(app, ctx, static_cast<float>(zoom), {{x, centre_y - 9}, {x + SLIDER_WIDTH, centre_y + 9}});
    x -= 18;
    ImGui::SetCursorScreenPos(ImVec2(x, centre_y - 9));
    if (widgets::icon_button(ui, Icon::Minus, tokens.text_muted, "Zoom Out", {18, 18}).clicked)
        app.run_or_alert("view.zoom", {{"percent", zoom_out(zoom)}});
    log_status_item(app, "button", "Zoom Out", {{x, centre_y - 9}, {x + 18, centre_y + 9}});

    const struct {
        Icon icon;
        orlith_model::sheet::SheetViewMode mode;
        const char* tooltip;
        const char* command;
    } views[] = {{Icon::NormalView, orlith_model::sheet::SheetViewMode::Normal, "Normal", "view.normal"},
                 {Icon::PageLayout, orlith_model::sheet::SheetViewMode::PageLayout, "Page Layout", "view.pageLayout"},
                 {Icon::PageBreak, orlith_model::sheet::SheetViewMode::PageBreakPreview, "Page Break Preview",
                  "view.pageBreakPreview"}};
    // A gap of 10 plus three buttons of 26, or 88 in all. The 3 is the number of rows in views and
    // must follow it, or the buttons would run into Zoom Out.
    x -= 10 + 3 * 26;
    for (std::size_t i = 0; i < std::size(views); ++i) {
        const gui::Rect r{{x + 26 * static_cast<float>(i), centre_y - 10},
                          {x + 26 * static_cast<float>(i + 1), centre_y + 10}};
        // Painted before the button so that the pressed face lies behind its icon.
        if (views[i].mode == mode) painter.rect(r, tokens.pressed, std::nullopt, 1, {3, 3, 3, 3});
        ImGui::SetCursorScreenPos(ImVec2(r.min.x, r.min.y));
        if (widgets::icon_button(ui, views[i].icon, tokens.text_muted, views[i].tooltip, {26, 20}).clicked)
            app.run_or_alert(views[i].command, json::object());
        log_status_item(app, views[i].mode == mode ? "current" : "button", views[i].tooltip, r);
    }
    x -= 16;
    // Looked up again because a control above may have run a command. Without an active sheet
    // there are no statistics, and nothing else is placed further left.
    const auto* doc = app.session.active_doc();
    if (doc == nullptr || doc->wb->sheet(doc->wb->active_sheet) == nullptr) return;
    // The first text lands next to the view buttons and each later one to its left, so they read
    // in reverse order from left to right, 10 apart.
    for (const std::string& text : statistics(ctx, *doc)) {
        const float w = gui::TextLayout({"ui", STATUS_TEXT_POINTS}).size(text, 0).x;
        x -= w;
        label(painter, x, centre_y, text, tokens.text_muted);
        log_status_item(app, "text", text, {{x, centre_y - 8}, {x + w, centre_y + 8}});
        x -= 10;
    }
}

}  // namespace

void status_bar(SheetApp& app, gui::Context& ctx, gui::Rect& remaining) {
    const gui::Rect bar = gui::panel::take(ctx, remaining,
                                           {.id = "status_bar", .side = gui::panel::Side::Bottom, .size = BAR_HEIGHT,
                                            .min = BAR_HEIGHT, .max = BAR_HEIGHT, .resizable = false});
    // Emptied each frame before the groups log into it, or items from earlier frames would pile
    // up.
    app.status_items.clear();
    app.status_bar_rect = bar;
    const theme::Tokens tokens = theme::Tokens::get(ctx);
    // The background goes out first: the slider is the toolkit's own item, drawn as it is laid out.
    gui::Painter background(bar);
    background.rect(bar, tokens.bg_alt);
    gui::emit(background.shapes(), *ImGui::GetWindowDrawList());
    gui::Painter painter(bar);
    const float centre_y = (bar.min.y + bar.max.y) / 2;
    // Removes ImGui's gaps between items, as both groups place theirs by explicit position; it is
    // popped once they are done.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0, 0));
    const a11y::Container node(ctx, {.role = a11y::Role::StatusBar, .bounds = a11y::bounds(ctx, bar)}, "status bar");
    left_group(app, painter, tokens, bar.min.x + MARGIN, centre_y);
    right_group(app, ctx, painter, tokens, bar.max.x - MARGIN, centre_y);
    ImGui::PopStyleVar();
    // Its buttons report themselves as they are drawn.
    static constexpr std::string_view BUTTONS[] = {"button", "current"};
    dialogs::report_items(ctx, app.status_items, BUTTONS);
    // Comes after both groups, since the labels and icons they add to painter reach the window
    // only here.
    gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
}

}  // namespace orlith_ui::tabs
