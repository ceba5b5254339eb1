#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "launcher.h"
#include "x_input.h"

namespace orlith_e2e {

// A seeded stream of numbers, the same on every machine (the standard
// distributions are not), for random input that a seed replays.
class Draw {
public:
    explicit Draw(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A number in [0, n).
    std::uint32_t below(std::uint32_t n) {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<std::uint32_t>(state_ % n);
    }

private:
    std::uint64_t state_;
};

// One real X event sequence as xdotool's words, and whether it types characters.
struct RandomEvent {
    std::string xdotool;
    std::string typed;  // the characters it types, if it only types
};

// A user's next move: clicks and double-clicks on cells and headers, a right
// click, the ribbon, typing, Tab, Enter, Escape, arrows, Ctrl shortcuts, the wheel.
inline RandomEvent random_event(Draw& draw, unsigned long window, const nlohmann::json& seen) {
    const auto cell = [&] {
        return std::string(1, char('A' + draw.below(10))) + std::to_string(1 + draw.below(24));
    };
    const auto at = [&](const std::string& a1) { return move_to_cell(window, seen, a1); };
    const auto point = [&](double x, double y) {
        return "mousemove --window " + std::to_string(window) + " " + std::to_string(static_cast<int>(x)) + " " +
               std::to_string(static_cast<int>(y));
    };
    static const char* const KEYS[] = {"Tab", "Return", "Escape", "Up", "Down", "Left", "Right", "shift+Tab", "Delete"};
    static const char* const SHORTCUTS[] = {"ctrl+b", "ctrl+i", "ctrl+z", "ctrl+y", "ctrl+c", "ctrl+v", "ctrl+x"};
    const std::uint32_t roll = draw.below(100);
    if (roll < 28) return {at(cell()) + " click 1", ""};
    if (roll < 33) return {at(cell()) + " click --repeat 2 --delay 60 1", ""};
    if (roll < 35) return {at(cell()) + " click 3", ""};
    if (roll < 39) {
        // A column header, above the cells, or a row header, left of them.
        const auto [x, y] = cell_point(seen, cell());
        const double top = seen["grid"][1], left = seen["grid"][0];
        return {draw.below(2) == 0 ? point(x, top - 8) + " click 1" : point(left - 10, y) + " click 1", ""};
    }
    if (roll < 42) {
        // The ribbon's tabs and buttons, under the title bar and over the formula bar.
        const double width = seen["window"][0];
        return {point(draw.below(static_cast<std::uint32_t>(width * 0.6)) + 10, 40 + draw.below(80)) + " click 1", ""};
    }
    if (roll < 64) {
        std::string typed;
        for (std::uint32_t n = 1 + draw.below(3); n > 0; --n) typed += "abxyz0129"[draw.below(9)];
        return {"key --delay 5 " + xdotool_keys(typed), typed};
    }
    if (roll < 87) return {std::string("key ") + KEYS[draw.below(std::size(KEYS))], ""};
    if (roll < 94) return {std::string("key ") + SHORTCUTS[draw.below(std::size(SHORTCUTS))], ""};
    return {std::string("click ") + (draw.below(2) == 0 ? "4" : "5"), ""};
}

// What the invariants compare from one event to the next.
struct Observed {
    nlohmann::json ui;       // "ui.inspect"
    nlohmann::json doc;      // "document.inspect"
    nlohmann::json history;  // "history.list"
    nlohmann::json cells;    // the values of A1:Z60 of the active sheet
    std::chrono::milliseconds answered{};  // the slowest of these replies
};

inline Observed observe(Agent& agent) {
    Observed seen;
    const auto timed = [&](auto ask) {
        const auto start = std::chrono::steady_clock::now();
        nlohmann::json reply = ask();
        seen.answered = std::max(seen.answered, std::chrono::duration_cast<std::chrono::milliseconds>(
                                                    std::chrono::steady_clock::now() - start));
        return reply;
    };
    const auto history = [&] { return timed([&] { return agent.ask("command", {{"command", "history.list"}})["result"]; }); };
    // Each request is answered by a frame of its own: the cells and the history are
    // taken together only when no change came between them.
    for (int tries = 0; tries < 10; ++tries) {
        seen.ui = timed([&] { return agent.ask("ui.inspect")["result"]; });
        seen.doc = timed([&] { return agent.ask("command", {{"command", "document.inspect"}})["result"]; });
        seen.history = history();
        seen.cells = timed([&] { return agent.ask("sheet.read", {{"range", "A1:Z60"}})["result"]["values"]; });
        if (history() == seen.history) break;
    }
    return seen;
}

// The interface once it stands still: real input reaches the window on its own time,
// so a look may come before the last event was read. Two looks in a row that agree
// (the frame timings aside) are taken as the window at rest.
inline Observed observe_at_rest(Agent& agent) {
    const auto same = [](Observed a, Observed b) {
        a.ui.erase("perf");
        b.ui.erase("perf");
        return a.ui == b.ui && a.doc == b.doc && a.history == b.history && a.cells == b.cells;
    };
    Observed last = observe(agent);
    for (int looks = 0; looks < 8; ++looks) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        Observed now = observe(agent);
        now.answered = std::max(now.answered, last.answered);
        if (same(last, now)) return now;
        last = std::move(now);
    }
    return last;
}

// Something that takes the keys before the cells do.
inline bool keys_held_elsewhere(const nlohmann::json& ui) {
    return !ui["dialog"].is_null() || !ui["message"].is_null() || !ui["backstage"].is_null() ||
           ui["views"].contains("menus");
}

// The first invariant that `after` breaks, given `before` and the event between; none when all hold.
inline std::optional<std::string> broken_invariant(const Observed& before, const Observed& after, const RandomEvent& e,
                                                   const std::string& log_errors) {
    if (!log_errors.empty()) return "an error in the log: " + log_errors;
    if (after.answered > std::chrono::seconds(1))
        return "the window took " + std::to_string(after.answered.count()) + " ms to answer";
    if (after.ui.is_null() || after.doc.is_null()) return "no answer";
    const bool same_document = before.ui["activeDocument"] == after.ui["activeDocument"] &&
                               before.doc["title"] == after.doc["title"] &&
                               before.doc["activeSheet"] == after.doc["activeSheet"];
    if (same_document && before.cells != after.cells && before.history == after.history)
        return "cells changed without an undo entry";
    if (after.doc["dirty"] == true && after.history["undo"].empty()) return "the workbook is changed with no undo entry";
    // A menu that opened as the keys came may have taken them: its field had the keyboard.
    // Typing alone commits nothing and moves no selection: when either happened, an
    // earlier event was read late, and `before` is not what the keys met.
    const bool only_typed = before.history == after.history && before.doc["selection"] == after.doc["selection"];
    if (!e.typed.empty() && same_document && only_typed && !keys_held_elsewhere(before.ui) &&
        !keys_held_elsewhere(after.ui) && after.ui["editor"].is_object()) {
        const nlohmann::json& editor = after.ui["editor"];
        const nlohmann::json& aimed = before.ui["editor"].is_object() ? before.ui["editor"]["cell"] : before.doc["activeCell"];
        const nlohmann::json& focus = after.ui["focus"];
        const bool with_entry = focus == "orlith.cell_editor" || focus == "orlith.formula_bar";
        // Another field that holds the keyboard, a ribbon box say, took them.
        if (!with_entry && focus.is_string() && focus != "grid") return std::nullopt;
        if (!with_entry) return "an entry is open but the keyboard is with " + focus.dump() + ": the keys went nowhere";
        if (editor["cell"] != aimed) return "typed into " + editor["cell"].dump() + ", not " + aimed.dump();
        if (editor["text"].get<std::string>().find(e.typed) == std::string::npos)
            return "the entry holds " + editor["text"].dump() + " without " + e.typed;
    }
    return std::nullopt;
}

// The log's ERROR lines from `from` on.
inline std::string log_errors(const std::string& log, std::size_t from) {
    std::string errors;
    for (std::size_t at = log.find(" ERROR ", from); at != std::string::npos; at = log.find(" ERROR ", at + 1)) {
        const std::size_t start = log.rfind('\n', at) == std::string::npos ? 0 : log.rfind('\n', at) + 1;
        errors += log.substr(start, log.find('\n', at) - start) + "\n";
    }
    return errors;
}

}  // namespace orlith_e2e
