#include "orlith_ui/text_box/before_ui.h"

#include "orlith_ui/clean_error.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/editor/probes.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::text_box {

namespace {

void give_up_focus(gui::Context& ctx) {
    if (ctx.has_focus(editor::TEXT_BOX_EDITOR_ID)) ctx.request_focus(editor::GRID_FOCUS);
    editor::release_text_box_focus();
}

}  // namespace

void before_ui(SheetApp& app, gui::Context& ctx) {
    if (!app.text_box_edit) return;
    if (editor::escape_key(ctx.input)) {
        app.text_box_edit.reset();
        app.session.mode = orlith_engine::Mode::Ready;
        give_up_focus(ctx);
        return;
    }
    // Enter breaks the box's line; Ctrl+Enter commits, as a press outside does.
    const bool ctrl_enter = ctx.input.consume_key(gui::Modifiers{.command = true}, gui::Key::Enter);
    if (!ctrl_enter && !editor::press_outside(ctx.input, app.text_box_edit->rect)) return;
    if (auto committed = app.commit_text_box_edit(); !committed)
        app.message = Message{"Text Box", clean_error(committed.error())};
    else
        give_up_focus(ctx);
}

}  // namespace orlith_ui::text_box
