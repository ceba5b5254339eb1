#include <imgui.h>

#include <string>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/go_to.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::go_to {

namespace {

constexpr std::string_view BOX_ID = "dialog/goTo/reference";
constexpr float BOX_WIDTH = 260;

std::string reference_of(const Dialog& dialog) {
    const auto found = dialog.values.find("reference");
    return found != dialog.values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

}  // namespace

void body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    const std::vector<std::string> names = go_to::names(app);
    for (std::size_t i = 0; i < names.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Button(names[i].c_str())) dialog.values["reference"] = names[i];
        ImGui::PopID();
        note_item(dialog.items, "button", names[i]);
    }

    i18n::text_line("Reference:");
    ImGui::SameLine();
    // Typing always goes to the box.
    if (!ui.ctx.has_focus(BOX_ID)) ui.ctx.request_focus(BOX_ID);
    std::string reference = reference_of(dialog);
    const BoxLook look{.width = BOX_WIDTH, .masked = false, .rows = 0, .hint = {}};
    (void)framed_box(ui, BOX_ID, reference, look, dialog.items, "text", "Reference:");
    dialog.values["reference"] = reference;

    const bool special = ImGui::Button(i18n::widget_label("Special\u2026").c_str());
    note_item(dialog.items, "button", "Special\u2026");
    if (special) {
        // The window closes: Go To never comes back as a parent.
        app.open_dialog("goToSpecial", nlohmann::json::object());
        return;
    }

    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    if (flags.close) confirm(app, reference);
}

}  // namespace orlith_ui::dialogs::go_to
