#pragma once

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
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
    RandomEvent(std::string x, std::string t = {}, bool moves = false)
        : xdotool(std::move(x)), typed(std::move(t)), moves_rows(moves) {}
    static RandomEvent run(std::string command, nlohmann::json params) {
        RandomEvent e({}, {}, true);
        e.command = std::move(command);
        e.params = std::move(params);
        return e;
    }

    std::string xdotool;
    std::string typed;  // the characters it types, if it only types
    // In place of X input, a filter applied or cleared through the control channel:
    // the command and its parameters.
    std::string command;
    nlohmann::json params;
    // The event may show, hide or move rows (the ribbon, a key tip, undo): the rows a
    // filter hid before it are no longer known.
    bool moves_rows = false;
};

// Where a move aims, drawn from the stream: a cell of A1:J24, the pointer moved to
// a cell or to a point of the window, a few characters to type.
struct Aim {
    Draw& draw;
    unsigned long window;
    const nlohmann::json& seen;

    std::string cell() const { return std::string(1, char('A' + draw.below(10))) + std::to_string(1 + draw.below(24)); }
    std::string at(const std::string& a1) const { return move_to_cell(window, seen, a1); }
    std::string point(double x, double y) const {
        return "mousemove --window " + std::to_string(window) + " " + std::to_string(static_cast<int>(x)) + " " +
               std::to_string(static_cast<int>(y));
    }
    std::string text() const {
        std::string typed;
        for (std::uint32_t n = 1 + draw.below(3); n > 0; --n) typed += "abxyz0129"[draw.below(9)];
        return typed;
    }
};

// A user's next move: clicks and double-clicks on cells and headers, a right
// click, the ribbon, typing, Tab, Enter, Escape, arrows, Ctrl shortcuts, the wheel.
inline RandomEvent random_event(Draw& draw, unsigned long window, const nlohmann::json& seen) {
    const Aim aim{draw, window, seen};
    static const char* const KEYS[] = {"Tab", "Return", "Escape", "Up", "Down", "Left", "Right", "shift+Tab", "Delete"};
    static const char* const SHORTCUTS[] = {"ctrl+b", "ctrl+i", "ctrl+z", "ctrl+y", "ctrl+c", "ctrl+v", "ctrl+x"};
    const std::uint32_t roll = draw.below(100);
    if (roll < 28) return {aim.at(aim.cell()) + " click 1", ""};
    if (roll < 33) return {aim.at(aim.cell()) + " click --repeat 2 --delay 60 1", ""};
    if (roll < 35) return {aim.at(aim.cell()) + " click 3", ""};
    if (roll < 39) {
        // A column header, above the cells, or a row header, left of them.
        const auto [x, y] = cell_point(seen, aim.cell());
        const double top = seen["grid"][1], left = seen["grid"][0];
        return {draw.below(2) == 0 ? aim.point(x, top - 8) + " click 1" : aim.point(left - 10, y) + " click 1", ""};
    }
    if (roll < 42) {
        // The ribbon's tabs and buttons, under the title bar and over the formula bar.
        const double width = seen["window"][0];
        return {aim.point(draw.below(static_cast<std::uint32_t>(width * 0.6)) + 10, 40 + draw.below(80)) + " click 1", "",
                true};
    }
    if (roll < 64) {
        const std::string typed = aim.text();
        return {"key --delay 5 " + xdotool_keys(typed), typed};
    }
    if (roll < 87) return {std::string("key ") + KEYS[draw.below(std::size(KEYS))], ""};
    if (roll < 94) {
        const char* shortcut = SHORTCUTS[draw.below(std::size(SHORTCUTS))];
        const std::string_view key(shortcut);
        return {std::string("key ") + shortcut, "", key == "ctrl+z" || key == "ctrl+y"};
    }
    return {std::string("click ") + (draw.below(2) == 0 ? "4" : "5"), ""};
}

