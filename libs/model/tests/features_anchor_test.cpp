#include <gtest/gtest.h>

#include <limits>

#include "orlith_model/features/anchor.h"

namespace orlith_model::features {
namespace {

TEST(AnchorSetters, KeepNonFiniteLengthsOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Anchor anchor;
    anchor.set_dx(nan);
    anchor.set_dy(-inf);
    anchor.set_width(inf);
    anchor.set_height(nan);
    EXPECT_EQ(anchor, Anchor{});

    anchor.set_dx(-3.5f);  // offsets may be negative
    anchor.set_width(144.0f);
    EXPECT_EQ(anchor.dx, -3.5f);
    EXPECT_EQ(anchor.width, 144.0f);
}

}  // namespace
}  // namespace orlith_model::features
