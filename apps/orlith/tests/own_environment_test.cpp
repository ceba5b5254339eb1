#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "services/spawn.h"
#include "startup/own_environment.h"

namespace {

// Start-up keeps the token to itself and still reads it; a started program never sees it.
TEST(OwnEnvironment, TakesTheControlTokenFromWhatStartedProgramsInherit) {
    ASSERT_EQ(::setenv("ORLITH_CONTROL_TOKEN", "Own-Env-Token-k29x", 1), 0);
    const auto environment = orlith::OwnEnvironment::take();

    EXPECT_EQ(std::getenv("ORLITH_CONTROL_TOKEN"), nullptr);
    EXPECT_STREQ(environment.get("ORLITH_CONTROL_TOKEN"), "Own-Env-Token-k29x");
    EXPECT_EQ(environment.get("PATH"), std::getenv("PATH"));
    const std::optional<std::string> seen = orlith::services::output_of("env", {});
    ASSERT_TRUE(seen);
    EXPECT_NE(seen->find("PATH="), std::string::npos);
    EXPECT_EQ(seen->find("ORLITH_CONTROL_TOKEN"), std::string::npos);

    EXPECT_EQ(orlith::OwnEnvironment::take().get("ORLITH_CONTROL_TOKEN"), nullptr) << "none set, none answered";
}

}  // namespace
