#include "orlith_ui/control/screenshots.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "orlith_ui/control/reply.h"

namespace orlith_ui::control {
namespace {

constexpr double FIRST_ASK_MS = 100;
constexpr std::uint32_t FIRST_ASK_FRAME = 3;  // counting the frame of the request
constexpr double ANSWER_WITHIN_MS = 8000;

}  // namespace

void Screenshots::register_shot(std::optional<std::string> path, orlith_core::Sender<Reply> reply, double now) {
    const std::uint64_t id = ++shot_seq;
    pending_shots.push_back({id, now + FIRST_ASK_MS, 0});
    shot_replies.push_back({id, std::move(path), std::move(reply), now + ANSWER_WITHIN_MS});
}

void Screenshots::issue_screenshots(gui::Context& ctx, double now) {
    std::erase_if(pending_shots, [&](PendingShot& shot) {
        ++shot.frames_seen;
        if (shot.frames_seen < FIRST_ASK_FRAME || now < shot.earliest_ms) return false;
        ctx.send_viewport_cmd(gui::viewport::Screenshot{shot.id});
        return true;
    });
    if (!pending_shots.empty() || !shot_replies.empty()) ctx.request_repaint_after(std::chrono::milliseconds(16));
}

void Screenshots::collect_screenshots(gui::Context& ctx, double now) {
    if (shot_replies.empty()) return;
    std::vector<gui::event::Screenshot> shots;
    std::erase_if(ctx.input.events, [&](gui::Event& event) {
        auto* shot = std::get_if<gui::event::Screenshot>(&event);
        if (shot == nullptr) return false;
        shots.push_back(std::move(*shot));
        return true;
    });
    for (const auto& shot : shots) {
        const auto waiting = std::find_if(shot_replies.begin(), shot_replies.end(),
                                          [&](const ShotReply& r) { return r.id == shot.id; });
        if (waiting == shot_replies.end()) continue;  // answered by its time-out already
        ShotReply answered = std::move(*waiting);
        shot_replies.erase(waiting);
        (void)answered.reply.send(save_image(shot.image, answered.path));
    }
    std::erase_if(shot_replies, [&](ShotReply& waiting) {
        if (waiting.deadline_ms > now) return false;
        (void)waiting.reply.send(err("no frame was presented before the screenshot timeout; make the window "
                                     "visible, use `ui.focus`, then retry `ui.screenshot`"));
        return true;
    });
}

}  // namespace orlith_ui::control
