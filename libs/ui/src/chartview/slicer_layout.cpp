/*
 * Lays out a slicer, lists its items and paints it. slicer_layout is pure geometry, while
 * slicer_items reads the column's values and marks which are on; paint_slicer joins the two by
 * index, so buttons[i] belongs to items[i]. slicer_click uses the same layout, item order and
 * button_shown test, which keeps clicks in step with what is drawn. The values sit in a static
 * cache without a lock, so calls must not run at the same time.
 */
#include "orlith_ui/chartview/slicer_layout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/slicer.h"
#include "orlith_ui/chartview/paint_objects.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui::chartview {

namespace {

// Sizes at scale 1; slicer_layout multiplies each by the scale.
constexpr float HEADER = 26, PAD = 6, BUTTON_GAP = 3, BUTTON = 22, CLEAR = 16;
constexpr std::size_t CACHE_LIMIT = 64;

// A column's distinct items, kept while the sheet version they were read from lives on: a
// large table is read once, not at every frame. The handle held keeps the version's identity.
struct Items {
    orlith_model::workbook::SheetHandle sheet;
    std::vector<std::string> values;
};

// The reference points into the cache and may dangle after the next call, which can clear the map
// or replace the entry. slicer_items copies the values at once.
const std::vector<std::string>& column_items(const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                                             const orlith_model::features::Slicer& slicer) {
    static std::map<std::tuple<std::uint32_t, std::string, std::string>, Items> cache;
    static const std::vector<std::string> none;
    const auto* handle = book.sheet_handle(sheet_index);
    if (handle == nullptr) return none;
    auto key = std::tuple{sheet_index, slicer.table, slicer.column};
    // The key alone is not enough: a changed sheet has another handle, so its entry fails ptr_eq
    // and is read again.
    if (auto found = cache.find(key); found != cache.end() && found->second.sheet.ptr_eq(*handle))
        return found->second.values;
    // Emptying the map also lets go of the sheet versions its entries hold. It must happen before
    // the insertion, or the returned reference would die with it.
    if (cache.size() >= CACHE_LIMIT) cache.clear();
    auto values = orlith_engine::cmd::slicer::column_values(book, sheet_index, slicer.table, slicer.column);
    // Assigns over a stale entry with the same key, which a plain insert would leave in place.
    return cache.insert_or_assign(std::move(key), Items{*handle, std::move(values)}).first->second.values;
}

float corner(float s, float r) noexcept {
    const double v = std::round(static_cast<double>(r) * s);
    return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 255.0)) : 0.0f;
}

gui::Corners all(float r) noexcept { return {r, r, r, r}; }

}  // namespace

SlicerLayout slicer_layout(gui::Rect rect, std::size_t items, std::uint32_t columns, float s) {
    SlicerLayout out;
    const float header = HEADER * s, g = PAD * s, f = BUTTON_GAP * s, bh = BUTTON * s, box = CLEAR * s;
    out.header = {rect.min, {rect.max.x, rect.min.y + header}};
    // Flush with the right padding and centred in the header: at scale 1 it starts (26 - 16) / 2 =
    // 5 below the top.
    out.clear = {{rect.max.x - g - box, rect.min.y + (header - box) / 2}, {}};
    out.clear.max = {out.clear.min.x + box, out.clear.min.y + box};
    // Zero columns count as one, which keeps the modulo and divisions below defined.
    const std::uint32_t c = std::max<std::uint32_t>(columns, 1);
    // A slicer 200 wide with 2 columns at scale 1 gives (188 - 3) / 2 = 92.5. Both floors of 1
    // keep the width positive in a very narrow slicer.
    const float bw = std::max((std::max(rect.width() - 2 * g, 1.0f) - static_cast<float>(c - 1) * f) / static_cast<float>(c), 1.0f);
    out.buttons.reserve(items);
    for (std::size_t i = 0; i < items; ++i) {
        // Items fill row by row: with 2 columns, item 5 is in column 1 of row 2, at 26 + 6 + 2 *
        // 25 = 82 below the top.
        const auto col = static_cast<float>(i % c), row = static_cast<float>(i / c);
        const gui::Vec2 min{rect.min.x + g + col * (bw + f), rect.min.y + header + g + row * (bh + f)};
        out.buttons.push_back({min, {min.x + bw, min.y + bh}});
    }
    return out;
}

