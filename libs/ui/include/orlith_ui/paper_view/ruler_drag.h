#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_core/shared.h"
#include "orlith_pages/page_grid.h"

namespace orlith_ui::paper_view {

// A page margin, in the order of the sheet's six margins.
class Edge {
public:
    enum Value : std::uint8_t { Left, Right, Top, Bottom, Header, Footer };

    constexpr Edge(Value value = Left) noexcept : value_(value) {}
    constexpr operator Value() const noexcept { return value_; }

    // "left", "right", ...: the key among the page setup command's margins.
    std::string_view key() const noexcept;
    // "Left Margin", ...: untranslated.
    std::string_view label() const noexcept;
    Edge opposite() const noexcept;
    // Left and Right lie on the horizontal ruler and are measured across.
    constexpr bool across() const noexcept { return value_ == Left || value_ == Right; }

private:
    Value value_;
};

// Two margins in points closer than this are the same margin.
inline constexpr float SAME_MARGIN = 1.1920929e-07f;

// A margin being dragged on a ruler, with the page layout it previews.
struct RulerDrag {
    struct Preview {
        double value = 0;
        orlith_core::Shared<orlith_pages::PageGrid> grid;
    };

    std::uint32_t sheet = 0;
    std::size_t page = 0;  // the page column for Left and Right, the page row for the others
    Edge edge;
    double start = 0;    // inches
    double current = 0;  // inches
    std::optional<Preview> preview;
};

}  // namespace orlith_ui::paper_view
