#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "dialogs/item_record.h"
#include "orlith_ui/gui/surface.h"

// The small widgets the credits pages and the About dialog share, each noted for agents.
namespace orlith_ui::credits::widgets {

void label(std::vector<dialogs::Item>& items, std::string_view text);
// A fixed text, drawn in the interface language and noted in English.
void caption(std::vector<dialogs::Item>& items, std::string_view english);

// A button that stays pressed while `on`, captioned in the interface language; true when clicked.
bool toggle(std::vector<dialogs::Item>& items, std::string_view english, bool on, std::string_view role = "button");

// A link to `address`, or plain text when the address is empty; `hover` shows over either.
void link(gui::Surface ui, std::vector<dialogs::Item>& items, std::string_view text, std::string_view address,
          std::string_view hover = {});

// Starts the next widget on the same line when `width` more points fit there.
class WrappedRow {
public:
    void next(float width);

private:
    bool first_ = true;
};

}  // namespace orlith_ui::credits::widgets
