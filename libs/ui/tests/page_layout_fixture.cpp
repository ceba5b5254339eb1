/*
 * Queues an Escape key press in the context's input events.
 */
#include "page_layout_fixture.h"

void RulerFrame::press_escape() {
    ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{orlith_ui::gui::Key::Escape, true, false, {}, {}});
}
