/*
 * Tests how pictures in cells are decoded, uploaded as textures, fitted into their cell and
 * dropped again, with a placeholder for those that cannot be shown. Most tests paint through
 * Frames, whose context carries the cache from one frame to the next; the others call a Cache
 * directly and pass the frame number themselves. What the cache may drop depends on that number
 * and on whether the picture still exists, so the calls of next() between paints matter.
 */
#include <gtest/gtest.h>

#include <memory>

#include "orlith_ui/cell_pictures/cell_pictures.h"
#include "test_pictures.h"

namespace {

using orlith_model::cell::CellPicture;
using orlith_ui::cell_pictures::Cache;
using orlith_ui::cell_pictures::Picture;
using orlith_ui::gui::Painter;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;
namespace shape = orlith_ui::gui::shape;

// The type stays image/png unless given, so the GIF case below carries GIF bytes under a PNG type.
Picture picture(std::vector<std::uint8_t> data, std::string mime = "image/png") {
    CellPicture p;
    p.data = std::move(data);
    p.mime = std::move(mime);
    return Picture(std::move(p));
}

struct Frames {
    orlith_ui::gui::Context ctx;
    std::shared_ptr<FakeTextures> textures = std::make_shared<FakeTextures>();
    Painter painter{{{0, 0}, {2000, 2000}}};

    Frames() { ctx.textures = textures; }
    // A new painter replaces the old one, so images() and placeholder() see just what was painted
    // since the last call of next().
    void next() {
        ++ctx.frame_number;
        ctx.memory.end_frame();
        painter = Painter({{0, 0}, {2000, 2000}});
    }
    void paint(const Picture& p, Rect cell = {{0, 0}, {300, 300}}) {
        orlith_ui::cell_pictures::paint(ctx, painter, cell, p);
    }
    std::vector<shape::Image> images() const {
        std::vector<shape::Image> out;
        for (const auto& s : painter.shapes())
            if (const auto* i = std::get_if<shape::Image>(&s.kind)) out.push_back(*i);
        return out;
    }
    // The placeholder is known by its grey alone, in a path, a line or a rectangle's outline. A
    // picture test that paints that grey for another reason would count as a placeholder too.
    bool placeholder() const {
        for (const auto& s : painter.shapes()) {
            if (const auto* p = std::get_if<shape::Path>(&s.kind); p && p->color == Rgba::opaque(0x828282)) return true;
            if (const auto* l = std::get_if<shape::Line>(&s.kind); l && l->color == Rgba::opaque(0x828282)) return true;
            if (const auto* r = std::get_if<shape::Rectangle>(&s.kind); r && r->outline == Rgba::opaque(0x828282)) return true;
        }
        return false;
    }
};

TEST(CellPictures, FittedIntoTheCellCentredAndScaledUp) {
    Frames f;
    const Picture p = picture(png(100, 50));
    f.paint(p);
    const auto images = f.images();
    ASSERT_EQ(images.size(), 1u);
    // The scale is the smaller of 300 / 100 and 300 / 50, so 3: the picture becomes 300 × 150, and
    // the 150 left over in height is split into 75 above and 75 below.
    EXPECT_EQ(images[0].rect, (Rect{{0, 75}, {300, 225}}));
    EXPECT_EQ(images[0].tint, Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(f.painter.shapes()[0].clip, (Rect{{0, 0}, {300, 300}}));
    f.next();
    f.paint(p);
    EXPECT_EQ(f.textures->created, 1) << "decoded and uploaded once";
}

TEST(CellPictures, WhatCannotBeShownGetsThePlaceholderAndIsNotTriedAgain) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
        bool shown;
    };
    const std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
    // The last case is 8192 × 1953 = 15,998,976 pixels and must be shown, so no limit on width or
    // on pixels may lie below those numbers.
    const Case cases[] = {
        {"a GIF", gif, false},
        {"9,000 wide", png_header(9000, 10), false},
        {"a cut-short PNG", png_header(10, 10), false},
        {"15,998,976 pixels", png(8192, 1953), true},
    };
    for (const Case& c : cases) {
        Frames f;
        const Picture p = picture(c.data);
        f.paint(p);
        EXPECT_EQ(f.images().size(), c.shown ? 1u : 0u) << c.what;
        EXPECT_EQ(f.placeholder(), !c.shown) << c.what;
        f.next();
        f.paint(p);
        EXPECT_EQ(f.placeholder(), !c.shown) << c.what;
        EXPECT_EQ(f.textures->created, c.shown ? 1 : 0) << c.what;
    }
}

