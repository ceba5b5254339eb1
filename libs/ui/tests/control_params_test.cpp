#include <gtest/gtest.h>

#include <limits>

#include "orlith_engine/json_text.h"
#include "orlith_ui/control/params.h"

namespace {

using nlohmann::json;
using namespace orlith_ui::control;

TEST(ControlParams, ReadEachKindByItsOwnRule) {
    const json params = json::parse(R"({"s":"text","n":2.5,"i":3,"f":3.0,"neg":-1,"big":1e300,"small":-1e300,
                                        "t":true,"null":null,"sn":"7"})");
    EXPECT_EQ(*text_param(params, "s"), "text");
    EXPECT_EQ(text_param(params, "sn") != nullptr, true);
    EXPECT_EQ(text_param(params, "n"), nullptr);
    EXPECT_EQ(text_param(json::array({"s"}), "s"), nullptr) << "parameters that are not an object";

    EXPECT_EQ(number_param(params, "n"), 2.5f);
    EXPECT_EQ(number_param(params, "i"), 3.0f);
    EXPECT_EQ(number_param(params, "big"), std::numeric_limits<float>::max()) << "saturates, never undefined";
    EXPECT_EQ(number_param(params, "small"), -std::numeric_limits<float>::max());
    EXPECT_EQ(number_param(params, "sn"), 0.0f) << "a text is no number";
    EXPECT_EQ(number_param(params, "missing"), 0.0f);

    EXPECT_EQ(count_param(params, "i"), 3u);
    EXPECT_EQ(count_param(json{{"i", 3}}, "i"), 3u) << "a signed integer built in code";
    EXPECT_EQ(count_param(params, "f"), std::nullopt) << "3.0 is no count";
    EXPECT_EQ(count_param(params, "neg"), std::nullopt);
    EXPECT_EQ(count_param(params, "null"), std::nullopt);

    EXPECT_EQ(flag_param(params, "t"), true);
    EXPECT_EQ(flag_param(params, "i"), std::nullopt);
}

TEST(ControlParams, PositionsGoBackAsTheShortestDecimalOfTheFloat) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{123.4f, "123.4"}, {0.1f, "0.1"}, {120.0f, "120.0"}, {-3.75f, "-3.75"}};
    for (const Case& c : cases) EXPECT_EQ(orlith_engine::json_text(position_json(c.value)), c.text);
}

}  // namespace
