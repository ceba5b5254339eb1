// Random real X input over the grades sample, from fixed seeds: after every event
// a typed character is where the user aimed it, no cell changes without an undo
// entry, the workbook is marked changed only with one, the log holds no error and
// the window answers within a second. ORLITH_RANDOM_SEEDS ("first-last") and
// ORLITH_RANDOM_EVENTS set a longer run (tools/random_input.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "controlled.h"
#include "display.h"
#include "orlith_test.h"
#include "random_input.h"

using nlohmann::json;
using namespace std::chrono_literals;

namespace {

std::uint64_t number_from_env(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// The seeds to run: "first-last" from the environment, else three.
std::pair<std::uint64_t, std::uint64_t> seeds() {
    const char* text = std::getenv("ORLITH_RANDOM_SEEDS");
    if (text == nullptr || *text == '\0') return {1, 3};
    char* end = nullptr;
    const std::uint64_t first = std::strtoull(text, &end, 10);
    return {first, *end == '-' ? std::strtoull(end + 1, nullptr, 10) : first};
}

// One seed's run; the reason and the events given so far when an invariant broke.
std::optional<std::string> run_seed(std::uint64_t seed, std::uint64_t events) {
    orlith_e2e::Controlled orlith({"--sample", "grades"});
    if (!orlith.listening()) return "no control channel: " + orlith.process().stderr_text();
    auto client = orlith.client();
    if (!client) return "no connection";
    orlith_e2e::Agent agent(std::move(*client));
    const json seen = orlith_e2e::focus_grid(agent);
    orlith_e2e::XSession x;
    const auto window = x.wait_window(orlith.process().pid(), 10s);
    if (!window) return "no window";

    orlith_e2e::Draw draw(seed);
    orlith_e2e::Observed before = orlith_e2e::observe_at_rest(agent);
    std::size_t log_seen = orlith.process().stderr_text().size();
    std::vector<std::string> given;
    for (std::uint64_t i = 0; i < events; ++i) {
        const orlith_e2e::RandomEvent e = orlith_e2e::random_event(draw, window->id, seen);
        given.push_back(e.xdotool);
        if (!orlith_e2e::xdotool(e.xdotool)) return "xdotool failed";
        orlith_e2e::Observed after = orlith_e2e::observe_at_rest(agent);
        const std::string log = orlith.process().stderr_text();
        auto broken = orlith_e2e::broken_invariant(before, after, e, orlith_e2e::log_errors(log, log_seen));
        if (broken) {
            // Characters may still be on their way: a second look after the window caught up.
            std::this_thread::sleep_for(300ms);
            after = orlith_e2e::observe_at_rest(agent);
            broken = orlith_e2e::broken_invariant(before, after, e, orlith_e2e::log_errors(log, log_seen));
        }
        if (broken) {
            std::ostringstream out;
            const auto state = [](const orlith_e2e::Observed& o) {
                json menus = json::array();
                for (const json& menu : o.ui["views"].value("menus", json::array())) menus.push_back(menu["name"]);
                return json{{"active", o.doc["activeCell"]}, {"editor", o.ui["editor"]}, {"menus", menus}, {"focus", o.ui["focus"]},
                            {"dialog", o.ui["dialog"].is_null() ? json() : o.ui["dialog"]["name"]},
                            {"message", o.ui["message"]}, {"undo", o.history["undo"].size()}}
                    .dump();
            };
            out << "seed " << seed << ", event " << i + 1 << ": " << *broken << "\nbefore: " << state(before)
                << "\nafter: " << state(after) << "\nevents (xdotool):\n";
            for (const std::string& g : given) out << "  " << g << "\n";
            return out.str();
        }
        log_seen = log.size();
        before = std::move(after);
    }
    agent.ask("app.quit");
    return std::nullopt;
}

TEST(OrlithRandomInput, InvariantsHoldAfterEveryEvent) {
    ORLITH_E2E_NEEDS_DISPLAY();
    ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
    const auto [first, last] = seeds();
    const std::uint64_t events = number_from_env("ORLITH_RANDOM_EVENTS", 100);
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        const auto broken = run_seed(seed, events);
        EXPECT_FALSE(broken) << *broken;
        std::cout << "seed " << seed << ": " << (broken ? "broken" : "held") << std::endl;
    }
}

}  // namespace
