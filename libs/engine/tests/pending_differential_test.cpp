#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"

// A differential check of commands run while a recalculation goes on in slices:
// each step runs in a session whose recalculations stop at once and go on in
// slices between steps, as in the window, and in an oracle session where every
// recalculation runs to its end. Whatever a step reads, writes or answers must
// agree, and at the end every formula holds what a full recalculation gives.
// Volatile functions stay out: their values differ from run to run.
//
// ORLITH_PENDING_SEEDS=first:count runs other seeds (tools/pending_check).
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

constexpr int ROWS = 12;
constexpr int STEPS = 40;

struct Run {
    Session session = three_sheets();
    fs::path dir;
    bool sliced = false;
};

class Differential {
public:
    explicit Differential(unsigned seed, const fs::path& dir) : rng_(seed) {
        live_.sliced = true;
        live_.dir = dir / "live";
        oracle_.dir = dir / "oracle";
        fs::create_directories(live_.dir);
        fs::create_directories(oracle_.dir);
    }

    // The first difference, with the steps that led to it; empty when none.
    std::string run() {
        build();
        for (int i = 0; i < STEPS; ++i) {
            slices();
            const std::string step = next_step();
            steps_ += step + "\n";
            if (const std::string diff = apply(step); !diff.empty()) return steps_ + "differs: " + diff;
        }
        return final_check();
    }

private:
    int pick(int below) { return std::uniform_int_distribution<int>(0, below - 1)(rng_); }

    static std::string cell(char col, int row) { return std::string(1, col) + std::to_string(row); }

    // Constants in A, a mix of cheap, slow and spilling formulas in B and C, and a
    // second sheet reading the first.
    void build() {
        const std::vector<std::string> shapes = {
            "=A{r}*2",
            "=SUM($A$1:$A$" + std::to_string(ROWS) + ")+{r}",
            "=$A$1+A{r}+0*SUM(SEQUENCE(20000))",
            "=IF(A{r}>5,B{p},A{r})",
        };
        for (int r = 1; r <= ROWS; ++r) {
            both("cell.set", {{"cell", cell('A', r)}, {"input", std::to_string(pick(10))}});
            std::string formula = shapes[static_cast<std::size_t>(pick(static_cast<int>(shapes.size())))];
            for (std::string::size_type at; (at = formula.find("{r}")) != std::string::npos;)
                formula.replace(at, 3, std::to_string(r));
            for (std::string::size_type at; (at = formula.find("{p}")) != std::string::npos;)
                formula.replace(at, 3, std::to_string(r > 1 ? r - 1 : ROWS));
            both("cell.set", {{"cell", cell('B', r)}, {"input", formula}});
        }
        both("cell.set", {{"cell", "C1"}, {"input", "=SEQUENCE(4)*$A$2+0*SUM(SEQUENCE(20000))"}});
        both("cell.set", {{"cell", "D1"}, {"input", "=SUM(C1#)+B3"}});
        both("cell.set", {{"sheet", "Sheet2"}, {"cell", "A1"}, {"input", "=Sheet1!B1+Sheet1!D1"}});
        both("cell.set", {{"sheet", "Sheet2"}, {"cell", "A2"}, {"input", "=SUM(Sheet1!B1:B" + std::to_string(ROWS) + ")"}});
        live_.session.calc_moment = std::chrono::milliseconds(0);
    }

    void both(const char* id, const json& params) {
        outcome(live_.session, id, params);
        outcome(oracle_.session, id, params);
    }

    // The window's frames: a few short slices of the live run.
    void slices() {
        for (int n = pick(3); n > 0; --n) live_.session.continue_calculation(std::chrono::milliseconds(pick(3)));
    }

    std::string next_step() {
        switch (pick(14)) {
            case 0:
            case 1:
            case 2: return "edit A" + std::to_string(1 + pick(ROWS)) + " " + std::to_string(pick(10));
            case 3:
            case 4: return "undo";
            case 5:
            case 6: return "redo";
            case 7: return "save";
            case 8: return "copy paste";
            case 9: return "sort";
            case 10: return "get " + cell(static_cast<char>('A' + pick(4)), 1 + pick(ROWS));
            case 11: return "read";
            case 12: return "stop";
            default: return "F9";
        }
    }

