/*
 * Keeps decoded pictures as textures, keyed by the address of their shared data and bounded by
 * entry count and total bytes. A hit only refreshes the frame of last use; a miss drops pictures
 * nobody else holds, evicts old entries until the new one fits, then decodes and stores it. Each
 * entry co-owns its picture, so a key address cannot be reused by another picture while the entry
 * exists.
 */
#include <algorithm>

#include "orlith_pages/image/decode_image.h"
#include "orlith_pages/image/image_size.h"
#include "orlith_ui/cell_pictures/cell_pictures.h"

namespace orlith_ui::cell_pictures {

namespace {

// The decoded size a picture will take, when it may be decoded at all.
std::optional<orlith_pages::image::ImageSize> showable(std::span<const std::uint8_t> data) {
    if (data.size() > MAX_FILE_BYTES) return std::nullopt;
    const auto size = orlith_pages::image::image_size(data);  // PNG and JPEG only
    if (!size || size->width < 1 || size->height < 1 || size->width > MAX_SIDE || size->height > MAX_SIDE)
        return std::nullopt;
    // Widened to 64 bits before multiplying, so the product of two large sides cannot wrap below
    // the limit.
    if (std::uint64_t{size->width} * size->height > MAX_PIXELS) return std::nullopt;
    return size;
}

// Invalidates `at`, so callers must have moved on or be done with it. The subtraction is clamped
// so that the unsigned total stops at zero instead of wrapping.
void drop(Cache& cache, std::map<const void*, Entry>::iterator at, gui::Textures* textures) {
    if (at->second.texture && textures) textures->release(*at->second.texture);
    cache.total -= std::min(cache.total, at->second.bytes);
    cache.entries.erase(at);
}

// Evicts the least recently drawn entry not drawn in this frame or the one before.
bool evict_oldest(Cache& cache, std::uint64_t frame, gui::Textures* textures) {
    // At frame 10 an entry last drawn in frame 8 may go, while those drawn in 9 or 10 stay. False
    // means that no entry was old enough.
    auto oldest = cache.entries.end();
    for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it)
        if (it->second.last_drawn + 1 < frame &&
            (oldest == cache.entries.end() || it->second.last_drawn < oldest->second.last_drawn))
            oldest = it;
    if (oldest == cache.entries.end()) return false;
    drop(cache, oldest, textures);
    return true;
}

}  // namespace

void Cache::evict_gone(gui::Textures* textures) {
    for (auto it = entries.begin(); it != entries.end();) {
        // Fetched before drop, which erases the current entry; the other iterators of a std::map
        // survive that.
        const auto next = std::next(it);
        // The entry's own share counts as one, so a count of 1 means that the cache is the last
        // holder.
        const long holders = std::visit([](const auto& owner) { return static_cast<long>(owner.use_count()); },
                                        it->second.picture);
        if (holders == 1) drop(*this, it, textures);
        it = next;
    }
}

void Cache::sweep(gui::Textures* textures, std::uint64_t frame) {
    if (swept == frame) return;
    evict_gone(textures);
    swept = frame;
}

const Entry* Cache::texture(gui::Textures* textures, const Picture& picture, std::uint64_t frame) {
    return texture(textures, &picture.get(), picture, picture->data, frame);
}

const Entry* Cache::texture(gui::Textures* textures, const FloatingBytes& bytes, std::uint64_t frame) {
    if (bytes.identity() == nullptr) return nullptr;
    return texture(textures, bytes.identity(), bytes, bytes.view(), frame);
}

const Entry* Cache::texture(gui::Textures* textures, const void* key, std::variant<Picture, FloatingBytes> owner,
                            std::span<const std::uint8_t> data, std::uint64_t frame) {
    // Once a frame, and before every miss, pictures deleted since go.
    sweep(textures, frame);
    if (const auto found = entries.find(key); found != entries.end()) {
        found->second.last_drawn = frame;
        return &found->second;
    }
    // Called directly because sweep does nothing the second time in a frame, and pictures released
    // since then can make room now.
    evict_gone(textures);
    const auto size = showable(data);
    // Four bytes per pixel: 1000 by 500 counts as 2,000,000. A picture that cannot be shown counts
    // as 0 but still takes up an entry.
    const std::uint64_t estimate = size ? std::uint64_t{size->width} * size->height * 4 : 0;
    // When everything left is too recent to evict, nothing is stored, and a later call tries
    // again.
    while (entries.size() >= MAX_ENTRIES || total + estimate > MAX_BYTES)
        if (!evict_oldest(*this, frame, textures)) return nullptr;
    // Starts without a texture and is stored that way if decoding fails, so a bad picture is not
    // decoded again on each draw.
    Entry entry{std::nullopt, 0, 0, std::move(owner), 0, frame};
    if (size && textures) {
        const orlith_pages::image::Limits limits{MAX_SIDE, MAX_PIXELS, MAX_BYTES};
        if (const auto image = orlith_pages::image::decode_image(data, limits))
            if (const std::uint64_t id = textures->create("cell picture", image->width, image->height, image->pixels)) {
                entry.texture = id;
                entry.width = image->width;
                entry.height = image->height;
                entry.bytes = std::uint64_t{image->width} * image->height * 4;
            }
    }
    total += entry.bytes;
    return &entries.emplace(key, std::move(entry)).first->second;
}

}  // namespace orlith_ui::cell_pictures
