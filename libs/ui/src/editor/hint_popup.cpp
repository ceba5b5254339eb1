/*
 * Draws the popup below a formula being edited: function suggestions to pick from or, when there
 * are none, the signature of the call around the caret with its current argument in bold. The
 * choice between the two and the window's place are settled first, then a helper fills the window.
 * A signature is cut into labels before drawing, because bold and plain text need different fonts.
 * Clicking a suggestion changes the edit state within the same frame.
 */
#include "orlith_ui/editor/hint_popup.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <optional>

#include "orlith_ui/formula_locale/help.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::editor {

namespace {

using orlith_formula::input::FormulaLocale;

constexpr float GAP = 4;
constexpr float MIN_WIDTH = 220;
constexpr float BUTTON_HEIGHT = 20;
// NoFocusOnAppearing leaves the keyboard with the editor when the popup opens. AlwaysAutoResize
// fits the window to its content, so its size has to be looked up rather than set.
constexpr ImGuiWindowFlags POPUP_FLAGS = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                         ImGuiWindowFlags_NoNav | ImGuiWindowFlags_AlwaysAutoResize;

// An empty text gives no parts, not one empty part, so a function without arguments gets no
// argument labels.
std::vector<std::string_view> split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    if (text.empty()) return parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? at : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + separator.size();
    }
}

// Takes the text by its two ends, so it needs no terminating zero, and a "%" in it is not read as
// a format.
void label(std::string_view text) { ImGui::TextUnformatted(text.data(), text.data() + text.size()); }

// The labels one after another, wrapping before a label that passes the popup's width.
void signature_line(const std::vector<SignaturePart>& parts) {
    const float left = ImGui::GetCursorPosX();
    float x = 0;
    for (const SignaturePart& part : parts) {
        gui::FontScope font({part.bold ? "ui-bold" : "ui", 12});
        const float width = ImGui::CalcTextSize(part.text.c_str()).x;
        // ImGui starts a new line after each item unless SameLine is called, so wrapping only has
        // to reset x. With 200 used, a label 30 wide would reach 230, past 220, and goes to the
        // next line.
        if (x > 0 && x + width <= MIN_WIDTH) {
            ImGui::SameLine(0, 0);
        } else if (x > 0) {
            x = 0;
        }
        ImGui::SetCursorPosX(left + x);
        label(part.text);
        x += width;
    }
}

void description_below(const std::optional<std::string>& description) {
    if (!description) return;
    // An item without height that holds the self-sizing popup at the minimum width, however short
    // the description is.
    ImGui::Dummy({MIN_WIDTH, 0});
    ImGui::Separator();
    label(*description);
}

// Suggestion buttons; a click accepts its name and gives the editor the focus back.
std::vector<widgets::Response> suggestion_buttons(EditState& edit) {
    std::vector<widgets::Response> responses;
    std::optional<std::uint32_t> clicked;
    {
        gui::FontScope font({"ui", 12.5f});
        for (std::uint32_t i = 0; i < edit.suggestions.size(); ++i) {
            const std::string text = "\u0192  " + edit.suggestions[i];
            const float width = std::max(MIN_WIDTH, ImGui::CalcTextSize(text.c_str()).x);
            // The index keeps the ImGui ids apart even when two suggestions have the same text.
            ImGui::PushID(static_cast<int>(i));
            const bool pressed = ImGui::Selectable(text.c_str(), i == edit.choice, 0, {width, BUTTON_HEIGHT});
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            responses.push_back({.clicked = pressed,
                                 .hovered = ImGui::IsItemHovered(),
                                 .held = ImGui::IsItemActive(),
                                 .rect = {{min.x, min.y}, {max.x, max.y}}});
            if (responses.back().hovered && i == edit.choice)
                if (const auto text_of = formula_locale::description(edit.suggestions[i], edit.locale))
                    ImGui::SetTooltip("%s", text_of->c_str());
            ImGui::PopID();
            // The click is only noted here, because accepting it clears the suggestions that this
            // loop and the description below still read.
            if (pressed) clicked = i;
        }
    }
    // Needs choice to be within the list, which update_autocomplete ensures by clamping it.
    if (!edit.suggestions.empty()) description_below(formula_locale::description(edit.suggestions[edit.choice], edit.locale));
    if (clicked) {
        edit.choice = *clicked;
        edit.accept_autocomplete();
        edit.want_focus = true;
    }
    return responses;
}

}  // namespace

std::vector<SignaturePart> signature_parts(std::string_view signature, FormulaLocale locale, std::uint32_t argument) {
    const std::size_t open = signature.find('(');
    const std::string_view name = signature.substr(0, open);
    std::string_view inside = open == std::string_view::npos ? std::string_view() : signature.substr(open + 1);
    while (inside.ends_with(')')) inside.remove_suffix(1);
    const bool spanish = locale == FormulaLocale::Spanish;
    // The signature's arguments have to be separated in the style of the locale already; otherwise
    // they stay together as one label.
    const std::vector<std::string_view> arguments = split(inside, spanish ? "; " : ", ");

    std::vector<SignaturePart> parts;
    parts.push_back({std::string(locale.function_name(name)) + "(", false});
    // An argument past the end marks the last label: with three arguments, index 5 is held at 2.
    const std::size_t bold = std::min<std::size_t>(argument, arguments.empty() ? 0 : arguments.size() - 1);
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) parts.push_back({spanish ? "; " : ", ", false});
        // A label with "..." stays bold from its own position onwards, so a repeating argument
        // that is not the last is marked as well.
        const bool repeats = arguments[i].find("...") != std::string_view::npos && argument >= i;
        parts.push_back({std::string(arguments[i]), i == bold || repeats});
    }
    parts.push_back({")", false});
    return parts;
}

std::vector<widgets::Response> hint_popup(EditState& edit, std::string_view id, gui::Rect text_area, gui::Rect bounds) {
    std::optional<std::vector<SignaturePart>> line;
    std::optional<std::string> description;
    if (edit.suggestions.empty()) {
        const auto call = edit.current_function();
        if (!call) return {};
        const auto signature = formula_locale::signature(call->first, edit.locale);
        // A name without a known signature shows no popup, the same as a caret outside a call.
        if (!signature) return {};
        line = signature_parts(*signature, edit.locale, call->second);
        description = formula_locale::description(call->first, edit.locale);
    }

    // The editor's id is part of the window name, so popups of different editors keep separate
    // sizes.
    const std::string window = std::string(id) + "ac";
    // Kept inside the bounds with the size of its last frame.
    ImVec2 at{text_area.min.x, text_area.max.y + GAP};
    // The lower bound is applied last, so a popup larger than the bounds keeps its top left corner
    // inside them. Before the window has ever been drawn there is no size, and the position stays
    // as it is.
    if (const ImGuiWindow* last = ImGui::FindWindowByName(window.c_str())) {
        at.x = std::max(bounds.min.x, std::min(at.x, bounds.max.x - last->Size.x));
        at.y = std::max(bounds.min.y, std::min(at.y, bounds.max.y - last->Size.y));
    }
    ImGui::SetNextWindowPos(at);
    ImGui::Begin(window.c_str(), nullptr, POPUP_FLAGS);
    // Raised on every frame it is drawn, so a window that came forward in the meantime does not
    // cover it.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    std::vector<widgets::Response> responses;
    if (line) {
        signature_line(*line);
        description_below(description);
    } else {
        responses = suggestion_buttons(edit);
    }
    ImGui::End();
    return responses;
}

}  // namespace orlith_ui::editor
