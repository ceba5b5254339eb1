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
        {{"-psn_0_123456", "-", "", "a.xlsx"}, nullptr, {std::nullopt, std::nullopt, {"-", "", "a.xlsx"}}},
        {{"a.xlsx", "--", "-x", "--control", "--"}, nullptr, {std::nullopt, std::nullopt, {"a.xlsx", "-x", "--control", "--"}}},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args) shown += "[" + arg + "]";
        const auto line = orlith::parse_options(c.args, c.env_port);
        EXPECT_EQ(line.options, c.expected) << shown << " with " << (c.env_port ? c.env_port : "no variable");
        EXPECT_FALSE(line.help) << shown;
        EXPECT_EQ(line.unknown_option, "")
            << shown << " with " << (c.env_port ? c.env_port : "no variable");
    }
}

TEST(Options, AskForTheVersionAnywhere) {
    using Args = std::vector<std::string>;
    EXPECT_TRUE(orlith::wants_version(Args{"--sample", "-V"}));
    EXPECT_TRUE(orlith::wants_version(Args{"a.xlsx", "--version", "b"}));
    EXPECT_FALSE(orlith::wants_version(Args{"-v", "--versions", "V"}));
}

// Read in full before anything is handed over: help and unknown options wherever they stand.
TEST(Options, HelpAndUnknownOptionsAreFoundBeforeAnyFile) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        std::string unknown;
    };
    const Case cases[] = {
        {{"a.xlsx", "--help"}, true, ""},
        {{"-h", "b.csv"}, true, ""},
        {{"a.xlsx", "--hepl", "-x", "b.csv"}, false, "--hepl"},
        {{"--help", "-x"}, true, "-x"},
        {{"--sample", "--help"}, false, ""},  // the sample's name
        {{"--", "--help", "-x"}, false, ""},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& arg : c.args) shown += "[" + arg + "]";
        const auto line = orlith::parse_options(c.args, nullptr);
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.unknown_option, c.unknown) << shown;
    }
}

TEST(Options, AgentsAndSamplesAlwaysOpenAWindowOfTheirOwn) {
    using Args = std::vector<std::string>;
    const auto own = [](const Args& args, const char* env_port) {
        return orlith::parse_options(args, env_port).own_window;
    };
    EXPECT_TRUE(own(Args{"--control", "7979", "a.xlsx"}, nullptr));
    EXPECT_TRUE(own(Args{"a.xlsx", "--sample"}, nullptr));
    EXPECT_TRUE(own(Args{"a.xlsx"}, "7979"));
    EXPECT_TRUE(own(Args{"a.xlsx"}, "not a port"));
    EXPECT_FALSE(own(Args{"a.xlsx", "b.csv"}, nullptr));
    EXPECT_FALSE(own(Args{"--", "--control", "7979"}, nullptr));
    EXPECT_FALSE(own(Args{}, nullptr));
}
