#include "bodies.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/dialogs/validation.h"

namespace orlith_ui::dialogs::validation {

void body(SheetApp&, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    // Rebuilt every frame, so a kind or comparison an agent sets shows on the next one.
    dialog.fields = data_validation_fields(validation_kind(dialog.values), validation_operator(dialog.values));
    form_fields(ui, dialog);
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
}

}  // namespace orlith_ui::dialogs::validation
