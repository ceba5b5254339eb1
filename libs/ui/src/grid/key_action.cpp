#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_ui/grid/keyboard.h"

namespace orlith_ui::grid {

namespace {

using gui::Key;
using nlohmann::json;
using orlith_core::addr::CellRef;
namespace act = key_action_kind;

act::Select move(std::int32_t dr, std::int32_t dc, gui::Modifiers m) {
    return {{"selection.move", {{"dr", dr}, {"dc", dc}, {"extend", m.shift}, {"jump", m.command}}}, m.shift};
}

act::Select go_to(CellRef cell) { return {{"selection.set", {{"cell", cell.a1()}}}, false}; }

act::Run run(const char* id) { return {{id, json::object()}}; }

}  // namespace

KeyAction key_action(Key key, gui::Modifiers m, const KeyFacts& facts) {
    const bool cmd = m.command;
    // A right-to-left sheet shows its next column on the left.
    const std::int32_t right = facts.rtl ? -1 : 1;
    const std::int32_t back = m.shift ? -1 : 1;
    switch (key) {
        case Key::Up: return move(-1, 0, m);
        case Key::Down: return move(1, 0, m);
        case Key::Left: return move(0, -right, m);
        case Key::Right: return move(0, right, m);
        case Key::PageUp:
            if (cmd) return run("sheet.previous");
            return move(-facts.page, 0, m);
        case Key::PageDown:
            if (cmd) return run("sheet.next");
            return move(facts.page, 0, m);
        case Key::Home:
            if (cmd) return go_to({facts.frozen_rows, facts.frozen_cols});
            return go_to({facts.active.row, 0});
        case Key::End:
            if (cmd) return go_to(facts.last_cell.value_or(CellRef{}));
            return act::Nothing{};
        case Key::Tab: return act::MoveAfterEnter{0, back};
        case Key::Enter:
            if (m.alt || m.ctrl) return act::EditContent{};
            if (m.shift || cmd || !facts.clipboard_waiting) return act::MoveAfterEnter{back, 0};
            return act::PasteWaiting{};
        case Key::Escape: return act::DropCopies{};
        case Key::Backspace: return act::Clear{true};
        case Key::Delete: return act::Clear{false};
        case Key::Space:
            if (cmd) return act::Ribbon{};
            if (!m.shift && facts.checkbox) return run("cell.toggleCheckbox");
            return act::Nothing{};
        case Key::F2: return act::EditContent{};
        case Key::F8:
            if (m.alt) return act::Dialog{"macros"};
            if (cmd) return act::Ribbon{};
            return act::Nothing{};
        case Key::F9: return run("formulas.calculateNow");
        default:
            if (cmd) return act::Ribbon{};
            return act::Nothing{};
    }
}

std::int32_t page_rows(const Geo& geo, const orlith_model::sheet::Sheet& sheet) noexcept {
    // In float, as the lengths are: 400 points at scale 0.8f make 500 units, not 499.99999.
    const float rows = std::floor((geo.cells.max.y - geo.cells.min.y) / geo.scale / sheet.default_row_height);
    return std::max(1, orlith_core::num::saturating_cast<std::int32_t>(rows));
}

}  // namespace orlith_ui::grid
