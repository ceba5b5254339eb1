#include "orlith_ui/dialogs/list_dialogs.h"

#include "orlith_engine/cmd/table.h"
#include "orlith_ui/dialogs/lists.h"
#include "orlith_ui/formula_locale/display.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::dialogs::list_dialogs {

using nlohmann::json;

std::optional<Dialog> open_macros(SheetApp& app, const json&) {
    Dialog dialog = Dialog::custom("macros", "Macros", json::object());
    auto listing = app.session.run("view.macros", json::object());
    if (listing) dialog.data = std::move(listing.value());
    return dialog;
}

std::optional<Dialog> open_insert_function(SheetApp&, const json&) {
    return Dialog::custom("insertFunction", "Formula Builder", json::object());
}

std::optional<Dialog> open_manage_rules(SheetApp&, const json&) {
    return Dialog::custom("manageRules", "Conditional Formatting Rules Manager", json::object());
}

std::optional<json> rule_listing(SheetApp& app) {
    const auto* row = orlith_engine::cmd::find_command("home.manageRules");
    if (row == nullptr || row->run == nullptr) return std::nullopt;
    // The handler is called without the session's checks, so the row's own comes first.
    if (row->enabled != nullptr && row->enabled(app.session)) return std::nullopt;
    auto listing = row->run(app.session, json::object());
    if (!listing) return std::nullopt;
    return std::move(listing.value());
}

void insert_match(SheetApp& app, const json* match) {
    if (match == nullptr || !match->is_object() || !match->contains("name") || !(*match)["name"].is_string()) return;
    const std::string& canonical = (*match)["name"].get_ref<const std::string&>();
    const auto locale = app.state.language == i18n::Language::Spanish ? orlith_formula::input::FormulaLocale::Spanish
                                                                       : orlith_formula::input::FormulaLocale::Canonical;
    const auto* doc = app.session.active_doc();
    const orlith_model::workbook::Workbook* book = doc != nullptr ? &doc->wb.get() : nullptr;
    const std::string_view name =
        formula_locale::shown_function_name(canonical, locale, book, book != nullptr ? book->active_sheet : 0);
    const std::optional<std::string_view> editing =
        app.editor ? std::optional<std::string_view>(app.editor->text) : std::nullopt;
    app.begin_edit(lists::formula_text(editing, name), false);
}

}  // namespace orlith_ui::dialogs::list_dialogs
