#include "framed_box.h"

#include <imgui.h>

#include "dialogs/text_box.h"
#include "item_record.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs {

widgets::TextFieldResponse framed_box(gui::Surface ui, std::string_view id, std::string& text, const BoxLook& look,
                                      std::vector<Item>& items, std::string_view role, std::string_view label) {
    widgets::TextFieldOptions options;
    options.font = gui::FontId{"ui", ImGui::GetFontSize()};
    options.color = theme::Tokens::get(ui.ctx).text;
    options.width = look.width;
    options.single_line = !look.lines;
    options.ctrl_enter_ends = look.lines;
    options.masked = look.masked;
    options.rows = look.rows;
    options.hint = i18n::current().tr(look.hint);
    options.label = i18n::current().tr(label);
    const bool focused = ui.ctx.has_focus(id);
    const widgets::TextFieldResponse field = framed_text_field(ui, id, text, options);
    note_item(items, role, label, focused);
    return field;
}

}  // namespace orlith_ui::dialogs
