/*
 * Paints pictures in cells and floating over the sheet, using one texture cache kept in the
 * context's memory. A paint call holds the lock just for the lookup, copies out what it needs and
 * draws after releasing it. Where no texture is available, a placeholder is drawn instead.
 */
#include <algorithm>
#include <memory>
#include <mutex>
#include <string_view>

#include "orlith_ui/gui/rect.h"
#include "orlith_ui/cell_pictures/cell_pictures.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::cell_pictures {

namespace {

constexpr gui::Rgba PLACEHOLDER = gui::Rgba::opaque(0x828282);
constexpr float PLACEHOLDER_INSET = 2;
constexpr gui::Rgba FLOATING_PLACEHOLDER = gui::Rgba::opaque(0xE6E6E6);

// The mutex covers the cache and also the Entry pointers it returns, which a later sweep or
// eviction may leave dangling; they must not be used after unlocking.
struct Guarded {
    std::mutex mutex;
    Cache cache;
};

constexpr std::string_view CACHE_ID = "orlith.cell_pictures";

Guarded& guarded(gui::Context& ctx) {
    // Held through a shared_ptr because a mutex can be neither copied nor moved; the pointer is
    // empty on first use.
    auto& shared = ctx.memory.kept<std::shared_ptr<Guarded>>(CACHE_ID);
    if (!shared) shared = std::make_shared<Guarded>();
    return *shared;
}

}  // namespace

void paint_floating(gui::Context& ctx, gui::Painter& painter, gui::Rect rect, const FloatingBytes& bytes) {
    std::uint64_t texture = 0;
    {
        Guarded& shared = guarded(ctx);
        const std::lock_guard lock(shared.mutex);
        if (const Entry* e = shared.cache.texture(ctx.textures.get(), bytes, ctx.frame_number); e && e->texture)
            texture = *e->texture;
    }
    if (texture != 0) painter.image({.texture = texture, .rect = rect});
    else painter.rect(rect, FLOATING_PLACEHOLDER);
}

void forget_gone(gui::Context& ctx) {
    // Uses find, not guarded, so that a context which has not shown a picture gets no cache just
    // for the sweep.
    const auto* shared = ctx.memory.find<std::shared_ptr<Guarded>>(CACHE_ID);
    if (shared == nullptr || !*shared) return;
    const std::lock_guard lock((*shared)->mutex);
    (*shared)->cache.sweep(ctx.textures.get(), ctx.frame_number);
}

void paint_placeholder(gui::Painter& painter, gui::Rect cell) {
    const float in = PLACEHOLDER_INSET;
    icons::paint(painter, {{cell.min.x + in, cell.min.y + in}, {cell.max.x - in, cell.max.y - in}},
                 icons::Icon::Picture, PLACEHOLDER);
}

void paint(gui::Context& ctx, gui::Painter& painter, gui::Rect cell, const Picture& picture) {
    const gui::Rect clip = painter.clip();
    // Written as a negated comparison so that a NaN size returns here too.
    if (!(cell.width() > 0) || !(cell.height() > 0)) return;
    // Leaving before the lookup means that a cell out of view neither decodes its picture nor
    // refreshes its entry, which can then be evicted.
    if (cell.max.x < clip.min.x || clip.max.x < cell.min.x || cell.max.y < clip.min.y || clip.max.y < cell.min.y) return;
    Guarded* shared = &guarded(ctx);
    std::uint64_t texture = 0;
    float width = 0, height = 0;
    {
        const std::lock_guard lock(shared->mutex);
        if (const Entry* e = shared->cache.texture(ctx.textures.get(), picture, ctx.frame_number); e && e->texture) {
            texture = *e->texture;
            width = static_cast<float>(e->width);
            height = static_cast<float>(e->height);
        }
    }
    painter.set_clip(gui::intersect(clip, cell));
    if (texture != 0 && width > 0 && height > 0) {
        // The smaller ratio keeps the proportions: 400 by 200 in a cell of 100 by 40 gives k =
        // 0.2, so 80 by 40 with 10 free on either side. Small pictures are enlarged the same way.
        const float k = std::min(cell.width() / width, cell.height() / height);
        const float w = k * width, h = k * height;
        const gui::Vec2 at{cell.min.x + (cell.width() - w) / 2, cell.min.y + (cell.height() - h) / 2};
        painter.image({.texture = texture, .rect = {at, {at.x + w, at.y + h}}});
    } else {
        paint_placeholder(painter, cell);
    }
    painter.set_clip(clip);
}

}  // namespace orlith_ui::cell_pictures
