/*
 * Builds the print page as two columns, controls on the left and the page preview on the right.
 * Each frame the pages are fetched through the stored preview first, then the left column may
 * change the options, and the right column draws the pages already fetched; a changed option
 * therefore reaches the preview on the next frame. The runner made here asks the session for the
 * list of pages and, separately, for the marks to draw on them.
 */
#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <string>

#include <fmt/format.h>

#include "backstage/pages.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_ui/backstage/print_page.h"
#include "orlith_ui/printing/show.h"
#include "orlith_ui/sheet_app.h"
#include "widgets/button_parts.h"
#include "gui/last_item.h"
#include "json_text.h"

namespace orlith_ui::backstage {

namespace {

using nlohmann::json;
namespace detail = widgets::detail;

constexpr float LEFT_WIDTH = 250, PRINT_COLUMN_GAP = 40, SCOPE_WIDTH = 230;
// Room between the printer's controls, and between them and the Print tile.
constexpr float CONTROL_GAP = 8, SECTION_GAP = 16;
constexpr std::string_view ACTIVE_SHEETS = "Print Active Sheets", WHOLE_WORKBOOK = "Print Entire Workbook";

// Without a submit service the button is always enabled; with one it waits until app.printing is
// ready.
void print_button(SheetApp& app, blocks::Canvas& c, const PrintOptions& options, Requests& requests) {
    const bool has_jobs = static_cast<bool>(app.services.print_submit);
    const bool enabled = !has_jobs || app.printing.ready();
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = blocks::square_button(c, icons::Icon::Print, "Print").clicked;
    if (!enabled) {
        ImGui::EndDisabled();
        // The button has just been noted as an ordinary one, so the newest entry is corrected to
        // match what is on screen.
        c.items[c.noted - 1].enabled = false;
    }
    // A cell edit in progress is committed before printing, and if that fails nothing is
    // submitted.
    if (!clicked || !enabled || !app.commit_edit()) return;
    if (auto submitted = app.submit_print(print_params(options)); !submitted) app.alert(submitted.error());
    // With a spooler the view stays, so its status line shows how the job goes.
    if (!has_jobs) requests.close = true;
}

void options_block(SheetApp& app, blocks::Canvas& c, PrintOptions& options) {
    blocks::space(16);
    ImGui::SetNextItemWidth(SCOPE_WIDTH);
    const std::string_view scope = c.tr(options.whole_workbook ? WHOLE_WORKBOOK : ACTIVE_SHEETS);
    const bool open = ImGui::BeginCombo("##backstage_print_scope", blocks::joined({scope}));
    c.note("list", "Print scope", gui::last_item_rect());
    if (open) {
        for (const bool whole : {false, true}) {
            const std::string_view english = whole ? WHOLE_WORKBOOK : ACTIVE_SHEETS;
            const bool current = whole == options.whole_workbook;
            if (ImGui::Selectable(blocks::widget_label(c, english), current)) {
                options.whole_workbook = whole;
                // Another scope can have other pages, so the old page number would mean nothing;
                // the same goes for the fit option below.
                options.page = 0;
            }
            c.note("option", english, gui::last_item_rect(), current);
        }
        ImGui::EndCombo();
    }
    blocks::space(8);
    bool fit = options.fit_to_page;
    if (ImGui::Checkbox(blocks::widget_label(c, "Fit Sheet on One Page"), &fit)) {
        options.fit_to_page = fit;
        options.page = 0;
    }
    c.note("check", "Fit Sheet on One Page", gui::last_item_rect(), options.fit_to_page);
    blocks::space(8);
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(IM_COL32(
                                             c.tokens.accent.r, c.tokens.accent.g, c.tokens.accent.b, c.tokens.accent.a)));
    const char* link = blocks::widget_label(c, "Page Setup…");
    // The last argument leaves out the part of the label from "##" on. Passing this size makes the
    // link only as wide as its visible text, where a Selectable would otherwise fill the available
    // width.
    const ImVec2 size = ImGui::CalcTextSize(link, nullptr, true);
    const bool clicked = ImGui::Selectable(link, false, 0, size);
    ImGui::PopStyleColor();
    if (clicked) app.open_dialog("pageSetup", json::object());
    c.note("button", "Page Setup…", gui::last_item_rect());
}

void left_column(SheetApp& app, blocks::Canvas& c, PrintOptions& options, Requests& requests) {
    // Grouped so that SameLine in print() sets the right column beside the whole block and not
    // beside its last control.
    ImGui::BeginGroup();
    ImGui::PushItemWidth(LEFT_WIDTH);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {ImGui::GetStyle().ItemSpacing.x, CONTROL_GAP});
    // The printer controls appear only where printers can be discovered; otherwise the Print
    // button comes first.
    if (app.services.print_discover) {
        printing::show(c.ctx, app.printing, app.services.print_discover);
        blocks::space(SECTION_GAP);
    }
    print_button(app, c, options, requests);
    options_block(app, c, options);
    ImGui::PopStyleVar();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
}

