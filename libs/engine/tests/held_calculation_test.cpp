#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <variant>

#include <nlohmann/json.hpp>

#include "names_fixture.h"

// A calculation the window runs on another thread while it keeps its frame: the
// user's stop, from the window's thread, ends a formula under evaluation and
// changes nothing but the calculation.
namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

// Seconds of work in one formula, which checks for a stop as it goes.
constexpr const char* PRODUCT = "=SUM(MMULT(SEQUENCE(1000,1000),SEQUENCE(1000,1000)))";

// As the window does: the work on a thread of its own. Once the work is well into the
// product, this thread stops it, again and again until it ends, since a stop that
// comes before a run begins is the run's to forget.
void hold_and_stop(const std::function<void()>& work, const std::function<void()>& stop) {
    std::atomic<bool> done{false};
    std::thread worker([&] {
        work();
        done.store(true);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    while (!done.load()) {
        stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    worker.join();
}

std::string notice(const Session& session) {
    for (const auto& request : session.requests)
        if (const auto* shown = std::get_if<orlith_engine::UiRequest::ShowNotice>(&request)) return shown->text;
    return "";
}

// A1 done and the rest left to calculate, the product in A20 last: as after a command in the window.
Session leaving_the_product() {
    Session session = three_sheets();
    session.calc_moment = std::chrono::milliseconds(0);
    outcome(session, "range.fill",
            {{"range", "A1:A20"}, {"input", "=IF(ROW()<20,SUM(SEQUENCE(10000))," + std::string(PRODUCT + 1) + ")"}});
    session.requests.clear();
    session.hold_runner = hold_and_stop;
    return session;
}

TEST(HeldCalculation, AStopFromTheWindowEndsTheFormulaUnderEvaluation) {
    struct Case {
        const char* what;
        std::string (*act)(Session&);
        const char* answer;  // how the command's answer begins
    };
    const Case cases[] = {
        {"a slice of the window's",
         [](Session& s) { return std::string(s.continue_calculation(std::chrono::milliseconds(500)) ? "on" : "off"); },
         "off"},
        {"Calculate Now", [](Session& s) { return outcome(s, "formulas.calculateNow"); }, "{"},
        {"an edit's own recalculation",
         [](Session& s) {
             s.calc_moment.reset();
             return outcome(s, "cell.set", {{"cell", "B1"}, {"input", "=A20+1"}});
         },
         "{"},
        {"a copy waiting for the values", [](Session& s) { return outcome(s, "edit.copy", {{"range", "A1:A20"}}); },
         "error: Copy was cancelled and changed nothing: the calculation was stopped before the values were current."},
    };
    for (const Case& c : cases) {
        Session session = leaving_the_product();
        ASSERT_NE(session.calculating(), nullptr);
        const auto start = std::chrono::steady_clock::now();
        const std::string answer = c.act(session);
        // The product alone runs for seconds.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what;
        EXPECT_EQ(answer.rfind(c.answer, 0), 0u) << c.what << ": " << answer;
        const auto& doc = session.docs[0];
        EXPECT_FALSE(doc.calc.unfinished.empty()) << c.what;
        EXPECT_FALSE(doc.calculating()) << c.what;
        EXPECT_EQ(doc.wb->calc.mode, orlith_model::workbook::CalcMode::Automatic) << c.what;
        EXPECT_EQ(notice(session).rfind("Calculation stopped with ", 0), 0u) << c.what << ": " << notice(session);
    }
}

}  // namespace
