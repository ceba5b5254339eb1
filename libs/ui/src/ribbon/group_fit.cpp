/*
 * Chooses a form for each ribbon group so that the row fits its room. All groups start full, then
 * each narrower form is tried from the last group to the first until the total fits. A width not
 * yet known ends the search early with an unsettled choice that puts every group in the form to be
 * measured.
 */
#include "orlith_ui/ribbon/group_fit.h"

namespace orlith_ui::ribbon {

namespace {

std::size_t index(Fit fit) { return static_cast<std::size_t>(fit); }

float total(std::span<const FitWidths> widths, const std::vector<Fit>& fits, float gap) {
    float sum = gap * static_cast<float>(fits.empty() ? 0 : fits.size() - 1);
    for (std::size_t g = 0; g < fits.size(); ++g) sum += *widths[g][index(fits[g])];
    return sum;
}

FitChoice measure(std::size_t groups, Fit fit) { return {std::vector<Fit>(groups, fit), false}; }

}  // namespace

FitChoice choose_fits(std::span<const FitWidths> widths, float gap, float room) {
    std::vector<Fit> fits(widths.size(), Fit::Full);
    for (const FitWidths& w : widths)
        if (!w[index(Fit::Full)]) return measure(widths.size(), Fit::Full);
    if (total(widths, fits, gap) <= room) return {fits};
    for (const Fit narrower : {Fit::Caption, Fit::Icon, Fit::Collapsed}) {
        for (std::size_t g = widths.size(); g-- > 0;) {
            const std::optional<float> width = widths[g][index(narrower)];
            if (!width) return measure(widths.size(), narrower);
            // A form that would not make the group narrower is passed over, and the group keeps
            // its present one.
            if (*width >= *widths[g][index(fits[g])]) continue;
            fits[g] = narrower;
            if (total(widths, fits, gap) <= room) return {fits};
        }
    }
    return {fits};
}

}  // namespace orlith_ui::ribbon
