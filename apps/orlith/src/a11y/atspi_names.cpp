#include "a11y/atspi_names.h"

#include <charconv>

#include "orlith_core/utf8.h"

namespace orlith::a11y {

using orlith_ui::a11y::Action;
using orlith_ui::a11y::Role;
using orlith_ui::a11y::Snapshot;
using orlith_ui::a11y::State;

namespace {

struct RoleEntry {
    std::uint32_t number;
    std::string_view name;
};

// In the order of `Role`. A top-level window is a frame to screen readers.
constexpr RoleEntry ROLES[] = {
    {75, "application"}, {23, "frame"},        {39, "panel"},      {99, "grouping"},
    {63, "tool bar"},    {54, "status bar"},   {38, "page tab list"}, {37, "page tab"},
    {43, "push button"}, {62, "toggle button"}, {7, "check box"},   {44, "radio button"},
    {11, "combo box"},   {79, "entry"},        {29, "label"},      {88, "link"},
    {31, "list"},        {32, "list item"},    {33, "menu"},       {35, "menu item"},
    {16, "dialog"},      {55, "table"},        {56, "table cell"}, {48, "scroll bar"},
};
static_assert(std::size(ROLES) == std::size_t(Role::ScrollBar) + 1);

constexpr std::uint32_t ACTIVE = 1, CHECKED = 4, COLLAPSED = 5, EDITABLE = 7, ENABLED = 8, EXPANDABLE = 9,
                        EXPANDED = 10, FOCUSABLE = 11, FOCUSED = 12, MODAL = 16, SELECTABLE = 22, SELECTED = 23,
                        SENSITIVE = 24, SHOWING = 25, VISIBLE = 30, CHECKABLE = 41;

struct StateEntry {
    State state;
    std::uint32_t bit;
    std::string_view name;
};

constexpr StateEntry STATES[] = {
    {orlith_ui::a11y::Focusable, FOCUSABLE, "focusable"}, {orlith_ui::a11y::Focused, FOCUSED, "focused"},
    {orlith_ui::a11y::Checkable, CHECKABLE, "checkable"}, {orlith_ui::a11y::Checked, CHECKED, "checked"},
    {orlith_ui::a11y::Expandable, EXPANDABLE, "expandable"}, {orlith_ui::a11y::Expanded, EXPANDED, "expanded"},
    {orlith_ui::a11y::Selectable, SELECTABLE, "selectable"}, {orlith_ui::a11y::Selected, SELECTED, "selected"},
    {orlith_ui::a11y::Editable, EDITABLE, "editable"},    {orlith_ui::a11y::Modal, MODAL, "modal"},
    {orlith_ui::a11y::Active, ACTIVE, "active"},
    {orlith_ui::a11y::Disabled, SENSITIVE, "sensitive"},
};

void set_bit(std::array<std::uint32_t, 2>& set, std::uint32_t bit) { set[bit / 32] |= 1u << (bit % 32); }

}  // namespace

std::uint32_t role_number(Role role) { return ROLES[std::size_t(role)].number; }
std::string_view role_name(Role role) { return ROLES[std::size_t(role)].name; }

std::array<std::uint32_t, 2> state_set(std::uint32_t states) {
    std::array<std::uint32_t, 2> set{};
    for (const auto& entry : STATES) {
        if (entry.state != orlith_ui::a11y::Disabled && (states & entry.state) != 0) set_bit(set, entry.bit);
    }
    if ((states & orlith_ui::a11y::Expandable) != 0 && (states & orlith_ui::a11y::Expanded) == 0) {
        set_bit(set, COLLAPSED);
    }
    // Every drawn node shows; only a disabled one refuses input.
    set_bit(set, SHOWING);
    set_bit(set, VISIBLE);
    if ((states & orlith_ui::a11y::Disabled) == 0) {
        set_bit(set, ENABLED);
        set_bit(set, SENSITIVE);
    }
    return set;
}

std::string_view state_name(State state) {
    for (const auto& entry : STATES) {
        if (entry.state == state) return entry.name;
    }
    return {};
}

std::string object_path(const Snapshot& tree, std::uint32_t index) {
    if (index == 0 || index >= tree.nodes.size()) return std::string(ROOT_PATH);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, tree.nodes[index].id, 16).ptr;
    return std::string(OBJECT_PREFIX).append(digits, end);
}

std::optional<std::uint32_t> node_at_path(const Snapshot& tree, std::string_view path) {
    if (tree.nodes.empty()) return std::nullopt;
    if (path == ROOT_PATH) return 0;
    if (!path.starts_with(OBJECT_PREFIX)) return std::nullopt;
    const std::string_view digits = path.substr(OBJECT_PREFIX.size());
    orlith_ui::a11y::NodeId id = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id, 16);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
    const auto found = tree.index.find(id);
    if (found == tree.index.end()) return std::nullopt;
    return found->second;
}

std::vector<Action> actions_of(std::uint8_t actions) {
    std::vector<Action> listed;
    for (const Action action : {orlith_ui::a11y::Click, orlith_ui::a11y::Toggle, orlith_ui::a11y::Expand}) {
        if ((actions & action) != 0) listed.push_back(action);
    }
    return listed;
}

std::string_view action_name(Action action) {
    switch (action) {
        case orlith_ui::a11y::Click: return "click";
        case orlith_ui::a11y::Toggle: return "toggle";
        case orlith_ui::a11y::Expand: return "expand";
    }
    return {};
}

std::string_view text_between(std::string_view text, std::int32_t start, std::int32_t end) {
    if (start < 0) return {};
    const std::size_t skipped = orlith_core::utf8::first_chars(text, std::size_t(start)).size();
    const std::string_view rest = text.substr(skipped);
    if (end < 0) return rest;
    if (end < start) return {};
    return orlith_core::utf8::first_chars(rest, std::size_t(end - start));
}

}  // namespace orlith::a11y
