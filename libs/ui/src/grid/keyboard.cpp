#include <imgui.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/grid/click_targets.h"
#include "orlith_ui/grid/keyboard.h"
#include "orlith_ui/grid/objects.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/keymap/keymap.h"
#include "orlith_ui/ribbon/shortcut.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

using nlohmann::json;
namespace act = key_action_kind;

bool for_the_grid(const gui::Event& e) {
    return std::holds_alternative<gui::event::KeyEvent>(e) || std::holds_alternative<gui::event::Text>(e) ||
           std::holds_alternative<gui::event::Copy>(e) || std::holds_alternative<gui::event::Cut>(e) ||
           std::holds_alternative<gui::event::Paste>(e);
}

// Shortcut presses type nothing: Control or Command without Option (Ctrl+Alt is AltGr,
// which types), and Shift+Space.
bool typing_suppressed(const std::vector<gui::Event>& events) {
    return std::ranges::any_of(events, [](const gui::Event& e) {
        const auto* k = std::get_if<gui::event::KeyEvent>(&e);
        if (k == nullptr || !k->pressed) return false;
        const gui::Modifiers& m = k->modifiers;
        return (!m.alt && (m.ctrl || m.command)) || (k->key == gui::Key::Space && m.shift);
    });
}

// Control characters (below U+0020 and U+007F to U+009F) never begin an entry.
bool typeable(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return false;
    }
    return true;
}

KeyFacts facts_now(const SheetApp& app, const orlith_engine::DocState& doc, const Geo& geo,
                   const orlith_model::sheet::Sheet& sheet) {
    const auto used = sheet.used_range();
    return {.active = doc.sel.active,
            .last_cell = used ? std::optional(used->end) : std::nullopt,
            .frozen_rows = geo.frozen_rows,
            .frozen_cols = geo.frozen_cols,
            .page = page_rows(geo, sheet),
            .rtl = geo.rtl,
            // Enter pastes a copy only in the workbook it was copied in.
            .clipboard_waiting = app.session.clipboard && app.session.clipboard->uid == doc.uid,
            .checkbox = is_checkbox(sheet, app)};
}

bool single_cell(const orlith_engine::DocState& doc) {
    return doc.sel.ranges.size() == 1 && doc.sel.ranges[0].start == doc.sel.ranges[0].end;
}

void perform(SheetApp& app, const KeyAction& action, gui::Key key, gui::Modifiers m,
             const orlith_model::sheet::Sheet& sheet) {
    if (const auto* select = std::get_if<act::Select>(&action)) {
        // A move past the sheet's edge is no failure to show.
        (void)app.session.run(select->command.id, select->command.params);
        app.grid.reveal_active = true;
        app.grid.reveal_extend = select->extend;
    } else if (const auto* run = std::get_if<act::Run>(&action)) {
        app.run_or_alert(run->command.id, run->command.params);
    } else if (const auto* step = std::get_if<act::MoveAfterEnter>(&action)) {
        app.move_after_enter(step->dr, step->dc);
    } else if (std::holds_alternative<act::EditContent>(action)) {
        app.begin_edit(std::nullopt, false);
    } else if (std::holds_alternative<act::PasteWaiting>(action)) {
        // The copy ends even when its paste failed.
        app.run_or_alert("edit.paste", json::object());
        app.session.clipboard.reset();
        app.grid.reveal_active = true;
    } else if (std::holds_alternative<act::DropCopies>(action)) {
        app.session.clipboard.reset();
        app.session.painter.reset();
    } else if (const auto* clear = std::get_if<act::Clear>(&action)) {
        if (!delete_selected_object(app, sheet)) app.run_or_alert("edit.clearContents", json::object());
        const auto* doc = app.session.active_doc();
        if (clear->then_type && doc != nullptr && single_cell(*doc)) app.begin_edit(std::string(), false);
    } else if (const auto* dialog = std::get_if<act::Dialog>(&action)) {
        app.open_dialog(dialog->kind, json::object());
    } else if (std::holds_alternative<act::Ribbon>(action)) {
        ribbon::shortcut(app, key, m);
    }
}

// A menu over the window holds the keys: they close it or do nothing, and never reach the cells.
bool menu_open(const GridState& grid) {
    if (grid.context_menu || grid.header_menu || grid.filter_menu || grid.list_picker) return true;
    return ImGui::GetCurrentContext() != nullptr &&
           ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId | ImGuiPopupFlags_AnyPopupLevel);
}

// Focus for this frame: an editor that closed gives the keyboard back to the grid.
// False when someone else holds it, a dialog or a menu is open or a message is shown.
bool grid_holds_keyboard(const SheetApp& app, gui::Context& ctx) {
    if (editor::is_editor_id(ctx.focus)) ctx.request_focus(editor::GRID_FOCUS);
    if (app.dialog || !(ctx.focus.empty() || ctx.has_focus(editor::GRID_FOCUS))) return false;
    if (app.message || menu_open(app.grid)) return false;
    if (ctx.focus.empty()) ctx.request_focus(editor::GRID_FOCUS);
    return true;
}

}  // namespace

void keyboard(SheetApp& app, gui::Context& ctx, const Geo& geo, const orlith_model::sheet::Sheet& sheet) {
    if (app.editor || !grid_holds_keyboard(app, ctx)) return;
    if (std::ranges::none_of(ctx.input.events, for_the_grid)) return;
    // Handled from a copy: what they run may not change the list being walked.
    const std::vector<gui::Event> events = ctx.input.events;
    const bool suppressed = typing_suppressed(events);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const gui::Event& e = events[i];
        if (std::holds_alternative<gui::event::Copy>(e)) {
            app.copy_to_clipboard(ctx, "edit.copy");
        } else if (std::holds_alternative<gui::event::Cut>(e)) {
            app.copy_to_clipboard(ctx, "edit.cut");
        } else if (const auto* paste = std::get_if<gui::event::Paste>(&e)) {
            app.paste_external(paste->text);
        } else if (const auto* text = std::get_if<gui::event::Text>(&e)) {
            if (suppressed || !typeable(text->text)) continue;
            app.begin_edit(text->text, false);
            if (!app.editor) return;
        } else if (const auto* key = std::get_if<gui::event::KeyEvent>(&e); key && key->pressed) {
            if (!keymap::dispatch(app, ctx, key->key, key->physical, key->modifiers, geo, sheet)) {
                const auto* doc = app.session.active_doc();
                if (doc == nullptr) return;
                perform(app, key_action(key->key, key->modifiers, facts_now(app, *doc, geo, sheet)), key->key,
                        key->modifiers, sheet);
            }
        }
        // An entry opened: its editor takes the keyboard and types only what followed.
        if (app.editor) {
            ctx.request_focus(app.editor->in_formula_bar ? editor::FORMULA_BAR_ID : editor::CELL_EDITOR_ID);
            const auto taken = std::min(i + 1, ctx.input.events.size());
            ctx.input.events.erase(ctx.input.events.begin(),
                                   ctx.input.events.begin() + static_cast<std::ptrdiff_t>(taken));
            return;
        }
        // A dialog or message that a key opened holds the rest of the frame's keys.
        if (app.dialog || app.message) return;
    }
}

}  // namespace orlith_ui::grid
