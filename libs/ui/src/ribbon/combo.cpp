/*
 * Implements a drop-down with a filter field above its list, plus helpers that turn sizes into
 * text and back. editable_combo runs every frame and returns a choice in the frame it is made,
 * otherwise nothing. Its state lives in the context's temporary memory under the combo's name, is
 * copied out at the start and stored again at the end. In between, the order is fixed: detect
 * opening, take the list keys, draw the field, filter the rows, move the highlight, draw the list.
 */
#include "orlith_ui/ribbon/combo.h"

#include <imgui.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "orlith_core/case_map.h"
#include "orlith_core/utf8.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/ribbon/control_log.h"
#include "orlith_ui/widgets/popup_menu.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::ribbon {

namespace {

constexpr float FIELD_WIDTH = 220, ROW_WIDTH = 220, ROW_HEIGHT = 20, LIST_HEIGHT = 240;

// The result points into the caller's text and must not outlive it. Text made up of blanks alone
// comes back empty.
std::string_view trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Flags, not counts: two Down presses within one frame move the highlight by one row.
struct Presses {
    bool down = false, up = false, enter = false;
};

// Up, Down and Enter are the list's: the filter field and the grid never see them.
Presses take_list_keys(gui::Context& ctx) {
    Presses presses;
    for (const gui::Event& e : ctx.input.events) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&e);
        if (key == nullptr || !key->pressed) continue;
        presses.down |= key->key == gui::Key::Down;
        presses.up |= key->key == gui::Key::Up;
        presses.enter |= key->key == gui::Key::Enter;
    }
    // Consumed after the loop has finished reading the events. One of the three being pressed is
    // enough to take all three away from later readers.
    if (presses.down || presses.up || presses.enter) ctx.input.consume_presses({gui::Key::Down, gui::Key::Up, gui::Key::Enter});
    return presses;
}

}  // namespace

