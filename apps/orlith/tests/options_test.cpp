#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "startup/options.h"

using orlith::Options;

TEST(Options, ReadTheCommandLineAndThePortVariable) {
    struct Case {
        std::vector<std::string> args;
        const char* env_port;
        Options expected;
    };
    const Case cases[] = {
        {{"--control"}, "7979", {std::nullopt, std::nullopt, {}}},
        {{"--control", "abc"}, "7979", {std::nullopt, std::nullopt, {}}},
        {{"--control", "70000"}, "7979", {std::nullopt, std::nullopt, {}}},
        {{"--control", "+7979"}, nullptr, {7979, std::nullopt, {}}},
        {{}, "+80", {80, std::nullopt, {}}},
        {{}, "-1", {std::nullopt, std::nullopt, {}}},
        {{}, "", {std::nullopt, std::nullopt, {}}},
        {{}, "65536", {std::nullopt, std::nullopt, {}}},
        {{}, "++80", {std::nullopt, std::nullopt, {}}},
        {{"--control", "1", "--control", "2"}, nullptr, {2, std::nullopt, {}}},
        {{"--sample"}, nullptr, {std::nullopt, "sales", {}}},
        {{"--sample", "budget", "--sample", "grades"}, nullptr, {std::nullopt, "grades", {}}},
        {{"--sample", "--control", "7979"}, nullptr, {std::nullopt, "--control", {"7979"}}},
        {{"-psn_0_123456", "-x", "", "a.xlsx"}, nullptr, {std::nullopt, std::nullopt, {"-x", "", "a.xlsx"}}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args) shown += "[" + arg + "]";
        EXPECT_EQ(orlith::parse_options(c.args, c.env_port), c.expected)
            << shown << " with " << (c.env_port ? c.env_port : "no variable");
    }
}

TEST(Options, AskForTheVersionAnywhere) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(orlith::wants_version(Args{"--sample", "-V"}));
    EXPECT_TRUE(orlith::wants_version(Args{"a.xlsx", "--version", "b"}));
    EXPECT_FALSE(orlith::wants_version(Args{"-v", "--versions", "V"}));
}

TEST(Options, AgentsAndSamplesAlwaysOpenAWindowOfTheirOwn) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(orlith::wants_own_window(Args{"--control", "7979", "a.xlsx"}, nullptr));
    EXPECT_TRUE(orlith::wants_own_window(Args{"a.xlsx", "--sample"}, nullptr));
    EXPECT_TRUE(orlith::wants_own_window(Args{"a.xlsx"}, "7979"));
    EXPECT_FALSE(orlith::wants_own_window(Args{"a.xlsx", "b.csv"}, nullptr));
    EXPECT_FALSE(orlith::wants_own_window(Args{}, nullptr));
}
