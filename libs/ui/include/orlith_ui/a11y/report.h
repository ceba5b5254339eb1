#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "orlith_ui/a11y/tree.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

// How a frame builds its accessibility tree: the frame opens and publishes it,
// widgets report themselves to it while someone listens.
namespace orlith_ui::a11y {

struct Frame {
    TreeBuilder tree;
    std::vector<std::pair<NodeId, Action>> actions;  // asked for since the last frame
};

// Before the frame's widgets: takes the actions asked for, and opens the tree
// while someone listens. Without a listener it costs one atomic load.
void begin_frame(gui::Context& ctx, std::string_view application_name);
// After them: hands the tree to the bridge.
void end_frame(gui::Context& ctx);

// A widget's rectangle in the window's pixels.
Bounds bounds(const gui::Context& ctx, gui::Rect rect);

// Adds a node under the open container; true when a screen reader asked to
// activate it, which the widget then treats as a click.
bool report(gui::Context& ctx, Node node, std::string_view key);
void focus(gui::Context& ctx, NodeId id);
// Whether a screen reader asked to activate the node this frame.
bool asked(const gui::Context& ctx, NodeId id);
// Gives the node a widget just reported another role and states, where its caller knows better.
void restate(gui::Context& ctx, Role role, std::uint32_t states);

// A container node around what a widget or view draws inside it.
class Container {
public:
    Container(gui::Context& ctx, Node node, std::string_view key);
    ~Container();
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    // The container's own activation, as `report` gives it.
    bool activated() const noexcept { return activated_; }

private:
    Frame* frame_;
    bool activated_ = false;
};

// The name a tooltip gives: its text before a parenthesised shortcut or hint.
std::string_view tooltip_name(std::string_view tooltip) noexcept;

}  // namespace orlith_ui::a11y