    // Runs the step in both sessions; what differs between their answers.
    std::string apply(const std::string& step) {
        if (step.starts_with("edit ")) {
            const auto space = step.find(' ', 5);
            both("cell.set", {{"cell", step.substr(5, space - 5)}, {"input", step.substr(space + 1)}});
            return "";
        }
        if (step == "undo" || step == "redo") return same("edit." + step, json::object());
        if (step == "save") return same_saved();
        if (step == "copy paste") {
            if (auto diff = same("edit.copy", {{"range", "B1:D" + std::to_string(ROWS)}}); !diff.empty()) return diff;
            both("selection.set", {{"range", "F1"}});
            if (auto diff = same("edit.pasteSpecial", {{"what", "values"}}); !diff.empty()) return diff;
            return same("sheet.read", {{"range", "F1:H" + std::to_string(ROWS)}});
        }
        if (step == "sort") return same("data.sortAscending", {{"range", "A1:A" + std::to_string(ROWS)}});
        if (step.starts_with("get ")) return same("cell.get", {{"cell", step.substr(4)}});
        if (step == "read") {
            if (auto diff = same("sheet.read", {{"range", "A1:D" + std::to_string(ROWS)}}); !diff.empty()) return diff;
            return same("sheet.read", {{"sheet", "Sheet2"}, {"range", "A1:A2"}});
        }
        if (step == "stop") {
            // A stop leaves its cells to calculate; F9 computes them, whatever
            // mode the stop left, so both runs calculate automatically again.
            outcome(live_.session, "formulas.stopCalculation");
            live_.session.docs[0].wb.make_mut().calc.mode = orlith_model::workbook::CalcMode::Automatic;
            return same("formulas.calculateNow", json::object(), "cells");
        }
        return same("formulas.calculateNow", json::object(), "cells");
    }

    // The two answers, `ignored` left out: the live run counts the cells its own slices computed.
    std::string same(const std::string& id, const json& params, const char* ignored = nullptr) {
        json live = answer(live_.session, id, params);
        json oracle = answer(oracle_.session, id, params);
        if (ignored && live.is_object() && oracle.is_object()) {
            live.erase(ignored);
            oracle.erase(ignored);
        }
        if (live == oracle) return "";
        return id + " answers " + live.dump() + " where the oracle answers " + oracle.dump();
    }

    static json answer(Session& session, const std::string& id, const json& params) {
        auto result = session.execute(id, params);
        return result ? *result : json{{"error", result.error().message()}};
    }

    // What each run's saved file holds, read back.
    std::string same_saved() {
        const json live = saved_values(live_);
        const json oracle = saved_values(oracle_);
        if (live == oracle) return "";
        return "the saved file holds " + live.dump() + " where the oracle's holds " + oracle.dump();
    }

    static json saved_values(Run& run) {
        const fs::path path = run.dir / "saved.xlsx";
        if (auto saved = run.session.execute("file.saveAs", {{"path", path.string()}}); !saved)
            return saved.error().message();
        Session reader;
        outcome(reader, "file.open", {{"path", path.string()}});
        return json{answer(reader, "sheet.read", {{"range", "A1:H" + std::to_string(ROWS)}}),
                    answer(reader, "sheet.read", {{"sheet", "Sheet2"}, {"range", "A1:A2"}})};
    }

    // Every formula of the live run, its calculation finished, holds the oracle's
    // value, and a full recalculation gives it too.
    std::string final_check() {
        while (live_.session.continue_calculation(std::chrono::milliseconds(50))) {
        }
        orlith_model::workbook::Workbook full = *oracle_.session.docs[0].wb;
        orlith_calc::recalc::Calc calc;
        calc.recalc_all(full);
        for (std::size_t s = 0; s < 2; ++s) {
            const auto& live = *live_.session.docs[0].wb->sheet(s);
            const auto& oracle = *oracle_.session.docs[0].wb->sheet(s);
            const auto& fresh = *full.sheet(s);
            for (std::uint32_t row = 0; row < ROWS; ++row)
                for (std::uint32_t col = 0; col < 8; ++col) {
                    const auto v = live.value(row, col);
                    if (v != oracle.value(row, col) || v != fresh.value(row, col))
                        return steps_ + "at the end, sheet " + std::to_string(s + 1) + " row " +
                               std::to_string(row + 1) + " column " + std::to_string(col + 1) +
                               " differs from the oracle or a full recalculation";
                }
        }
        return "";
    }

    std::mt19937 rng_;
    Run live_;
    Run oracle_;
    std::string steps_;
};

// The seeds to run: a few fixed ones, or ORLITH_PENDING_SEEDS=first:count.
std::vector<unsigned> seeds() {
    std::vector<unsigned> list = {1, 2, 3, 4, 5, 6};
    if (const char* text = std::getenv("ORLITH_PENDING_SEEDS")) {
        const std::string spec(text);
        const auto colon = spec.find(':');
        const unsigned first = static_cast<unsigned>(std::stoul(spec.substr(0, colon)));
        const unsigned count = colon == std::string::npos ? 1 : static_cast<unsigned>(std::stoul(spec.substr(colon + 1)));
        list.clear();
        for (unsigned i = 0; i < count; ++i) list.push_back(first + i);
    }
    return list;
}

TEST(PendingDifferential, CommandsDuringSlicesAgreeWithCommandsAfterTheCalculation) {
    std::string pattern = (fs::temp_directory_path() / "orlith_pending_diff_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    for (const unsigned seed : seeds()) {
        const fs::path dir = fs::path(pattern) / std::to_string(seed);
        if (const std::string diff = Differential(seed, dir).run(); !diff.empty())
            ADD_FAILURE() << "seed " << seed << ", steps:\n" << diff;
    }
    fs::remove_all(pattern);
}

}  // namespace
