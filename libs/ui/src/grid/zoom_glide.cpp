/*
 * Gathers wheel steps into a target zoom and moves the zoom towards it frame by frame.
 * take_zoom_input sets the target, and glide_zoom gives the next zoom, or none when there is no
 * glide to run. They share one ZoomGlide, whose `base` is the zoom the glide expects to find, so
 * the caller must apply each returned zoom before the next call or the glide ends.
 */
#include "orlith_ui/grid/zoom_glide.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_ui/grid/zoom_step.h"

namespace orlith_ui::grid {

namespace {

constexpr double PAUSE_S = 0.75;
constexpr float STEP_THRESHOLD = 0.6f;
constexpr float STEP_BOUND = 32;
constexpr double GLIDE_RATE = 0.100000024;  // the part of the way left after 0.1 s
constexpr double FRAME_CAP_S = 0.1;

bool belongs(const ZoomGlide& g, ZoomSubject s) noexcept { return g.doc == s.doc && g.sheet == s.sheet; }

// Moves by ratio: from 100 to 200 with `dt` 0.05, `p` is about 0.316 and `f` about 0.684, which
// gives 161. `zoom` and `target` must differ, since the forced step at the end would otherwise
// leave the target.
std::uint16_t animated(std::uint16_t zoom, std::uint16_t target, float dt) noexcept {
    const double p = std::pow(GLIDE_RATE, std::min(static_cast<double>(dt), FRAME_CAP_S) / FRAME_CAP_S);
    const double f = std::clamp(1 - p, 0.0, 1.0);
    const double c = std::max<double>(zoom, 1);
    const double g = std::max<double>(target, 1);
    const double lo = std::min(zoom, target);
    const double hi = std::max(zoom, target);
    const double z = std::clamp(std::round(c * std::pow(g / c, f)), lo, hi);
    auto next = orlith_core::num::saturating_cast<std::uint16_t>(z);
    // At least one percent a frame, so a slow frame rate still arrives.
    if (next == zoom) next = target > zoom ? zoom + 1 : zoom - 1;
    return next;
}

}  // namespace

void take_zoom_input(std::optional<ZoomGlide>& glide, ZoomSubject subject, float steps, double time) {
    const bool own = glide && belongs(*glide, subject);
    std::uint16_t target = own ? glide->target : subject.zoom;
    std::uint16_t base = own ? glide->base : subject.zoom;
    // A zoom that no longer equals `base` was changed elsewhere, so the old target is not built
    // on.
    bool gliding = own && glide->gliding && base == subject.zoom;
    // Part steps are carried over to the next input unless more than 0.75 s has passed.
    float acc = own && !(time - glide->last_time > PAUSE_S) ? glide->steps : 0;
    if (std::isfinite(steps)) acc = std::min(std::max(-STEP_BOUND, acc + steps), STEP_BOUND);
    // During a glide new steps count from the target and not from the zoom reached so far, so
    // quick turns add up.
    const std::uint16_t from = gliding ? target : subject.zoom;
    std::uint16_t level = from;
    // A step is taken at 0.6 but costs 1, so 0.6 leaves -0.4. That is above -0.6, so the loop
    // below does not undo the step.
    for (; acc >= STEP_THRESHOLD; acc -= 1) level = wheel_zoom_step(level, true);
    for (; acc <= -STEP_THRESHOLD; acc += 1) level = wheel_zoom_step(level, false);
    if (level != from) {
        gliding = true;
        target = level;
        base = subject.zoom;
    }
    glide = ZoomGlide{subject.doc, subject.sheet, time, acc, gliding, target, base};
}

std::optional<std::uint16_t> glide_zoom(std::optional<ZoomGlide>& glide, ZoomSubject subject, double time, float dt,
                                        bool animate) {
    if (!glide || !glide->gliding) return std::nullopt;
    if (!belongs(*glide, subject)) {
        glide = ZoomGlide{.doc = subject.doc, .sheet = subject.sheet, .last_time = time, .steps = 0,
                          .gliding = false, .target = glide->target, .base = glide->base};
        return std::nullopt;
    }
    if (glide->base != subject.zoom) {
        // Someone else set the zoom: theirs stands.
        glide->gliding = false;
        return std::nullopt;
    }
    // Without animation the target is reached in one call.
    const std::uint16_t z = animate && glide->target != subject.zoom
                                ? animated(subject.zoom, glide->target, dt)
                                : glide->target;
    glide->gliding = z != glide->target;
    glide->base = z;
    return z;
}

}  // namespace orlith_ui::grid
