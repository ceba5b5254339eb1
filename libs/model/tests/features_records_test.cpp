#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "orlith_model/features/anchor.h"
#include "orlith_model/features/autofilter.h"
#include "orlith_model/features/cf_operator.h"
#include "orlith_model/features/cf_rule.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/features/chart_kind.h"
#include "orlith_model/features/comment.h"
#include "orlith_model/features/cond_format.h"
#include "orlith_model/features/drawing.h"
#include "orlith_model/features/lines.h"
#include "orlith_model/features/pivot.h"
#include "orlith_model/features/print_settings.h"
#include "orlith_model/features/protection.h"
#include "orlith_model/features/series.h"
#include "orlith_model/features/shared_bytes.h"
#include "orlith_model/features/slicer.h"
#include "orlith_model/features/sparkline.h"
#include "orlith_model/features/table.h"
#include "orlith_model/features/validation.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

TEST(LineInfoEquality, ComparesSizesAsFloats) {
    auto sized = [](float size) {
        LineInfo line;
        line.size = size;
        return line;
    };
    EXPECT_EQ(sized(0.0f), sized(-0.0f));
    const LineInfo not_a_number = sized(std::numeric_limits<float>::quiet_NaN());
    EXPECT_NE(not_a_number, not_a_number);
    EXPECT_NE(LineInfo{}, sized(0.0f));  // absent differs from present 0

    LineInfo styled;
    styled.style = 0;
    EXPECT_NE(LineInfo{}, styled);
}

TEST(ImageBytes, CopiesShareTheBytesAndCompareByContent) {
    Image image;
    image.data = SharedBytes(std::vector<std::uint8_t>(1 << 20, 7));
    const Image copy = image;
    EXPECT_EQ(copy.data.view().data(), image.data.view().data());

    Image same_bytes;
    same_bytes.data = SharedBytes(std::vector<std::uint8_t>(1 << 20, 7));
    EXPECT_EQ(same_bytes, image);
    EXPECT_NE(Image{}, image);
    EXPECT_TRUE(SharedBytes(std::vector<std::uint8_t>{}).empty());
}

}  // namespace
