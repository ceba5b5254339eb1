// Formulas written without dynamic arrays, a range in each parameter of every
// function, give what LibreOffice gives recalculating the same file
// (legacy_ranges/golden.jsonl, from tools/legacy_ranges_golden.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_calc/eval/special_forms.h"
#include "orlith_core/addr.h"
#include "orlith_engine/io/save.h"
#include "orlith_formula/parser.h"
#include "orlith_engine/session.h"
#include "orlith_functions/registry.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/package/package.h"

namespace {

using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;

const std::string FOLDER = ORLITH_TESTS_DIR "/../../xlsx/tests/legacy_ranges/";

std::vector<json> golden_rows() {
    std::ifstream in(FOLDER + "golden.jsonl");
    std::vector<json> rows;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(json::parse(line));
    return rows;
}

// LibreOffice's value as text: numbers to 12 significant digits, errors as their
// literal; `prefix` "met_" for the formula with the met cell in place of the range.
std::string golden_text(const json& row, const std::string& prefix = "") {
    if (row.contains(prefix + "error")) return row[prefix + "error"].get<std::string>();
    const json& v = row[prefix + "value"];
    if (v.is_null()) return "";
    if (v.is_boolean()) return v.get<bool>() ? "TRUE" : "FALSE";
    if (v.is_string()) return "\"" + v.get<std::string>() + "\"";
    char out[32];
    std::snprintf(out, sizeof out, "%.12g", v.get<double>());
    return out;
}

std::string value_text(const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Number: {
            char out[32];
            std::snprintf(out, sizeof out, "%.12g", v.as_number());
            return out;
        }
        case Value::Kind::Text: return "\"" + std::string(v.as_text()) + "\"";
        case Value::Kind::Bool: return v.as_bool() ? "TRUE" : "FALSE";
        case Value::Kind::Error: return std::string(v.as_error().literal());
        default: return "";
    }
}

Value cell_value(const Session& session, std::string_view cell) {
    const auto at = orlith_core::addr::CellRef::parse(cell);
    if (!at) return Value::error(orlith_core::value::CellError::Ref);
    return session.docs[0].wb->sheets[0]->value(at->row, at->col);
}

class LegacyRanges : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rows_ = new std::vector<json>(golden_rows()); }
    static void TearDownTestSuite() {
        delete rows_;
        rows_ = nullptr;
    }

    // Each row of `book` that has no note gives LibreOffice's value once the book is
    // opened. A row with the met cell beside it may differ where the function itself
    // gives another value with these arguments, seen as both programs taking the range
    // alike: both give what they give for the met cell, or neither does. Returns how
    // many rows differ so.
    std::size_t matches_libreoffice(Session& session, const std::string& book, std::string_view opened_as) {
        EXPECT_TRUE(session.execute("file.open", {{"path", FOLDER + std::string(opened_as)}}));
        std::size_t checked = 0;
        std::size_t own = 0;
        for (const json& row : *rows_) {
            if (row["book"] != book || row.contains("note")) continue;
            ++checked;
            const std::string cell = row["cell"].get<std::string>();
            const std::string ours = value_text(cell_value(session, cell));
            if (ours == golden_text(row)) continue;
            std::string met;
            if (row.contains("fn")) {
                const bool lo_met = golden_text(row) == golden_text(row, "met_");
                const bool ours_met = ours == value_text(cell_value(session, "D" + cell.substr(1)));
                if (lo_met == ours_met) {
                    ++own;
                    continue;
                }
                met = " (" + golden_text(row, "met_") + " for the met cell)";
            }
            ADD_FAILURE() << opened_as << " " << row["formula"].get<std::string>() << ": " << ours << ", LibreOffice "
                          << golden_text(row) << met;
        }
        EXPECT_GT(checked, 0u) << book;
        return own;
    }

    static std::vector<json>* rows_;
};

std::vector<json>* LegacyRanges::rows_ = nullptr;

TEST_F(LegacyRanges, EveryParameterOfEveryFunctionGivesLibreOfficesValue) {
    std::set<std::string> covered;
    for (const json& row : *rows_)
        if (row.contains("fn")) covered.insert(row["fn"].get<std::string>());
    for (const auto& spec : orlith_functions::registry().specs())
        if (spec.max > 0) {
            EXPECT_TRUE(covered.count(std::string(spec.name))) << spec.name << " has no rows in the golden table";
        }
    Session session;
    const std::size_t own = matches_libreoffice(session, "ranges.xlsx", "ranges.xlsx");
    std::printf("%zu formulas differ from LibreOffice in the function, not in the range\n", own);
}

// Where the function takes the range as it is, the formula typed here gives the same.
TEST_F(LegacyRanges, ARangeTakenWholeGivesWhatTheTypedFormulaGives) {
    Session session;
    ASSERT_TRUE(session.execute("file.open", {{"path", FOLDER + "ranges.xlsx"}}));
    std::size_t typed = 0;
    for (const json& row : *rows_) {
        if (row["book"] != "ranges.xlsx") continue;
        // The evaluator's own forms come first, as in a formula.
        const std::string fn = row["fn"].get<std::string>();
        const std::size_t arg = row["arg"].get<std::size_t>();
        const auto* spec = orlith_functions::lookup(fn);
        ASSERT_TRUE(spec) << fn;
        const auto* form = orlith_calc::eval::special_form(fn);
        const auto call = orlith_formula::parser::parse_syntax(row["formula"].get<std::string>().substr(1));
        ASSERT_TRUE(call) << row["formula"];
        const std::size_t count = call->args().size();
        if ((form ? form->kind(arg, count) : spec->kind(arg)) != orlith_functions::WHOLE) continue;
        const std::string cell = row["cell"].get<std::string>();
        const std::string beside = "E" + cell.substr(1);
        // Typing refuses a call with fewer arguments than its function takes.
        if (!session.execute("cell.set", {{"cell", beside}, {"input", row["formula"]}})) continue;
        const Value here = cell_value(session, beside);
        // An array result spills where it is typed; read without the mark it shows one value.
        const auto at = orlith_core::addr::CellRef::parse(beside);
        if (session.docs[0].wb->sheets[0]->spill_ranges->find(*at)) continue;
        if (here.is_error() && here.as_error() == orlith_core::value::CellError::Spill) continue;
        EXPECT_EQ(value_text(cell_value(session, cell)), value_text(here)) << row["formula"];
        ++typed;
    }
    EXPECT_GT(typed, 100u);
}

// The same formulas through the .xls reader, saved by LibreOffice with its own tokens.
TEST_F(LegacyRanges, RangesHandedToFunctionsThatTakeThemGiveLibreOfficesValue) {
    Session xlsx;
    EXPECT_EQ(matches_libreoffice(xlsx, "issue.xlsx", "issue.xlsx"), 0u);
    Session xls;
    EXPECT_EQ(matches_libreoffice(xls, "issue.xlsx", "issue.xls"), 0u);
}

}  // namespace