// Home's Font and Font Size boxes in a 1440-wide window at 100 %.
constexpr int FONT_BOX_X = 192, SIZE_BOX_X = 295, BOXES_Y = 77;

// The moves the plain stream lacks, from a stream of their own so that a seed's plain
// moves stay those it always gave: a drag over cells or row headers, a two-letter
// key tip, a ribbon box used while an entry may be open, typing ended by a right-click
// on another cell or by Ctrl+Enter, Ctrl+D and Ctrl+R, and a filter applied or cleared.
inline RandomEvent extra_event(Draw& draw, unsigned long window, const nlohmann::json& seen, bool filtered) {
    const Aim aim{draw, window, seen};
    static const char* const KEY_TIPS[] = {"alt h w w", "alt h a c", "alt h f g", "alt a s s", "alt h m c", "alt h f s"};
    const std::uint32_t roll = draw.below(100);
    if (roll < 25) {
        if (draw.below(4) != 0)
            return {aim.at(aim.cell()) + " mousedown 1 sleep 0.05 " + aim.at(aim.cell()) + " sleep 0.05 mouseup 1", ""};
        const int y0 = cell_point(seen, aim.cell()).second;
        const int y1 = cell_point(seen, aim.cell()).second;
        const double left = seen["grid"][0].get<double>() - 10;
        return {aim.point(left, y0) + " mousedown 1 sleep 0.05 " + aim.point(left, y1) + " sleep 0.05 mouseup 1", ""};
    }
    if (roll < 40) return {"key --delay 60 " + std::string(KEY_TIPS[draw.below(std::size(KEY_TIPS))]), "", true};
    if (roll < 55) {
        const bool font = draw.below(2) == 0;
        const std::string text = font ? std::string(draw.below(2) == 0 ? "shift+a r i a l" : "c o")
                                      : std::string(draw.below(2) == 0 ? "1 4" : "9");
        return {aim.point(font ? FONT_BOX_X : SIZE_BOX_X, BOXES_Y) + " click 1 sleep 0.1 key --delay 20 " + text +
                    (draw.below(3) == 0 ? " Escape" : " Return"),
                ""};
    }
    if (roll < 70) return {"key --delay 5 " + xdotool_keys(aim.text()) + " " + aim.at(aim.cell()) + " click 3", ""};
    if (roll < 85) {
        static const char* const ENDINGS[] = {"ctrl+Return", "ctrl+d", "ctrl+r"};
        const char* ending = ENDINGS[draw.below(std::size(ENDINGS))];
        const bool types = std::string_view(ending) == "ctrl+Return";
        return {"key --delay 5 " + (types ? xdotool_keys(aim.text()) + " " : std::string()) + ending, ""};
    }
    if (filtered) return RandomEvent::run("data.clearFilter", nlohmann::json::object());
    static const char* const GRADES[] = {"A", "B", "C"};
    return RandomEvent::run("data.filterBy", {{"column", "G"}, {"values", {GRADES[draw.below(std::size(GRADES))]}}});
}

// The rows of the grades (1-based) whose Grade is not `grade` in the observed cells.
inline std::set<int> rows_without(const nlohmann::json& cells, const std::string& grade) {
    std::set<int> rows;
    for (int row = 2; row <= 9 && row <= static_cast<int>(cells.size()); ++row) {
        const nlohmann::json& g = cells[row - 1].size() > 6 ? cells[row - 1][6] : nlohmann::json();
        if (g != grade) rows.insert(row);
    }
    return rows;
}

