/*
 * Checks the settings call that both changes and reports the print state. It takes the state, a
 * JSON object of changes and a service that starts printer discovery, and answers with the full
 * state or an error. Changes are written all together or not at all, and are refused while a
 * submission or discovery is pending.
 */
#include <gtest/gtest.h>

#include "orlith_ui/printing/settings.h"

namespace {

using namespace orlith_ui::printing;
using json = nlohmann::json;

// Two printers already discovered and one chosen, so printer names can be checked without running
// discovery.
State discovered_state() {
    State state;
    state.printers = {{"Office", true}, {"Lab", false}};
    state.printer = "Office";
    return state;
}

// A count must be a JSON integer, so 2.0 is refused like 2.5. "Lab" beside a bad count is valid by
// itself, yet the printer has to stay "Office". The empty service makes a refresh of true fail,
// while false asks for nothing and passes.
TEST(PrintSettings, ChecksEveryKeyAndWritesAllOrNone) {
    struct Case {
        json params;
        std::string error;  // empty: passes
    };
    const Case cases[] = {
        {json::array(), "print settings must be an object"},
        {{{"copies", 0}}, "copies must be an integer from 1 to 999"},
        {{{"copies", 1000}}, "copies must be an integer from 1 to 999"},
        {{{"copies", 2.5}}, "copies must be an integer from 1 to 999"},
        {json::parse(R"({"copies": 2.0})"), "copies must be an integer from 1 to 999"},
        {{{"copies", -1}}, "copies must be an integer from 1 to 999"},
        {{{"copies", 999}}, ""},
        {{{"copies", 3}, {"colour", true}}, "unknown print setting; use printer, copies, duplex, grayscale or refresh"},
        {{{"printer", "Nowhere"}}, "printer must be a name from the discovered list"},
        {{{"printer", "Lab"}, {"copies", "2"}}, "copies must be an integer from 1 to 999"},
        {{{"duplex", "both"}}, "duplex must be printerDefault, off, longEdge or shortEdge"},
        {{{"grayscale", 1}}, "grayscale must be a boolean"},
        {{{"refresh", "yes"}}, "refresh must be a boolean"},
        {{{"refresh", true}}, "native printer discovery is unavailable here"},
        {{{"refresh", false}, {"grayscale", true}}, ""},
    };
    for (const auto& c : cases) {
        State state = discovered_state();
        const auto answer = settings(state, c.params, {});
        if (c.error.empty()) {
            EXPECT_TRUE(answer) << c.params.dump();
            continue;
        }
        ASSERT_FALSE(answer) << c.params.dump();
        EXPECT_EQ(answer.error(), c.error) << c.params.dump();
        EXPECT_EQ(state.copies, 1u) << c.params.dump();
        EXPECT_EQ(state.printer, "Office") << c.params.dump();
    }
}

// A null duplex goes back to the printer's default, which is why the state starts with LongEdge.
// An empty object changes nothing and just reports.
TEST(PrintSettings, AnswersWithTheWholeState) {
    State state = discovered_state();
    state.duplex = Duplex::LongEdge;
    const auto answer = settings(state, {{"printer", "Lab"}, {"copies", 4}, {"duplex", nullptr}, {"grayscale", true}}, {});
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, json::parse(R"({"busy": false, "copies": 4, "detail": "", "discovering": false,
        "duplex": "printerDefault", "grayscale": true, "printer": "Lab",
        "printers": [{"default": true, "name": "Office"}, {"default": false, "name": "Lab"}],
        "ready": true, "status": "idle"})"));

    const auto dumped = settings(state, json::object(), {})->dump();
    EXPECT_LT(dumped.find("\"busy\""), dumped.find("\"status\""));
}

TEST(PrintSettings, PendingWorkRefusesChangesButReports) {
    State state = discovered_state();
    // Holds on to the sending end as `job` while the state keeps the receiving one, so the
    // submission stays unfinished.
    auto [job, pending] = orlith_core::channel<JobResult>();
    state.job = std::move(pending);
    state.status = status::Submitting{};
    auto refused = settings(state, {{"copies", 2}}, {});
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "wait for the active print submission before changing settings");
    const auto report = settings(state, json::object(), {});
    ASSERT_TRUE(report);
    EXPECT_EQ((*report)["busy"], true);
    EXPECT_EQ((*report)["status"], "submitting");
    // The status still says Submitting from here on, yet the refresh below is accepted: the
    // pending job is what blocks it.
    state.job.reset();

    int started = 0;
    const DiscoveryService discover = [&] {
        ++started;
        return orlith_core::channel<std::vector<Printer>>().second;
    };
    ASSERT_TRUE(settings(state, {{"refresh", true}}, discover));
    // The first discovery's result has not been collected, so a second is refused before the
    // service is called again, and the copies sent along are not written either.
    auto again = settings(state, {{"refresh", true}, {"copies", 7}}, discover);
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error(), "printer discovery or submission is already active");
    EXPECT_EQ(state.copies, 1u);
    EXPECT_EQ(started, 1);
}

}  // namespace
