/*
 * Queues pointer moves and primary button changes as input events for the next frame to read.
 */
#include "grid_frame_fixture.h"

void GridFrame::pointer_at(float x, float y) { ctx.input.events.emplace_back(orlith_ui::gui::event::PointerMoved{x, y}); }

void GridFrame::button(float x, float y, bool down) {
    ctx.input.events.emplace_back(orlith_ui::gui::event::Button{x, y, orlith_ui::gui::PointerButton::Primary, down, {}});
}