std::string shortest(float value) {
    char digits[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same float, so
    // 10.5f gives "10.5". The buffer is ample for that form, and since no terminator is written
    // the string is built from the range.
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

// Returns indexes into items, in their order, so callers reach label and value through them.
// Matching ignores case and accepts the filter anywhere in the label: "ar" against Arial, Calibri,
// Garamond gives 0 and 2. An empty filter keeps everything.
std::vector<std::size_t> combo_rows(std::span<const ComboItem> items, std::string_view filter) {
    const std::string needle = orlith_core::case_map::lower(filter);
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (needle.empty() || orlith_core::case_map::lower(items[i].label).find(needle) != std::string::npos)
            rows.push_back(i);
    return rows;
}

std::int32_t combo_keys(std::int32_t highlight, std::size_t rows, bool down, bool up) {
    // Also keeps the modulo below from dividing by zero.
    if (rows == 0) return highlight;
    const auto n = static_cast<std::int64_t>(rows);
    std::int64_t h = highlight;
    // Adding n before the second modulo corrects C++'s negative remainders: Up from row 0 of 5
    // gives -1, then 4. Down from row 4 gives 0. Without a key press, a highlight beyond the rows
    // is returned unchanged.
    if (down) h = ((h + 1) % n + n) % n;
    if (up) h = ((h - 1) % n + n) % n;
    return static_cast<std::int32_t>(h);
}

std::string size_text(float size) {
    if (std::isnan(size)) return "NaN";
    if (std::isfinite(size) && size == std::trunc(size)) {
        // Saturated explicitly: converting a float past the int range is undefined.
        if (size >= 2147483648.0f) return "2147483647";
        // The lower test is strict because -2147483648 itself fits the integer, while 2147483648
        // above does not.
        if (size < -2147483648.0f) return "-2147483648";
        return std::to_string(static_cast<std::int32_t>(size));
    }
    return shortest(size);
}

std::optional<float> parse_size(std::string_view text) {
    // from_chars does not accept a leading plus sign, so one is removed first.
    if (text.starts_with('+')) text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12pt" and "12 " are refused. The range is left to the
    // caller, since "-3" parses too.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::optional<ComboChoice> editable_combo(gui::Surface ui, const widgets::Response& box, std::string_view name,
                                          std::string_view current, std::span<const ComboItem> items, bool open) {
    // Popup, field and state all derive from the name, so combos that are live together need
    // different names.
    const std::string key = "ribbon.combo:" + std::string(name);
    const std::string popup = key + "popup";
    const std::string text_id = key + "__combo_text";
    ComboState state = ui.ctx.memory.temp<ComboState>(key + "__combo_state");

    // Read before the popup is opened further down, so the set-up below runs in the frame after
    // the click.
    const bool open_now = ImGui::IsPopupOpen(popup.c_str());
    if (open_now && !state.was_open) {
        // If the filter field already holds the keyboard, nothing is remembered; otherwise closing
        // would hand focus back to the field itself.
        state.keyboard_before = ui.ctx.has_focus(text_id) ? std::string() : ui.ctx.focus;
        state.filter.clear();
        state.highlight = 0;
        // With the filter just cleared, row and item indexes agree, so the current value's item
        // index can serve as the highlight. An unknown value leaves row 0.
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].value != current) continue;
            state.highlight = static_cast<std::int32_t>(i);
            break;
        }
        ui.ctx.request_repaint();
    }
    state.was_open = open_now;

    // A press on the box while the drop-down is open closes it, as the toolkit closes
    // menus, and its release then finds nothing open: a click toggles.
    if (open || box.clicked) {
        widgets::open_popup_menu(popup.c_str(), box.rect);
    }

    std::optional<ComboChoice> result;
    if (widgets::begin_popup_menu(popup.c_str())) {
        const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
        gui::Painter painter({{at.x, at.y}, {at.x + size.x, at.y + size.y}});
        const gui::Surface menu{ui.ctx, painter};

        // Has to precede text_field, which would otherwise see the same presses.
        const Presses presses = take_list_keys(ui.ctx);
        widgets::TextFieldOptions options;
        options.font = {"ui", 12.5f};
        options.width = FIELD_WIDTH;
        options.single_line = true;
        options.select_on_focus = true;
        options.hint = "Type to filter…";
        widgets::text_field(menu, text_id, state.filter, options);
        if (open_now && !ui.ctx.has_focus(text_id)) {
            ui.ctx.request_focus(text_id);
            // The caret goes behind the existing filter text, counted in characters because UTF-8
            // bytes would overshoot.
            widgets::place_caret(ui.ctx, text_id, static_cast<std::uint32_t>(orlith_core::utf8::count_chars(state.filter)));
        }

        // Filtered after the field has run, so text typed in this frame already narrows the list.
        const std::vector<std::size_t> rows = combo_rows(items, state.filter);
        if (!rows.empty()) {
            state.highlight = combo_keys(state.highlight, rows.size(), presses.down, presses.up);
            if (presses.enter) {
                // Typing can shrink the list beneath the highlight: with highlight 7 and three
                // rows left, Enter picks row 2.
                const auto at_row = std::clamp<std::int64_t>(state.highlight, 0, static_cast<std::int64_t>(rows.size()) - 1);
                result = ComboChoice{ComboChoice::Kind::Picked, items[rows[static_cast<std::size_t>(at_row)]].value};
            }
        } else if (presses.enter) {
            // Typed text counts only when no row matches; while something matches, Enter picks the
            // highlighted row instead.
            const std::string_view typed = trim(state.filter);
            if (!typed.empty()) result = ComboChoice{ComboChoice::Kind::Typed, std::string(typed)};
        }

        ImGui::Separator();
        // The list grows with its rows up to LIST_HEIGHT: with a spacing of 4, five rows take 120,
        // and twenty would take 480 but are cut to 240 and scroll.
        const float list = std::min(LIST_HEIGHT, static_cast<float>(rows.size()) *
                                                     (ROW_HEIGHT + ImGui::GetStyle().ItemSpacing.y));
        ImGui::BeginChild("rows", ImVec2(ROW_WIDTH + ImGui::GetStyle().ScrollbarSize, list));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string& label = items[rows[r]].label;
            // Row numbers as IDs keep items with equal labels apart.
            ImGui::PushID(static_cast<int>(r));
            const bool clicked = ImGui::Selectable(label.c_str(), static_cast<std::int32_t>(r) == state.highlight,
                                                   0, ImVec2(ROW_WIDTH, ROW_HEIGHT));
            ImGui::PopID();
            log_control(label, {{ImGui::GetItemRectMin().x, ImGui::GetItemRectMin().y},
                                {ImGui::GetItemRectMax().x, ImGui::GetItemRectMax().y}});
            // Keys were handled earlier in the frame, so a hovered row becomes Enter's target from
            // the next frame on.
            if (ImGui::IsItemHovered()) state.highlight = static_cast<std::int32_t>(r);
            if (clicked) result = ComboChoice{ComboChoice::Kind::Picked, items[rows[r]].value};
        }
        ImGui::EndChild();
        if (result) ImGui::CloseCurrentPopup();
        // Must come after EndChild and before EndPopup, while the popup is ImGui's current window,
        // or the shapes would land in another draw list.
        gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
        ImGui::EndPopup();
    }
    // A drop-down that closed gives the keyboard back at once, for the keys of the next
    // frame, to what held it before: a dialog's field, say. An open entry takes it back
    // by itself, and stays in its mode.
    if (!ImGui::IsPopupOpen(popup.c_str()) && ui.ctx.has_focus(text_id)) {
        ui.ctx.focus.clear();
        if (!editor::is_editor_id(state.keyboard_before)) ui.ctx.request_focus(state.keyboard_before);
    }
    ui.ctx.memory.temp<ComboState>(key + "__combo_state") = std::move(state);
    return result;
}

}  // namespace orlith_ui::ribbon