// Only the button's top left corner is tested, so one that starts inside and runs past the edge
// still counts as shown.
bool button_shown(gui::Rect slicer, gui::Rect button) noexcept {
    return button.min.x >= slicer.min.x && button.min.x <= slicer.max.x && button.min.y >= slicer.min.y &&
           button.min.y <= slicer.max.y;
}

std::vector<std::pair<std::string, bool>> slicer_items(const orlith_model::workbook::Workbook& book,
                                                       std::uint32_t sheet_index,
                                                       const orlith_model::features::Slicer& slicer) {
    const auto& values = column_items(book, sheet_index, slicer);
    std::vector<std::pair<std::string, bool>> out;
    out.reserve(values.size());
    for (const auto& value : values) {
        // No selection at all turns every item on, whereas a selection that is present but empty
        // turns them all off.
        bool on = !slicer.selected;
        if (slicer.selected)
            on = std::any_of(slicer.selected->begin(), slicer.selected->end(),
                             [&](const std::string& picked) { return orlith_core::utf8::eq_ignore_ascii_case(picked, value); });
        out.emplace_back(value, on);
    }
    return out;
}

void paint_slicer(gui::Painter& painter, const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                  const orlith_model::features::Slicer& slicer, gui::Rect r, float s, bool selected,
                  const theme::Tokens& tokens) {
    const float r4 = corner(s, 4), r3 = corner(s, 3);
    // The shadow goes first, 1.5 lower, so the surface painted next leaves just its lower rim
    // visible.
    painter.rect({{r.min.x, r.min.y + 1.5f}, {r.max.x, r.max.y + 1.5f}}, OBJECT_SHADOW, std::nullopt, 1, all(r4));
    painter.rect(r, tokens.surface, std::nullopt, 1, all(r4));
    painter.rect({{r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f}}, std::nullopt, tokens.separator,
                 1, all(r4));
    const auto items = slicer_items(book, sheet_index, slicer);
    const SlicerLayout layout = slicer_layout(r, items.size(), slicer.columns, s);
    painter.rect(layout.header, tokens.accent_soft, std::nullopt, 1, all(r4));
    // Covers the header's rounded lower corners so that it meets the body with a straight edge.
    painter.rect({{layout.header.min.x, layout.header.max.y - 4 * s}, layout.header.max}, tokens.accent_soft);
    painter.text({.pos = {r.min.x + 8 * s, (layout.header.min.y + layout.header.max.y) / 2},
                  .text = slicer.caption.empty() ? slicer.column : slicer.caption,
                  .font = {"ui-bold", 12.5f * s},
                  .color = tokens.accent_strong,
                  .anchor = {0, 0.5f}});
    icons::paint(painter, layout.clear, icons::Icon::Filter, slicer.selected ? tokens.accent : tokens.text_muted);
    const gui::Rect clip = painter.clip();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const gui::Rect& b = layout.buttons[i];
        if (!button_shown(r, b)) continue;
        const bool on = items[i].second;
        painter.rect(b, on ? tokens.accent : tokens.hover, std::nullopt, 1, all(r3));
        // Cuts a long label at its own button, within the caller's clip.
        painter.set_clip({{std::max(clip.min.x, b.min.x), std::max(clip.min.y, b.min.y)},
                          {std::min(clip.max.x, b.max.x), std::min(clip.max.y, b.max.y)}});
        painter.text({.pos = {b.min.x + 6 * s, (b.min.y + b.max.y) / 2},
                      .text = items[i].first,
                      .font = {"ui", 12 * s},
                      .color = on ? gui::WHITE : tokens.text_muted,
                      .anchor = {0, 0.5f}});
        // Restored on every pass, or the next button's background would be clipped to this one.
        painter.set_clip(clip);
    }
    if (selected) selection_frame(painter, r);
}

}  // namespace orlith_ui::chartview
