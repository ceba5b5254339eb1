#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orlith_ui::ribbon {

// The forms of a ribbon group, widest first: as designed, big buttons as small
// captioned ones, every button as its icon, and one button that opens the group.
enum class Fit { Full, Caption, Icon, Collapsed };
inline constexpr std::size_t FIT_COUNT = 4;

// A group's width in each form, where it has been measured.
using FitWidths = std::array<std::optional<float>, FIT_COUNT>;

struct FitChoice {
    std::vector<Fit> fits;
    // False when the choice needed a width not yet measured: `fits` then draws
    // every group in the form to measure, and the frame is only for measuring.
    bool settled = true;
};

// The forms that fit the groups into `room`, `gap` apart. Nothing narrows while
// everything fits; otherwise groups narrow one form at a time, the rightmost
// first, each round to the next form, skipping a form no narrower than the one
// before. When even the narrowest forms do not fit, those are the choice.
FitChoice choose_fits(std::span<const FitWidths> widths, float gap, float room);

}  // namespace orlith_ui::ribbon
