#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/channel.h"
#include "orlith_ui/control/control_request.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/frame_input.h"

namespace orlith_ui::control {

// A screenshot not yet asked of the window.
struct PendingShot {
    std::uint64_t id = 0;
    double earliest_ms = 0;  // wall-clock milliseconds since the Unix epoch
    std::uint32_t frames_seen = 0;
};

// A screenshot request waiting for its image.
struct ShotReply {
    std::uint64_t id = 0;
    std::optional<std::string> path;
    orlith_core::Sender<Reply> reply;
    double deadline_ms = 0;
};

// The deferred screenshots of the control channel. The window can only be
// captured after a frame was presented, so a request is asked of the window a
// few frames later and its image comes back as an event of a later frame.
// Times are wall-clock milliseconds since the Unix epoch.
struct Screenshots {
    std::uint64_t shot_seq = 0;  // the last id given out
    std::vector<PendingShot> pending_shots;  // in request order
    std::vector<ShotReply> shot_replies;  // in request order

    // Gives the request the next id: asked no sooner than its third frame and
    // 100 ms from now, answered by its image or a time-out after 8 s.
    void register_shot(std::optional<std::string> path, orlith_core::Sender<Reply> reply, double now);
    // Every frame: asks the window for the screenshots that are due, and keeps
    // frames coming while any is outstanding.
    void issue_screenshots(gui::Context& ctx, double now);
    // Every frame, after `issue_screenshots`: answers the requests whose image
    // came with this frame's events, and those whose time ran out.
    void collect_screenshots(gui::Context& ctx, double now);
};

// The reply for one image: a PNG as base64, or written to `path`.
nlohmann::json save_image(const gui::Image& image, const std::optional<std::string>& path);

}  // namespace orlith_ui::control
