#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "i18n/widget_text.h"
#include "bodies.h"
#include "body_cache.h"
#include "fitted_scroll.h"
#include "framed_box.h"
#include "item_record.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_ui/dialogs/list_dialogs.h"
#include "orlith_ui/dialogs/lists.h"
#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/formula_locale/help.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::dialogs::list_dialogs {

namespace {

using nlohmann::json;
using orlith_formula::input::FormulaLocale;

constexpr std::string_view SEARCH_ID = "dialog/insertFunction/search";
constexpr float SEARCH_WIDTH = 300;
constexpr float MATCH_WIDTH = 480;
constexpr float MATCH_HEIGHT = 20;
constexpr float CATEGORY_COLUMN_X = 190;
constexpr float CATEGORY_GAP = 12;
constexpr float MATCH_LIST_HEIGHT = 260;
constexpr float MACRO_LIST_HEIGHT = 300;

void label(std::vector<Item>& items, const std::string& text) {
    ImGui::TextUnformatted(text.c_str());
    note_item(items, "label", text);
}

// A muted note, in the interface language where the catalogue has it.
void weak(gui::Surface ui, std::vector<Item>& items, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, gui::to_imgui(theme::Tokens::get(ui.ctx).text_muted));
    fixed_label(items, text);
    ImGui::PopStyleColor();
}

FormulaLocale entry_locale(const SheetApp& app) {
    return app.state.language == i18n::Language::Spanish ? FormulaLocale::Spanish : FormulaLocale::Canonical;
}

std::string text_of(const json& entry, const char* key) {
    const auto found = entry.find(key);
    return found != entry.end() && found->is_string() ? found->get<std::string>() : std::string();
}

void match_list(Dialog& dialog, Flags& flags, const std::vector<const json*>& matches, FormulaLocale locale) {
    begin_fitted_scroll("functions", matches.size(), MATCH_HEIGHT, MATCH_LIST_HEIGHT);
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const std::string canonical = text_of(*matches[i], "name");
        const std::string name(locale.function_name(canonical));
        const std::string category = text_of(*matches[i], "category");
        const std::string_view category_label = lists::category_label(category);
        const std::string caption = lists::match_caption(name, category_label);
        const std::string_view shown_category = i18n::shown(category_label);
        const bool on = dialog.selected == i;
        ImGui::PushID(static_cast<int>(i));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const bool clicked = ImGui::Selectable("##match", on, ImGuiSelectableFlags_AllowDoubleClick,
                                               ImVec2(MATCH_WIDTH, MATCH_HEIGHT));
        ImGui::PopID();
        // Two columns: the categories line up whatever the widths of the names before them.
        const float name_width = ImGui::CalcTextSize(name.c_str()).x;
        const float text_y = at.y + (MATCH_HEIGHT - ImGui::GetFontSize()) / 2;
        const ImU32 ink = ImGui::GetColorU32(ImGuiCol_Text);
        ImDrawList* list = ImGui::GetWindowDrawList();
        list->AddText({at.x, text_y}, ink, name.c_str());
        list->AddText({at.x + std::max(CATEGORY_COLUMN_X, name_width + CATEGORY_GAP), text_y}, ink,
                      shown_category.data(), shown_category.data() + shown_category.size());
        note_item(dialog.items, "button", caption, on);
        if (clicked) dialog.selected = static_cast<std::uint32_t>(i);
        if (clicked && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) flags.close = true;
    }
    ImGui::EndChild();
}

}  // namespace

void macros_body(SheetApp&, gui::Surface ui, Dialog& dialog, Flags&, bool) {
    ImGui::PushTextWrapPos(0);
    fixed_label(dialog.items, "Automation in this workbook.");
    fixed_label(dialog.items, "Plenara Zarara runs its own scripts; a file's VBA project is preserved but not executed.");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 6));
    if (!dialog.data || !dialog.data->is_array() || dialog.data->empty()) {
        weak(ui, dialog.items, "This workbook has no scripts or macros.");
        fit_height();
        return;
    }
    begin_fitted_scroll("macros", dialog.data->size(), 0, MACRO_LIST_HEIGHT);
    for (const json& entry : *dialog.data) {
        const lists::MacroRow row = lists::macro_row(entry);
        {
            const gui::FontScope bold({"ui-bold", ImGui::GetFontSize()});
            label(dialog.items, row.name);
        }
        ImGui::SameLine();
        weak(ui, dialog.items, row.note);
    }
    ImGui::EndChild();
    fit_height();
}

