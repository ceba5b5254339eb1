#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "orlith_xlsx/xml/el.h"
#include "orlith_xlsx/xml/parse.h"

using namespace orlith_xlsx::xml;

namespace {

El element(std::string_view doc) {
    auto root = parse(doc);
    EXPECT_TRUE(root) << doc;
    return root ? std::move(*root) : El{};
}

El with_value(std::string_view value) {
    El el;
    el.attrs.push_back({"v", std::string(value)});
    return el;
}

template <typename T>
std::string text(const std::optional<T>& v) {
    if (!v) return "none";
    if constexpr (std::is_same_v<T, bool>) return *v ? "true" : "false";
    else return std::to_string(*v);
}

}  // namespace

TEST(El, TypedAttributes) {
    const struct {
        const char* value;
        const char* as_bool;
        const char* as_u32;
        const char* as_i64;
        const char* as_f64;
    } cases[] = {
        {" on ", "true", "none", "none", "none"},
        {"1", "true", "1", "1", "1.000000"},
        {"t", "true", "none", "none", "none"},
        {"false", "false", "none", "none", "none"},
        {"yes", "none", "none", "none", "none"},
        {"True", "none", "none", "none", "none"},
        {"-0", "none", "none", "0", "-0.000000"},
        {"+7", "none", "7", "7", "7.000000"},
        {"4294967295", "none", "4294967295", "4294967295", "4294967295.000000"},
        {"4294967296", "none", "none", "4294967296", "4294967296.000000"},
        {"-9223372036854775808", "none", "none", "-9223372036854775808", "-9223372036854775808.000000"},
        {"9223372036854775808", "none", "none", "none", "9223372036854775808.000000"},
        {"+-5", "none", "none", "none", "none"},
        {"+", "none", "none", "none", "none"},
        {"", "none", "none", "none", "none"},
        {"\u00a0.5\u2003", "none", "none", "none", "0.500000"},
        {"5.", "none", "none", "none", "5.000000"},
        {"1e400", "none", "none", "none", "none"},
        {"1e-400", "none", "none", "none", "0.000000"},
        {"nan", "none", "none", "none", "none"},
        {"-inf", "none", "none", "none", "none"},
        {"1,5", "none", "none", "none", "none"},
        {"0x10", "none", "none", "none", "none"},
        {"1_000", "none", "none", "none", "none"},
    };
    for (const auto& c : cases) {
        const El el = with_value(c.value);
        EXPECT_EQ(text(el.attr_bool("v")), c.as_bool) << c.value;
        EXPECT_EQ(text(el.attr_u32("v")), c.as_u32) << c.value;
        EXPECT_EQ(text(el.attr_i64("v")), c.as_i64) << c.value;
        EXPECT_EQ(text(el.attr_f64("v")), c.as_f64) << c.value;
    }
    EXPECT_EQ(with_value("4.9e-324").attr_f64("v"), 4.9e-324);  // a subnormal is kept
    EXPECT_FALSE(with_value("1").attr_bool("w"));
}

TEST(El, FirstMatchQueries) {
    const El el = element("<a k=\"1\" k=\"2\"><b><c>deep</c></b><b n=\"2\"/><x/></a>");
    EXPECT_EQ(el.attr("k"), "1");
    EXPECT_EQ(el.child("b"), &el.children[0]);
    EXPECT_EQ(el.child("z"), nullptr);
    EXPECT_EQ(el.path({}), &el);
    EXPECT_EQ(el.path({"b", "c"})->text, "deep");
    EXPECT_EQ(el.path({"x", "c"}), nullptr);
    const auto bs = el.kids("b");
    EXPECT_EQ(std::distance(bs.begin(), bs.end()), 2);
}

// The combinations readers build from kids: values of an attribute with the children
// lacking it skipped, a count under a filter on an attribute.
TEST(El, KidsComposeIntoReadersCollections) {
    const El el = element("<a><v val=\"1\"/><v/><w val=\"9\"/><v val=\"3\" t=\"blank\"/><v val=\"4\" t=\"data\"/></a>");
    std::vector<std::string_view> vals;
    for (const El& v : el.kids("v")) {
        if (const auto val = v.attr("val")) vals.push_back(*val);
    }
    EXPECT_EQ(vals, (std::vector<std::string_view>{"1", "3", "4"}));
    const auto vs = el.kids("v");
    EXPECT_EQ(std::count_if(vs.begin(), vs.end(), [](const El& v) { return v.attr("t").value_or("data") == "data"; }), 3);
}
