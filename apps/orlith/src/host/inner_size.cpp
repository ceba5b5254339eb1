#include "host/inner_size.h"

#include <algorithm>
#include <cmath>

namespace orlith::host {

Size clamp_inner_size(Size asked) {
    const auto clamp = [](float value, float low) { return std::isnan(value) ? low : std::clamp(value, low, MAX_INNER_SIDE); };
    return {clamp(asked.width, MIN_INNER_SIZE.width), clamp(asked.height, MIN_INNER_SIZE.height)};
}

}  // namespace orlith::host
