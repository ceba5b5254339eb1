#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

// The Header & Footer tab's ready-made sections and page options, and what the page layout view's
// header and footer editing reads of the pointer.
namespace orlith_ui::paper_view {

// A ready-made header or footer: its menu label and the codes it applies to the edited section.
struct Preset {
    std::string label;
    std::string_view code;
    friend bool operator==(const Preset&, const Preset&) = default;
};

// The seven presets in menu order; only "(none)" is translated.
std::vector<Preset> presets(std::string_view sheet_name, std::string_view file_name);

// Which header or footer is edited: page kind 0 the normal pages, 1 even pages, 2 the first page.
struct Section {
    std::uint32_t kind = 0;
    bool footer = false;
};

// The section's key among "pageLayout.headerFooter"'s parameters ("header", "evenFooter", ...).
std::string_view section_key(Section section) noexcept;

// Applies the preset's code to the section being edited, dropping the edit's typing first.
void choose_preset(SheetApp& app, Section section, std::string_view code);

enum class PageOption : std::uint8_t { DifferentFirst, DifferentOddEven };
// The check box's label (untranslated) and the option name `set_option` takes.
std::string_view page_option_label(PageOption option) noexcept;
std::string_view page_option_name(PageOption option) noexcept;
void set_page_option(SheetApp& app, PageOption option, bool value);

// The left, centre and right sections between stored codes and editable text, converted in that order.
using Sections = std::array<std::string, 3>;
Sections sections_to_fields(const Sections& codes);
Sections sections_to_codes(const Sections& fields);

// Where the page layout view's gestures act (the current press's start, else the pointer) and where the
// pointer hovers for the rulers' margin handles; absent while the pointer is outside the window.
std::optional<gui::Vec2> interaction_position();
std::optional<gui::Vec2> hover_position();

// The ruler's margin tooltip, on one line.
void ruler_tooltip(std::string_view text);

}  // namespace orlith_ui::paper_view
