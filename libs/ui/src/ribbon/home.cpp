#include "orlith_ui/ribbon/home.h"

#include <imgui.h>

#include <utility>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::ribbon {

orlith_model::style::Style effective_style(const SheetApp& app) {
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return orlith_model::style::default_style();
    const auto index = doc->wb->active_sheet_index();
    if (!index) return orlith_model::style::default_style();
    const orlith_core::addr::CellRef cell = doc->sel.active;
    return doc->wb->styles.get(doc->wb->sheet(*index)->style_id(cell.row, cell.col));
}

void home(SheetApp& app, gui::Surface ui) {
    // One copy per frame, which every control reads.
    const orlith_model::style::Style style = effective_style(app);
    const struct {
        std::string_view name;
        void (*draw)(SheetApp&, gui::Surface, const orlith_model::style::Style&);
    } groups[] = {
        {"Clipboard", [](SheetApp& a, gui::Surface u, const auto&) { clipboard_group(a, u); }},
        {"Font", font_group},
        {"Alignment", alignment_group},
        {"Number", number_group},
        {"Styles", [](SheetApp& a, gui::Surface u, const auto&) { styles_group(a, u); }},
        {"Cells", [](SheetApp& a, gui::Surface u, const auto&) { cells_group(a, u); }},
        {"Editing", [](SheetApp& a, gui::Surface u, const auto&) { editing_group(a, u); }},
    };
    bool first = true;
    for (const auto& group : groups) {
        if (!std::exchange(first, false)) {
            ImGui::SameLine();
            sep(ui);
            ImGui::SameLine();
        }
        const a11y::Container node(ui.ctx, {.role = a11y::Role::Grouping, .name = std::string(i18n::current().tr(group.name))}, group.name);
        group.draw(app, ui, style);
    }
}

}  // namespace orlith_ui::ribbon