TEST(CellPictures, ADeletedPictureLosesItsTextureOnTheNextFrame) {
    Frames f;
    std::optional<Picture> gone = picture(png(4, 4));
    const Picture kept = picture(png(4, 4));
    f.paint(*gone);
    f.paint(kept);
    ASSERT_EQ(f.textures->live.size(), 2u);
    gone.reset();  // the sheet let go; only the cache holds it
    f.next();
    // Painting another picture in the new frame is enough to clean up: the entry of the deleted
    // one goes although nobody asks for it again.
    f.paint(kept);
    EXPECT_EQ(f.textures->live.size(), 1u);
}

TEST(CellPictures, TheLastPictureGoneLosesItsTextureThoughNothingIsDrawnAfter) {
    Frames f;
    orlith_ui::cell_pictures::forget_gone(f.ctx);  // no cache yet: nothing to do
    std::optional<Picture> only = picture(png(4, 4));
    f.paint(*only);
    only.reset();
    f.next();
    // No paint follows that could clean up on the way, so this call alone has to release the
    // texture.
    orlith_ui::cell_pictures::forget_gone(f.ctx);
    EXPECT_TRUE(f.textures->live.empty());
}

TEST(CellPictures, TheByteTotalNeverGoesBelowZero) {
    Cache cache;
    FakeTextures textures;
    std::optional<Picture> p = picture(png(4, 4));
    ASSERT_TRUE(cache.texture(&textures, *p, 1));
    // 4 × 4 pixels at 4 bytes each are 64 bytes, whatever the size of the PNG file.
    EXPECT_EQ(cache.total, 64u);
    cache.total = 10;  // an estimate counted short
    p.reset();
    // Taking 64 from a total of 10 must stop at 0; a total that wrapped round would look like a
    // full budget.
    cache.evict_gone(&textures);
    EXPECT_EQ(cache.total, 0u);
    EXPECT_TRUE(cache.entries.empty());
}

TEST(CellPictures, FloatingPicturesAreKnownByTheirBuffersAndKeepTheirFailures) {
    Cache cache;
    FakeTextures textures;
    using Bytes = orlith_ui::cell_pictures::FloatingBytes;
    const Bytes one(png(4, 4)), same(png(4, 4)), cut(png_header(10, 10));
    const auto* first = cache.texture(&textures, one, 1);
    const auto* second = cache.texture(&textures, same, 1);
    ASSERT_TRUE(first && second && first->texture && second->texture);
    EXPECT_NE(*first->texture, *second->texture) << "equal bytes in two buffers are two pictures";
    const auto* failed = cache.texture(&textures, cut, 1);
    ASSERT_TRUE(failed);
    // A picture that fails to decode still gets an entry, just one without a texture, while empty
    // bytes below get a null pointer and no entry.
    EXPECT_FALSE(failed->texture);
    EXPECT_EQ(cache.texture(&textures, cut, 2), failed) << "a failure is kept, not decoded again";
    EXPECT_EQ(textures.created, 2);
    EXPECT_EQ(cache.texture(&textures, Bytes{}, 2), nullptr);
}

TEST(CellPictures, AFullBudgetOfPicturesInViewLeavesTheNextAPlaceholder) {
    Frames f;
    const auto data = png(2000, 2000);  // 16,000,000 bytes decoded
    std::vector<Picture> five;
    for (int i = 0; i < 5; ++i) five.push_back(picture(data));
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 5; ++i) {
            f.paint(five[static_cast<std::size_t>(i)], {{0, 300.0f * i}, {300, 300.0f * i + 300}});
            // The painter keeps collecting within a frame, so the count runs 1, 2, 3, 4 and stays
            // at 4 for the fifth picture: four take 64,000,000 bytes, and a fifth would make
            // 80,000,000.
            EXPECT_EQ(f.images().size(), static_cast<std::size_t>(std::min(i + 1, 4))) << frame << ' ' << i;
        }
        f.next();
    }
    EXPECT_EQ(f.textures->created, 4);
    // Once the first leaves the view for two frames, its room goes to the fifth.
    for (int frame = 0; frame < 2; ++frame) {
        // Pictures 1 to 3 stay in view; picture 0 still exists but goes unpainted, so its texture
        // can go for being out of view and not for being deleted.
        for (int i = 1; i < 4; ++i) f.paint(five[static_cast<std::size_t>(i)]);
        f.next();
    }
    f.paint(five[4]);
    EXPECT_EQ(f.images().size(), 1u);
}

}  // namespace
