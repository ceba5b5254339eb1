#include <gtest/gtest.h>

#include <string_view>

#include "logging/filter.h"

using orlith::logging::Filter;
using orlith::logging::Level;

TEST(Filter, ChoosesTheLongestMatchingRuleElseTheDefault) {
    struct Case {
        std::string_view text;
        std::string_view target;
        Level level;
    };
    const Case cases[] = {
        {"orlith=debug", "orlith::print", Level::Debug},
        {"orlith=debug", "orlith", Level::Debug},
        {"orlith=debug", "orlith_ui", Level::Error},  // a plain name matches whole path segments
        {"orlith=debug", "kestro", Level::Error},
        {"orlith*=info,orlith_engine=trace", "orlith_engine::cmd", Level::Trace},
        {"orlith*=info,orlith_engine=trace", "orlith_ui", Level::Info},
        {"warn,orlith*=info", "orlith::control_server", Level::Info},
        {"warn,orlith*=info", "nlohmann", Level::Warn},
        {"a=b=c", "a", Level::Error},  // ignored: "b=c" is no level
        {"=debug", "", Level::Error},
        {"foo", "foo::bar", Level::Trace},
        {" Off , foo = DEBUG ", "foo", Level::Debug},
        {"off", "foo", Level::Off},
        {"ab=info,ab=debug", "ab", Level::Debug},  // of equal lengths the later wins
        {"ab*=info,abc=warn", "abc", Level::Warn},  // "ab*" and "abc" are equally long
        {"abc=warn,ab*=info", "abc", Level::Info},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Filter::parse(c.text).level_for(c.target), c.level) << c.text << " / " << c.target;
}

TEST(Filter, FallsBackToTheDefaultTextWithoutAUsableVariable) {
    const char* values[] = {nullptr, "", " \t\u3000", "orlith=\xff"};
    for (const char* value : values) {
        const Filter filter = Filter::from_environment(value);
        EXPECT_EQ(filter.level_for("orlith::print"), Level::Info);
        EXPECT_EQ(filter.level_for("other"), Level::Warn);
    }
    EXPECT_EQ(Filter::from_environment("trace").level_for("other"), Level::Trace);
}

TEST(Filter, MaximumLevelIsTheHighestOfDefaultAndRules) {
    EXPECT_EQ(Filter::parse("warn,orlith*=info").max_level(), Level::Info);
    EXPECT_EQ(Filter::parse("trace,a=off").max_level(), Level::Trace);
    EXPECT_EQ(Filter::parse("off").max_level(), Level::Off);
}
