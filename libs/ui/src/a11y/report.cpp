#include "orlith_ui/a11y/report.h"

#include <algorithm>

namespace orlith_ui::a11y {

void begin_frame(gui::Context& ctx, std::string_view application_name) {
    ctx.a11y.reset();
    if (!ctx.a11y_shared || !ctx.a11y_shared->active()) return;
    auto frame = std::make_shared<Frame>();
    frame->actions = ctx.a11y_shared->take_actions();
    frame->tree.begin_frame(application_name);
    ctx.a11y = std::move(frame);
}

void end_frame(gui::Context& ctx) {
    if (!ctx.a11y) return;
    ctx.a11y_shared->publish(ctx.a11y->tree.end_frame());
    ctx.a11y.reset();
}

Bounds bounds(const gui::Context& ctx, gui::Rect rect) {
    const float scale = ctx.pixels_per_point;
    return {rect.min.x * scale, rect.min.y * scale, rect.width() * scale, rect.height() * scale};
}

bool report(gui::Context& ctx, Node node, std::string_view key) {
    if (!ctx.a11y) return false;
    return asked(ctx, ctx.a11y->tree.add(std::move(node), key));
}

bool asked(const gui::Context& ctx, NodeId id) {
    return ctx.a11y && std::ranges::any_of(ctx.a11y->actions, [id](const auto& action) { return action.first == id; });
}

void focus(gui::Context& ctx, NodeId id) {
    if (ctx.a11y) ctx.a11y->tree.set_focus(id);
}

void restate(gui::Context& ctx, Role role, std::uint32_t states) {
    if (!ctx.a11y) return;
    if (Node* node = ctx.a11y->tree.last()) {
        node->role = role;
        node->states = states;
    }
}

Container::Container(gui::Context& ctx, Node node, std::string_view key) : frame_(ctx.a11y.get()) {
    if (frame_ != nullptr) activated_ = asked(ctx, frame_->tree.open(std::move(node), key));
}

Container::~Container() {
    if (frame_ != nullptr) frame_->tree.close();
}

std::string_view tooltip_name(std::string_view tooltip) noexcept {
    const auto bracket = tooltip.find(" (");
    return bracket == std::string_view::npos ? tooltip : tooltip.substr(0, bracket);
}

}  // namespace orlith_ui::a11y
