#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"

namespace {

using nlohmann::json;

TEST(JsonText, WritesOneLineWithSortedKeysAndTheDocumentsFloats) {
    const struct {
        json value;
        const char* text;
    } cases[] = {
        {5.0, "5.0"},
        {1e-5, "0.00001"},
        {1e16, "1e+16"},
        {std::numeric_limits<double>::quiet_NaN(), "null"},
        {-3, "-3"},
        {std::numeric_limits<std::uint64_t>::max(), "18446744073709551615"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372036854775808"},
        {json::parse(R"({"ok":true,"id":7,"result":{"b":[1,2.5,null],"a":"x"}})"),
         R"({"id":7,"ok":true,"result":{"a":"x","b":[1,2.5,null]}})"},
        {"tab\there \"q\"", R"("tab\there \"q\"")"},
        {"bad \xff byte", "\"bad \xEF\xBF\xBD byte\""},
        {json::object(), "{}"},
        {json::array(), "[]"},
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_engine::json_text(c.value), c.text);
}

}  // namespace
