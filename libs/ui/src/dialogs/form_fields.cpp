#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "dialogs/text_box.h"
#include "i18n/widget_text.h"
#include "framed_box.h"
#include "orlith_core/number_text.h"
#include "item_record.h"
#include "orlith_ui/dialogs/show.h"

namespace orlith_ui::dialogs {

namespace {

using nlohmann::json;

constexpr float FIELD_BOX_WIDTH = 320;
constexpr float COMBO_WIDTH = 300;
constexpr float NUMBER_BOX_WIDTH = 110;
constexpr std::string_view NUMBER_DRAFTS_KEY = "numberDrafts";
constexpr std::uint32_t NOTE_ROWS = 4;

// A note line by line in the interface language: a fixed heading translates,
// the workbook's names and addresses after it stay as they are.
std::string shown_lines(std::string_view note) {
    std::string text;
    for (std::size_t at = 0; at <= note.size();) {
        const std::size_t end = std::min(note.find('\n', at), note.size());
        text += i18n::shown(note.substr(at, end - at));
        if (end < note.size()) text += '\n';
        at = end + 1;
    }
    return text;
}

const json& value_of(const Dialog& dialog, std::string_view key) {
    static const json null;
    const auto found = dialog.values.find(key);
    return found != dialog.values.end() ? *found : null;
}

std::string shown_text(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return value.is_null() ? std::string() : value.dump();
}

struct Box {
    std::string_view key, label;
    bool masked = false;
    bool lines = false;
};

// A text box on a copy of the value: only an edit writes it back.
void text_box(gui::Surface ui, Dialog& dialog, const Box& box, std::string text) {
    i18n::text_line(box.label);
    const std::string id = field_focus_id(dialog.kind, box.key);
    const BoxLook look{.width = FIELD_BOX_WIDTH,
                       .masked = box.masked,
                       .rows = box.key == "text" ? NOTE_ROWS : 0,
                       .hint = {},
                       .lines = box.lines};
    const auto field = framed_box(ui, id, text, look, dialog.items, box.masked ? "password" : "text", box.label);
    if (field.changed) dialog.values[std::string(box.key)] = std::move(text);
}

// What a number box shows for its value: a general number ("0.7", not "0.700000"),
// or the text a refused typing left there.
std::string number_text(const json& value) {
    if (value.is_number()) return orlith_core::value::number_to_text(value.get<double>());
    return shown_text(value);
}

// While the box holds the keyboard it shows what was typed ("0." reads as 0), as long
// as the value is still the one that typing made: a value set from outside shows as it is.
std::string number_box_text(gui::Context& ctx, const Dialog& dialog, const std::string& id, const json& value) {
    if (!ctx.has_focus(id)) return number_text(value);
    const auto draft = dialog.memo.find(NUMBER_DRAFTS_KEY);
    if (draft == dialog.memo.end() || !draft->contains(id)) return number_text(value);
    const json& typed = (*draft)[id];
    return typed["value"] == value ? typed["text"].get<std::string>() : number_text(value);
}

// Typing that reads as no number stays as text, which OK refuses.
json typed_number(const std::string& text) {
    if (text.empty()) return nullptr;
    const auto number = number_from_text(text);
    return number && std::isfinite(*number) ? json(*number) : json(text);
}

// `label_width`: the widest number label of the form, so that every box starts at one edge.
void number_box(gui::Surface ui, Dialog& dialog, const field::Number& number, float label_width) {
    const json& value = value_of(dialog, number.key);
    const float left = ImGui::GetCursorScreenPos().x;
    i18n::text_line(number.label);
    ImGui::SameLine();
    ImGui::SetCursorScreenPos({left + label_width + ImGui::GetStyle().ItemSpacing.x, ImGui::GetCursorScreenPos().y});
    const std::string id = field_focus_id(dialog.kind, number.key);
    std::string text = number_box_text(ui.ctx, dialog, id, value);
    const BoxLook look{.width = NUMBER_BOX_WIDTH, .masked = false, .rows = 0, .hint = {}};
    const auto field = framed_box(ui, id, text, look, dialog.items, "number", number.label);
    // What the box shows, for agents, right after the box it belongs to.
    note_item(dialog.items, "figure", text);
    if (!field.changed) return;
    json typed = typed_number(text);
    dialog.memo[NUMBER_DRAFTS_KEY][id] = {{"text", text}, {"value", typed}};
    dialog.values[std::string(number.key)] = std::move(typed);
}

void choice_combo(Dialog& dialog, const field::Choice& choice, const std::string& current) {
    std::string_view face;
    for (const auto& option : choice.options)
        if (option.value == current) {
            face = i18n::shown(option.label);
            break;
        }
    ImGui::SetNextItemWidth(COMBO_WIDTH);
    ImGui::PushID("dataValidation");
    const std::string id = "##" + std::string(choice.key);
    const std::string face_text(face);
    if (ImGui::BeginCombo(id.c_str(), face_text.c_str())) {
        for (const auto& option : choice.options) {
            if (ImGui::Selectable(i18n::widget_label(option.label).c_str(), option.value == current))
                dialog.set_value(choice.key, option.value);
        }
        ImGui::EndCombo();
    }
    ImGui::PopID();
    note_item(dialog.items, "combo", choice.label);
}

void choice_radios(Dialog& dialog, const field::Choice& choice, const std::string& current) {
    for (const auto& option : choice.options) {
        const bool on = option.value == current;
        const bool clicked = ImGui::RadioButton(i18n::widget_label(option.label).c_str(), on);
        note_item(dialog.items, "radio", option.label, on);
        if (clicked) dialog.set_value(choice.key, option.value);
    }
}

void row(gui::Surface ui, Dialog& dialog, const Field& field, float number_label_width) {
    if (const auto* text = std::get_if<field::Text>(&field)) {
        text_box(ui, dialog, {text->key, text->label, false, text->lines}, shown_text(value_of(dialog, text->key)));
    } else if (const auto* password = std::get_if<field::Password>(&field)) {
        const json& value = value_of(dialog, password->key);
        text_box(ui, dialog, {password->key, password->label, !dialog.show_password},
                 value.is_string() ? value.get<std::string>() : std::string());
        // One flag for every password box of the dialog.
        ImGui::Checkbox(i18n::widget_label("Show password").c_str(), &dialog.show_password);
        note_item(dialog.items, "check", "Show password", dialog.show_password);
    } else if (const auto* number = std::get_if<field::Number>(&field)) {
        number_box(ui, dialog, *number, number_label_width);
    } else if (const auto* choice = std::get_if<field::Choice>(&field)) {
        const json& value = value_of(dialog, choice->key);
        const std::string current = value.is_string() ? value.get<std::string>() : std::string();
        i18n::text_line(choice->label);
        if (dialog.kind == "dataValidation") {
            choice_combo(dialog, *choice, current);
        } else {
            choice_radios(dialog, *choice, current);
        }
    } else if (const auto* check = std::get_if<field::Check>(&field)) {
        const json& value = value_of(dialog, check->key);
        bool on = value.is_boolean() && value.get<bool>();
        const bool changed = ImGui::Checkbox(i18n::widget_label(check->label).c_str(), &on);
        note_item(dialog.items, "check", check->label, on);
        if (changed) dialog.values[std::string(check->key)] = on;
    } else if (const auto* note = std::get_if<field::Note>(&field)) {
        const std::string text = shown_lines(note->text);
        ImGui::TextWrapped("%s", text.c_str());
        note_item(dialog.items, "note", note->text);
    }
}

}  // namespace

void form_fields(gui::Surface ui, Dialog& dialog) {
    // A body that replaces the list during the frame shows the new one from the next frame.
    const std::vector<Field> fields = dialog.fields;
    float number_label_width = 0;
    for (const Field& field : fields)
        if (const auto* number = std::get_if<field::Number>(&field))
            number_label_width = std::max(
                number_label_width, ImGui::CalcTextSize(i18n::widget_label(number->label).c_str(), nullptr, true).x);
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(8, 6));
    if (ImGui::BeginTable("form", 1)) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushID(static_cast<int>(i));
            row(ui, dialog, fields[i], number_label_width);
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

}  // namespace orlith_ui::dialogs
