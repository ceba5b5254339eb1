#include <imgui.h>

#include <string>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_ui/dialogs/forms_data.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::forms_data {

namespace {

// As wide as a form's text boxes.
constexpr float BOX_WIDTH = 320;

std::string text_of(const Dialog& dialog, const char* key) {
    const auto found = dialog.values.find(key);
    return found != dialog.values.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void label(Dialog& dialog, std::string_view text) {
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    note_item(dialog.items, "note", text);
}

// A labelled box on the value's text; only an edit writes it back.
void box(gui::Surface ui, Dialog& dialog, const char* key, std::string_view caption) {
    i18n::text_line(caption);
    note_item(dialog.items, "note", caption);
    std::string text = text_of(dialog, key);
    const BoxLook look{.width = BOX_WIDTH, .masked = false, .rows = 0, .hint = {}};
    const std::string id = std::string("dialog/insertPicture/") + key;
    if (framed_box(ui, id, text, look, dialog.items, "text", caption).changed) dialog.values[key] = std::move(text);
}

}  // namespace

void insert_picture_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    take_arrived(app, dialog);
    const Services& services = app.services;
    if (services.pick_picture_later) {
        const auto alt = dialog.values.find("alt");
        const bool named = alt != dialog.values.end() && alt->is_string();
        label(dialog, named ? alt->get<std::string>() : std::string(i18n::shown("No picture selected")));
    } else {
        box(ui, dialog, "path", "Picture file path (PNG or JPEG):");
    }
    if (services.pick_picture_later || services.pick_picture) {
        const bool clicked = ImGui::Button(i18n::widget_label("Browse\u2026").c_str());
        note_item(dialog.items, "button", "Browse\u2026");
        if (clicked) browse(app, dialog);
    }
    box(ui, dialog, "alt", "Description (optional):");
    if (text_of(dialog, "placement") == "cell") {
        const gui::FontScope small({"ui", 11});
        constexpr std::string_view IN_CELL = "Fits inside the selected cell and moves with its content.";
        i18n::text_line(IN_CELL);
        note_item(dialog.items, "note", IN_CELL);
    }
    ok_cancel(ui, flags, enter, dialog.items);
}

}  // namespace orlith_ui::dialogs::forms_data