void insert_function_body(SheetApp& app, gui::Surface ui, Dialog& dialog, Flags& flags, bool enter) {
    i18n::text_line("Search:");
    ImGui::SameLine();
    if (!ui.ctx.has_focus(SEARCH_ID)) ui.ctx.request_focus(SEARCH_ID);
    const BoxLook look{.width = SEARCH_WIDTH, .masked = false, .rows = 0, .hint = "e.g. lookup, average, date"};
    (void)framed_box(ui, SEARCH_ID, dialog.search, look, dialog.items, "text", "Search:");

    const FormulaLocale locale = entry_locale(app);
    const std::vector<const json*> matches =
        lists::function_matches(orlith_engine::cmd::formulas::function_list(), dialog.search, locale);
    if (!matches.empty()) match_list(dialog, flags, matches, locale);
    const json* chosen = dialog.selected < matches.size() ? matches[dialog.selected] : nullptr;
    if (chosen != nullptr) {
        ImGui::Separator();
        const std::string canonical = text_of(*chosen, "name");
        label(dialog.items, formula_locale::signature(canonical, locale).value_or(""));
        label(dialog.items, formula_locale::description(canonical, locale).value_or(""));
    }
    ok_cancel(ui, flags, enter, dialog.items);
    fit_height();
    if (flags.close) insert_match(app, chosen);
}

// The rule rows as last listed, and the document state they were listed from: every rule change
// is an undo entry, so the listing stands until the generation, document or sheet moves on.
struct RuleRows {
    std::uint64_t doc = 0;
    std::uint64_t generation = 0;
    std::optional<std::size_t> sheet;
    std::vector<std::string> labels;
};

const std::vector<std::string>& rule_rows(SheetApp& app, Dialog& dialog) {
    RuleRows& rows = body_cache<RuleRows>(dialog);
    const orlith_engine::DocState* doc = app.session.active_doc();
    if (doc == nullptr) {
        rows = RuleRows{};
        return rows.labels;
    }
    const std::optional<std::size_t> sheet = doc->wb->active_sheet_index();
    if (rows.generation != 0 && rows.doc == doc->uid && rows.generation == doc->generation && rows.sheet == sheet)
        return rows.labels;
    rows = RuleRows{.doc = doc->uid, .generation = doc->generation, .sheet = sheet, .labels = {}};
    const std::optional<json> listing = rule_listing(app);
    const json* rules = listing && listing->is_object() && listing->contains("rules") ? &(*listing)["rules"] : nullptr;
    if (rules != nullptr && rules->is_array())
        for (std::size_t i = 0; i < rules->size(); ++i) rows.labels.push_back(lists::rule_label(i, (*rules)[i]));
    return rows.labels;
}

void manage_rules_body(SheetApp& app, gui::Surface, Dialog& dialog, Flags&, bool) {
    const bool new_rule = ImGui::Button(i18n::widget_label("New Rule\u2026").c_str());
    note_item(dialog.items, "button", "New Rule\u2026");
    if (new_rule) app.open_dialog("newFormattingRule", nlohmann::json::object());
    const std::vector<std::string>& rows = rule_rows(app, dialog);
    if (rows.empty()) {
        fixed_label(dialog.items, "There are no conditional formatting rules on this sheet.");
        fit_height();
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        label(dialog.items, rows[i]);
        for (const auto& [caption, key] : {std::pair{"\u25B2", "moveUp"}, std::pair{"\u25BC", "moveDown"},
                                           std::pair{"Delete", "delete"}}) {
            ImGui::SameLine();
            const bool clicked = ImGui::SmallButton(caption);
            note_item(dialog.items, "button", caption);
            if (clicked) app.run_or_alert("home.manageRules", {{key, i}});
        }
        ImGui::PopID();
    }
    fit_height();
}

}  // namespace orlith_ui::dialogs::list_dialogs