// The tip doubles as the hidden part of the label, giving each arrow its own ID. The tooltip also
// shows on a disabled arrow.
bool arrow(blocks::Canvas& c, const char* glyph, std::string_view english_tip, bool enabled) {
    if (!enabled) ImGui::BeginDisabled();
    const bool clicked = ImGui::Button(blocks::joined({glyph, "##", english_tip}));
    // Passed through "%s" so that a percent sign in a translation is not read as a format.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", std::string(c.tr(english_tip)).c_str());
    if (!enabled) ImGui::EndDisabled();
    c.note("button", english_tip, gui::last_item_rect(), false, enabled);
    return clicked && enabled;
}

// Paints from back to front: shadow, sheet, border, then the page's marks. With no drawn page the
// blank sheet still shows at its proper size.
void paper(blocks::Canvas& c, const json& entry, const orlith_pdf::Page* drawn,
           std::span<const std::uint64_t> pictures) {
    const Paper size = paper_size(entry);
    const float s = preview_scale(size);
    const gui::Rect box = detail::reserve({size.width * s, size.height * s});
    const auto corners = detail::rounded(2);
    c.painter.rect({{box.min.x + 2, box.min.y + 3}, {box.max.x + 2, box.max.y + 3}}, c.tokens.shadow, std::nullopt, 1,
                   corners);
    c.painter.rect(box, c.tokens.cell_bg, std::nullopt, 1, corners);
    c.painter.rect(box, std::nullopt, c.tokens.border, 1, corners);
    if (drawn != nullptr) paint_page(c.painter, box, *drawn, pictures);
    c.note("preview", "Page preview", box);
}

void right_column(blocks::Canvas& c, PrintOptions& options, std::span<const json> pages) {
    ImGui::BeginGroup();
    if (pages.empty()) {
        blocks::dim(c, c.tr("Nothing to print."));
        ImGui::EndGroup();
        return;
    }
    const auto last = static_cast<std::uint32_t>(pages.size() - 1);
    // A new preview may be shorter than the last: page index 4 with three pages left becomes 2.
    // The list is not empty here, so `last` cannot wrap around.
    options.page = std::min(options.page, last);
    const json& entry = pages[options.page];
    // The preview exists at this point, because a non-empty `pages` can only have come from it.
    Preview& preview = options.preview->second;
    // The drawn pages may be fewer than the listed ones, or none when drawing failed; such a page
    // is shown as blank paper.
    if (options.page < preview.drawn.size()) {
        const orlith_pdf::Page& drawn = preview.drawn[options.page];
        paper(c, entry, &drawn, preview.pictures.of(options.page, drawn, c.ctx.textures));
    } else {
        paper(c, entry, nullptr, {});
    }
    blocks::space(4);
    // Formatted in buffers on the stack: the page draws these every frame.
    fmt::memory_buffer place;
    fmt::format_to(std::back_inserter(place), "{} · {}", text_member(entry, "sheet"), text_member(entry, "range"));
    blocks::dim(c, {place.data(), place.size()});
    blocks::space(8);
    // The arrow reports a click only while enabled, so the index cannot drop below zero. The sheet
    // above was drawn with the old index and follows on the next frame, while the counter below
    // already shows the new one.
    if (arrow(c, "◀", "Previous page", options.page > 0)) --options.page;
    ImGui::SameLine(0, 8);
    fmt::memory_buffer counter;
    // A translated format is known only at run time, hence fmt::runtime. Named arguments let a
    // translation put the numbers in its own order, and the zero-based index is shown from 1.
    fmt::format_to(std::back_inserter(counter), fmt::runtime(c.tr("Page {page} of {pages}")),
                   fmt::arg("page", options.page + 1), fmt::arg("pages", pages.size()));
    ImGui::AlignTextToFramePadding();
    blocks::label(c, {counter.data(), counter.size()}, {"ui", 13}, c.tokens.text);
    ImGui::SameLine(0, 8);
    if (arrow(c, "▶", "Next page", options.page < last)) ++options.page;
    ImGui::EndGroup();
}

}  // namespace

// The runner holds `app` by reference and must not outlive it. If the list fails, the preview is
// empty and the page says there is nothing to print; if only the marks fail, the list is kept and
// its sheets stay blank.
PreviewRunner session_preview(SheetApp& app) {
    return [&app](const json& params) {
        auto list = app.session.run("file.printPreview", params);
        if (!list) return Preview();
        auto drawn = orlith_engine::cmd::print::preview_marks(app.session, params);
        return Preview(std::move(list).value(), drawn ? std::move(drawn).value() : std::vector<orlith_pdf::Page>());
    };
}

namespace pages {

// There must be an active document, as it is dereferenced unchecked. The span stays valid through
// both columns because they change only the options beside the preview, not the preview itself.
void print(SheetApp& app, blocks::Canvas& c, Backstage& state, Requests& requests, const PreviewRunner& run) {
    PrintOptions& options = state.print;
    const std::span<const json> pages = preview_pages(options, *app.session.active_doc(), run);
    left_column(app, c, options, requests);
    ImGui::SameLine(0, PRINT_COLUMN_GAP);
    right_column(c, options, pages);
}

}  // namespace pages

}  // namespace orlith_ui::backstage
