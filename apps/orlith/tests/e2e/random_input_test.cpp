// Random real X input over the grades sample, from fixed seeds: after every event
// a typed character is where the user aimed it, an open entry or dialog holds the
// keyboard, no row a filter hides changes, no cell changes without an undo entry,
// the workbook is marked changed only with one, the log holds no error and the
// window answers within a second. A system chooser the window opens is closed, and
// whatever the window started ends with it. ORLITH_RANDOM_SEEDS ("1-200", "5,9"),
// ORLITH_RANDOM_EVENTS and ORLITH_RANDOM_PLAIN set a longer run (tools/random_input.sh).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <set>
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

// Enough of the plain moves of seeds 115 and 137 to reach the faults they found
// (at their events 150 and 71).
constexpr std::uint64_t FOUND_FAULTS_EVENTS = 160;

std::uint64_t number_from_env(const char* name, std::uint64_t otherwise) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != '\0' ? std::strtoull(text, nullptr, 10) : otherwise;
}

// The seeds of "first-last" or "a,b,c" (or both, "1-3,9"); `otherwise` when unset.
std::vector<std::uint64_t> seeds(const char* name, std::vector<std::uint64_t> otherwise) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return otherwise;
    std::vector<std::uint64_t> list;
    for (const char* at = text; *at != '\0';) {
        char* end = nullptr;
        const std::uint64_t first = std::strtoull(at, &end, 10);
        if (end == at) break;
        const std::uint64_t last = *end == '-' ? std::strtoull(end + 1, &end, 10) : first;
        for (std::uint64_t seed = first; seed <= last; ++seed) list.push_back(seed);
        at = *end == ',' ? end + 1 : end;
    }
    return list;
}

// Kills what the window started when the seed's run ends, however it ends.
struct ChildrenEnded {
    pid_t pid;
    ~ChildrenEnded() { orlith_e2e::end_children(pid); }
};

// A system chooser the window opened is closed, as a user would cancel it.
void close_choosers(pid_t pid) {
    if (orlith_e2e::descendants(pid).empty()) return;
    orlith_e2e::end_children(pid, SIGTERM);
    std::this_thread::sleep_for(200ms);
}

bool same_document(const orlith_e2e::Observed& a, const orlith_e2e::Observed& b) {
    return a.ui["activeDocument"] == b.ui["activeDocument"] && a.doc["title"] == b.doc["title"] &&
           a.doc["activeSheet"] == b.doc["activeSheet"];
}

// One seed's run; the reason and the events given so far when an invariant broke.
// `extended` mixes in the moves of `extra_event`, drawn from a stream of their own,
// so that the plain moves of a seed stay those it always gave.
std::optional<std::string> run_seed(std::uint64_t seed, std::uint64_t events, bool extended) {
    orlith_e2e::Controlled orlith({"--sample", "grades"});
    if (!orlith.listening()) return "no control channel: " + orlith.process().stderr_text();
    const ChildrenEnded children{orlith.process().pid()};
    auto client = orlith.client();
    if (!client) return "no connection";
    orlith_e2e::Agent agent(std::move(*client));
    const json seen = orlith_e2e::focus_grid(agent);
    orlith_e2e::XSession x;
    const auto window = x.wait_window(orlith.process().pid(), 10s);
    if (!window) return "no window";

    orlith_e2e::Draw draw(seed), extra(seed ^ 0x5EEDF00Dull);
    orlith_e2e::Observed before = orlith_e2e::observe_at_rest(agent);
    std::size_t log_seen = orlith.process().stderr_text().size();
    std::vector<std::string> given;
    bool filtered = false;
    std::set<int> hidden;  // the rows (1-based) the applied filter hides, while known
    for (std::uint64_t i = 0; i < events; ++i) {
        const orlith_e2e::RandomEvent e = extended && extra.below(5) == 0
                                              ? orlith_e2e::extra_event(extra, window->id, seen, filtered)
                                              : orlith_e2e::random_event(draw, window->id, seen);
        std::set<int> hidden_after = e.moves_rows ? std::set<int>{} : hidden;
        if (!e.command.empty()) {
            given.push_back("(command) " + e.command + " " + e.params.dump());
            if (e.command == "data.filterBy") {
                // As a click on a filter button would, an open entry is committed first; the
                // header row stays in sight, and so the active cell with it.
                agent.ask("ui.edit.commit");
                agent.ask("command", {{"command", "selection.set"}, {"params", {{"range", "A1"}}}});
                const json cells = agent.ask("sheet.read", {{"range", "A1:Z60"}})["result"]["values"];
                const json applied = agent.ask("command", {{"command", e.command}, {"params", e.params}});
                const std::set<int> rows = orlith_e2e::rows_without(cells, e.params["values"][0]);
                filtered = applied["ok"] == true;
                if (filtered && applied["result"]["hiddenRows"] == rows.size()) hidden_after = rows;
            } else {
                agent.ask("command", {{"command", e.command}, {"params", e.params}});
                filtered = false;
            }
        } else {
            given.push_back(e.xdotool);
            if (!orlith_e2e::xdotool(e.xdotool)) return "xdotool failed";
        }
        close_choosers(orlith.process().pid());
        orlith_e2e::Observed after = orlith_e2e::observe_at_rest(agent);
        const std::string log = orlith.process().stderr_text();
        auto broken = orlith_e2e::broken_invariant(before, after, e, orlith_e2e::log_errors(log, log_seen), hidden);
        if (broken) {
            // Characters may still be on their way: a second look after the window caught up.
            std::this_thread::sleep_for(300ms);
            after = orlith_e2e::observe_at_rest(agent);
            broken = orlith_e2e::broken_invariant(before, after, e, orlith_e2e::log_errors(log, log_seen), hidden);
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
        hidden = same_document(before, after) ? std::move(hidden_after) : std::set<int>{};
        before = std::move(after);
    }
    agent.ask("app.quit");
    return std::nullopt;
}

TEST(OrlithRandomInput, InvariantsHoldAfterEveryEvent) {
    ORLITH_E2E_NEEDS_DISPLAY();
    ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
    const std::uint64_t events = number_from_env("ORLITH_RANDOM_EVENTS", 100);
    // ORLITH_RANDOM_PLAIN=1 replays a seed's plain moves alone, as they ran before the others came.
    const bool extended = number_from_env("ORLITH_RANDOM_PLAIN", 0) == 0;
    for (const std::uint64_t seed : seeds("ORLITH_RANDOM_SEEDS", {1, 2, 3, 4})) {
        const auto broken = run_seed(seed, events, extended);
        EXPECT_FALSE(broken) << *broken;
        std::cout << "seed " << seed << ": " << (broken ? "broken" : "held") << std::endl;
    }
}

// The plain moves of seeds that once found faults: an arrow that moved inside the
// selection being typed into (115) and keys lost after the Font box (137).
TEST(OrlithRandomInput, SeedsThatFoundFaultsHold) {
    ORLITH_E2E_NEEDS_DISPLAY();
    ORLITH_E2E_NEEDS(orlith_e2e::has_xdotool(), "xdotool is not installed (scripts/setup)");
    if (std::getenv("ORLITH_RANDOM_SEEDS") != nullptr) GTEST_SKIP() << "a run of chosen seeds";
    for (const std::uint64_t seed : {115u, 137u}) {
        const auto broken = run_seed(seed, FOUND_FAULTS_EVENTS, false);
        EXPECT_FALSE(broken) << *broken;
        std::cout << "seed " << seed << ": " << (broken ? "broken" : "held") << std::endl;
    }
}

}  // namespace