// The processes whose parent is `pid`, and theirs, read from /proc.
inline std::vector<pid_t> descendants(pid_t pid) {
    std::vector<std::pair<pid_t, pid_t>> all;  // (process, parent)
    if (DIR* proc = opendir("/proc")) {
        while (const dirent* entry = readdir(proc)) {
            const pid_t child = static_cast<pid_t>(std::strtol(entry->d_name, nullptr, 10));
            if (child <= 0) continue;
            std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
            std::string text;
            std::getline(stat, text);
            const auto close = text.rfind(')');
            if (close == std::string::npos) continue;
            char state = 0;
            long parent = 0;
            if (std::sscanf(text.c_str() + close + 1, " %c %ld", &state, &parent) == 2 && state != 'Z')
                all.emplace_back(child, static_cast<pid_t>(parent));
        }
        closedir(proc);
    }
    std::vector<pid_t> found{pid};
    for (std::size_t i = 0; i < found.size(); ++i)
        for (const auto& [child, parent] : all)
            if (parent == found[i]) found.push_back(child);
    found.erase(found.begin());
    return found;
}

// Ends what the window started, a system file chooser above all: killed with the
// window, it would stay on the display over the next seed's window.
inline void end_children(pid_t pid, int signal = SIGKILL) {
    for (const pid_t child : descendants(pid)) kill(child, signal);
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

// The cell an entry on `cell` opens on: the first of the merged area holding it.
inline nlohmann::json entry_cell(const nlohmann::json& doc, const nlohmann::json& cell) {
    const auto at = cell.is_string() ? orlith_core::addr::CellRef::parse(cell.get<std::string>()) : std::nullopt;
    if (!doc.is_object()) return cell;
    const nlohmann::json sheets = doc.value("sheets", nlohmann::json());
    const nlohmann::json index = doc.value("activeSheet", nlohmann::json());
    if (!at || !sheets.is_array() || !index.is_number_unsigned() || index.get<std::size_t>() >= sheets.size())
        return cell;
    for (const nlohmann::json& merge : sheets[index.get<std::size_t>()].value("merges", nlohmann::json::array())) {
        const auto area = orlith_core::addr::RangeRef::parse(merge.get<std::string>());
        if (area && area->start.row <= at->row && at->row <= area->end.row && area->start.col <= at->col &&
            at->col <= area->end.col)
            return area->start.a1();
    }
    return cell;
}

// Something that takes the keys before the cells do.
inline bool keys_held_elsewhere(const nlohmann::json& ui) {
    return !ui["dialog"].is_null() || !ui["message"].is_null() || !ui["backstage"].is_null() ||
           ui["views"].contains("menus");
}

// The first invariant that `after` breaks, given `before`, the event between and the
// rows a filter hid before it; none when all hold.
inline std::optional<std::string> broken_invariant(const Observed& before, const Observed& after, const RandomEvent& e,
                                                   const std::string& log_errors, const std::set<int>& hidden = {}) {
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
    // A menu or dialog open before the event may have sorted or hidden rows.
    if (same_document && !e.moves_rows && !keys_held_elsewhere(before.ui))
        for (const int row : hidden)
            if (row <= static_cast<int>(before.cells.size()) && before.cells[row - 1] != after.cells[row - 1])
                return "row " + std::to_string(row) + ", hidden by a filter, changed";
    // An open entry or dialog holds the keyboard, or the next keys go nowhere.
    const bool entry_open = after.ui["editor"].is_object() && !keys_held_elsewhere(after.ui);
    if ((entry_open || after.ui["dialog"].is_object()) && after.ui["focus"].is_null())
        return std::string(entry_open ? "an entry" : "a dialog") + " is open and the keyboard is with nobody";
    // A menu that opened as the keys came may have taken them: its field had the keyboard.
    // Typing alone commits nothing and moves no selection: when either happened, an
    // earlier event was read late, and `before` is not what the keys met.
    const bool only_typed = before.history == after.history && before.doc["selection"] == after.doc["selection"];
    if (!e.typed.empty() && same_document && only_typed && !keys_held_elsewhere(before.ui) &&
        !keys_held_elsewhere(after.ui) && after.ui["editor"].is_object()) {
        const nlohmann::json& editor = after.ui["editor"];
        const nlohmann::json aimed =
            before.ui["editor"].is_object() ? before.ui["editor"]["cell"] : entry_cell(before.doc, before.doc["activeCell"]);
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
