#include "orlith_ui/tabs/tab_logic.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace orlith_ui::tabs {

namespace sheet = orlith_model::sheet;
namespace style = orlith_model::style;

std::vector<TabEntry> tab_entries(const orlith_model::workbook::Workbook& workbook) {
    std::vector<TabEntry> entries;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const sheet::Sheet* s = workbook.sheet(i);
        if (s == nullptr || s->visibility != sheet::Visibility::Visible) continue;
        entries.push_back(TabEntry{.index = i,
                                   .name = s->name,
                                   .color = tab_rgb(s->tab_color, workbook.theme),
                                   .active = i == workbook.active_sheet});
    }
    return entries;
}

std::vector<std::pair<std::string, std::string>> navigator_items(const orlith_model::workbook::Workbook& workbook) {
    std::vector<std::pair<std::string, std::string>> items;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const sheet::Sheet* s = workbook.sheet(i);
        if (s == nullptr || s->visibility != sheet::Visibility::Visible) continue;
        items.emplace_back(std::to_string(i), s->name);
    }
    return items;
}

std::optional<style::RgbTriple> tab_rgb(const std::optional<style::Color>& color, const style::Theme& theme) {
    if (!color) return std::nullopt;
    return color->resolve(theme);
}

namespace {

// FNV-1a over the bytes of each value.
struct Hash {
    std::uint64_t h = 1469598103934665603ULL;
    void bytes(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 1099511628211ULL;
    }
    void number(std::uint64_t v) { bytes(&v, sizeof v); }
};

}  // namespace

std::uint64_t reveal_key(std::uint64_t active_sheet, std::uint64_t doc_uid, std::span<const TabEntry> entries,
                         float area_width) {
    Hash hash;
    hash.number(active_sheet);
    hash.number(doc_uid);
    hash.number(entries.size());
    for (const TabEntry& e : entries) {
        hash.number(e.index);
        hash.number(e.name.size());  // keeps ("ab", "c") apart from ("a", "bc")
        hash.bytes(e.name.data(), e.name.size());
        hash.number(e.color ? 0x1000000ULL | (std::uint64_t{e.color->r} << 16) | (std::uint64_t{e.color->g} << 8) |
                                  e.color->b
                            : 0);
        hash.number(e.active ? 1 : 0);
    }
    hash.number(std::bit_cast<std::uint32_t>(area_width));
    return hash.h;
}

std::optional<std::uint64_t> drag_target(std::uint64_t index, float pointer_x, float centre, float width) {
    if (!(width > 0) || !std::isfinite(pointer_x)) return std::nullopt;
    const double steps = std::round(static_cast<double>(pointer_x - centre) / width);  // halves away from zero
    if (steps == 0 || !std::isfinite(steps)) return std::nullopt;
    // Past the last position means the last, so a huge step needs no exact value.
    const double to = std::min(static_cast<double>(index) + steps, 0x1p53);
    return to <= 0 ? 0 : static_cast<std::uint64_t>(to);
}

float wheel_motion(float x, float y) { return std::fabs(x) > std::fabs(y) ? x : y; }

}  // namespace orlith_ui::tabs
