#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/chart.h"
#include "orlith_numfmt/number_format.h"

namespace orlith_chart::axis {

// A value-axis scale: min < max and step > 0, all finite, when made by nice_scale. A
// logarithmic one (log_base above 1) has min > 0 and steps by multiplying by its base.
struct Scale {
    double min = 0;
    double max = 1;
    double step = 0.2;
    double log_base = 0;
    bool reversed = false;  // max at the start of the axis

    // Tick values from min upwards: at most 51, or just min for a degenerate scale.
    std::vector<double> ticks() const;

    bool operator==(const Scale&) const = default;
};

// A round scale over a and b (either order, possibly not finite); `zero` forces 0 in.
Scale nice_scale(double a, double b, bool zero);

// The scale an axis's own settings make of the automatic one over data from lo to hi:
// its limits and unit where they make a scale, a logarithmic base, the direction.
Scale own_scale(const Scale& automatic, const orlith_model::features::AxisScale& own, double lo, double hi);

// The number format of axis or data labels.
struct Fmt {
    orlith_numfmt::NumberFormat parsed;
    bool general = true;

    static Fmt make(std::string_view code);
    // The label of v; `step` is the axis step for tick labels, absent for data labels.
    std::string format(double v, std::optional<double> step) const;
};

}  // namespace orlith_chart::axis
