#include "bodies.h"
#include "json_text.h"
#include "orlith_ui/dialogs/cf_rules.h"
#include "orlith_ui/dialogs/show.h"

namespace orlith_ui::dialogs::cf_rules {

void new_rule_body(SheetApp&, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    // Rebuilt every frame, so a rule type or comparison an agent sets shows on the next one.
    dialog.fields = new_rule_fields(text_member(dialog.values, "type"), text_member(dialog.values, "operator"));
    form_fields(ui, dialog);
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
}

}  // namespace orlith_ui::dialogs::cf_rules
