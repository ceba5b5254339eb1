/*
 * Draws the Agent Control dialog: a wrapped introduction, sample command lines in the mono font,
 * and the count of engine commands, each also noted in the dialog's items.
 */
#include <imgui.h>

#include "bodies.h"
#include "credits/widgets.h"
#include "orlith_ui/dialogs/about.h"
#include "orlith_ui/gui/text_layout.h"

namespace orlith_ui::dialogs::about {

namespace {

constexpr float AGENTS_GAP = 4;

constexpr std::string_view COMMAND_LINES[] = {
    "orlith --control 7979        # JSON-lines control channel",
    "orlith-cli mcp --connect 7979   # MCP bridged to this window",
    "orlith-cli mcp                   # headless MCP server",
};

}  // namespace

void agents_body(SheetApp&, gui::Surface, Dialog& dialog, Flags&, bool) {
    // Zero wraps at the window's right edge; it's popped before the command lines so that they
    // stay unbroken.
    ImGui::PushTextWrapPos(0);
    credits::widgets::label(dialog.items,
                            "Plenara Zarara is fully drivable by agents. Every menu item, button and gesture is a "
                            "command:");
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, AGENTS_GAP));
    {
        // The block limits the mono font to the command lines.
        const gui::FontScope mono(gui::FontId{"mono", ImGui::GetFontSize()});
        for (std::string_view line : COMMAND_LINES) credits::widgets::label(dialog.items, line);
    }
    ImGui::Dummy(ImVec2(0, AGENTS_GAP));
    ImGui::PushTextWrapPos(0);
    credits::widgets::label(dialog.items, commands_label());
    ImGui::PopTextWrapPos();
    fit_height();
}

}  // namespace orlith_ui::dialogs::about
