/*
 * Runs the analysis command through a session and checks where its report lands, what it refuses
 * and what it leaves in the document, then tests the helpers under it on their own. Most command
 * cases start from sample(), go through analyse() or refusal(), and then look at the cells,
 * styles, requests or undo steps of the first document. Two cases hand a Grid straight to
 * write_report, to get a shape or a percent cell of their choosing. The later tests call the
 * parameter readers, the worksheet function calls and Grid without any session.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "analysis_fixture.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/analysis/grid.h"
#include "orlith_engine/cmd/analysis/inputs.h"
#include "orlith_engine/cmd/analysis/tools.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

namespace analysis = orlith_engine::cmd::analysis;
using analysis::Grid;
using nlohmann::json;
using orlith_core::value::Value;
using orlith_engine::Session;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;
using namespace analysis_fixture;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Sheet1 holds {1, 2, 3} and {2, 4, 6} in A1:B3 (a 3 x 3 correlation report) and 1 to 12 in D1:D12.
Session sample(std::initializer_list<const char*> more = {}) {
    Session session = book(more);
    // The two fills of this function are two undo steps, which the dialog test counts on. The
    // second column is twice the first, so their correlation is exactly 1.
    fill(session, "A1", json::array({{1, 2}, {2, 4}, {3, 6}}));
    json column = json::array();
    // The braces make each number a row of its own, so the values run down column D instead of
    // across row 1.
    for (int i = 1; i <= 12; ++i) column.push_back({i});
    fill(session, "D1", column);
    return session;
}

json correlation(json params) {
    // An argument of {} arrives as null, and this first assignment turns it into an object. The
    // range names its sheet, so it doesn't depend on which sheet is active.
    params["tool"] = "correlation";
    params["range"] = "Sheet1!A1:B3";
    return params;
}

// Edits a copy and gives the document a new handle to it, so a handle taken earlier still shows
// the old workbook. No command runs, so the undo stack doesn't grow.
void change_workbook(Session& session, const std::function<void(Workbook&)>& change) {
    Workbook wb = *session.docs[0].wb;
    change(wb);
    session.docs[0].wb = orlith_engine::WorkbookHandle(std::move(wb));
}

// A style of the first sheet's table with the change applied, set on the cell.
StyleId restyle(Session& session, std::uint32_t row, std::uint32_t col,
                const std::function<void(orlith_model::style::Style&)>& change) {
    StyleId id = 0;
    change_workbook(session, [&](Workbook& wb) {
        // The new style derives from style 0 and not from the one the cell has, so a second
        // restyle of the same cell would drop the first change.
        id = wb.styles.derive(0, change);
        wb.sheet_mut(0)->set_style(row, col, id);
    });
    return id;
}

// The reference points into the style table of the document's current workbook, so use it before
// the document changes again.
const orlith_model::style::Style& style_at(Session& session, std::size_t sheet, std::uint32_t row, std::uint32_t col) {
    const Workbook& wb = *session.docs[0].wb;
    return wb.styles.get(wb.sheet(sheet)->style_id(row, col));
}

std::string active_sheet(Session& session) {
    const Workbook& wb = *session.docs[0].wb;
    return wb.sheet(wb.active_sheet)->name;
}

// A blank text, a number and even a parameter list that is an array all count as naming no tool:
// the command succeeds, asks for the dialog and writes nothing.
TEST(AnalysisCommand, WithoutAToolOpensTheDialogAndListsTheThirteenTools) {
    for (const json& params : {json::object(), json{{"tool", "  "}}, json{{"tool", 5}}, json::array()}) {
        Session session = sample();
        const auto got = session.execute("data.analysisToolPak", params);
        ASSERT_TRUE(got) << params.dump();
        std::string ids;
        // Each id is followed by a space, hence the one at the end of the expected text.
        for (const json& tool : (*got)["tools"]) ids += tool["id"].get<std::string>() + " ";
        EXPECT_EQ(ids,
                  "anovaSingle correlation covariance descriptive exponentialSmoothing fTest histogram movingAverage "
                  "rankPercentile regression tTestPaired tTestEqual tTestUnequal ");
        // The extra parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((*got)["tools"][0], (json{{"id", "anovaSingle"}, {"label", "Anova: Single Factor"}}));
        ASSERT_EQ(session.requests.size(), 1u);
        const auto& dialog = std::get<orlith_engine::UiRequest::OpenDialog>(session.requests[0]);
        EXPECT_EQ(dialog.kind, "analysisToolPak");
        EXPECT_EQ(dialog.params, json::object());
        EXPECT_EQ(session.docs[0].undo.size(), 2u) << "only the two fills";
    }
}

// Case, spaces and punctuation don't matter, but the rest must match in full: "T-Test Paired"
// comes down to ttestpaired, the same as the identifier, while "ranks" finds nothing.
TEST(AnalysisCommand, MatchesAToolByItsIdentifierOrLabelInAnyForm) {
    static constexpr std::pair<std::string_view, std::string_view> CASES[] = {
        {"Rank and Percentile", "rankPercentile"},
        {"rank-percentile", "rankPercentile"},
        {"RANKPERCENTILE", "rankPercentile"},
        {"ttestpaired", "tTestPaired"},
        {"T-Test Paired", "tTestPaired"},
        {"t-Test: Paired Two Sample for Means", "tTestPaired"},
        {"Covariance", "covariance"},
        {"ranks", ""},
    };
    for (const auto& [text, id] : CASES) {
        const analysis::Tool* tool = analysis::find_tool(text);
        EXPECT_EQ(tool ? tool->id : "", id) << text;
    }
    Session session = sample();
    // The message quotes the name without the spaces around it.
    EXPECT_EQ(refusal(session, {{"tool", " ranks "}}),
              "invalid parameters for `data.analysisToolPak`: unknown tool `ranks`");
    // The tool is found first and then asks for its own keys, so a valid `range` doesn't stand in
    // for `inputY`.
    EXPECT_EQ(refusal(session, {{"tool", "Regression"}, {"range", "A1:B3"}}),
              "invalid parameters for `data.analysisToolPak`: missing `inputY` (the input range)");
}

// The output gives only the top left cell: E5:Z99 still yields E5:G7 for a 3 x 3 report. A new
// sheet becomes the active one, while writing to Data leaves Sheet1 active. An `output` that isn't
// text gives way to `outputRange`, but a blank one doesn't, and the report goes to a new sheet.
TEST(AnalysisCommand, PlacesTheReportOnTheOutputSheetOrANewOne) {
    struct Case {
        json params;
        std::string_view result;
        std::string_view active;
    };
    const Case cases[] = {
        {{{"output", "Data!E5"}},
         R"({"cols":3,"range":"E5:G7","rows":3,"sheet":"Data","tool":"correlation"})",
         "Sheet1"},
        {{{"output", "E5:Z99"}},
         R"({"cols":3,"range":"E5:G7","rows":3,"sheet":"Sheet1","tool":"correlation"})",
         "Sheet1"},
        {{{"outputRange", " E5 "}, {"output", 7}},
         R"({"cols":3,"range":"E5:G7","rows":3,"sheet":"Sheet1","tool":"correlation"})",
         "Sheet1"},
        {{{"outputTo", "NEWSHEET"}, {"output", "E5"}},
         R"({"cols":3,"range":"A1:C3","rows":3,"sheet":"Sheet2","tool":"correlation"})",
         "Sheet2"},
        {json::object(), R"({"cols":3,"range":"A1:C3","rows":3,"sheet":"Sheet2","tool":"correlation"})", "Sheet2"},
        {{{"output", " "}, {"outputRange", "E5"}},
         R"({"cols":3,"range":"A1:C3","rows":3,"sheet":"Sheet2","tool":"correlation"})",
         "Sheet2"},
        {{{"newSheet", " Results "}},
         R"({"cols":3,"range":"A1:C3","rows":3,"sheet":"Results","tool":"correlation"})",
         "Results"},
    };
    for (const Case& c : cases) {
        // Each case needs its own session, since a report adds a sheet or fills cells that the
        // next case would run into.
        Session session = sample({"Data"});
        EXPECT_EQ(analyse(session, correlation(c.params)), c.result) << c.params.dump();
        EXPECT_EQ(active_sheet(session), c.active) << c.params.dump();
    }
    Session session = sample({"Data"});
    // A result is a JSON object and a failure starts with "error: ", so the first character tells
    // them apart.
    ASSERT_EQ(analyse(session, correlation({{"output", "Data!E5"}})).substr(0, 1), "{");
    // The names take the first row and column, and the figures fill the diagonal and the half
    // below it. The upper half stays empty.
    EXPECT_EQ(read(session, "Data", "E5:G7"),
              R"([[null,"Column 1","Column 2"],["Column 1",1.0,null],["Column 2",1.0,1.0]])");
}

TEST(AnalysisCommand, RefusesAPlacementItCannotMakeLeavingTheDocumentAsItWas) {
    const std::string fit = "The report doesn't fit on the sheet below and right of the output cell.";
    // The name check ignores case, so sheet1 clashes with Sheet1. Three columns from XFC would end
    // one past XFD, the last column, and 12 rows from A1048570 would end at row 1048581, past the
    // last row, 1048576.
    static const std::pair<json, std::string> CASES[] = {
        {correlation({{"outputTo", "Range"}}),
         "invalid parameters for `data.analysisToolPak`: missing `output` (the output range)"},
        {correlation({{"outputTo", "range"}, {"output", "  "}}),
         "invalid parameters for `data.analysisToolPak`: missing `output` (the output range)"},
        {correlation({{"newSheet", "a:b"}}), "A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {correlation({{"newSheet", "sheet1"}}), "That name is already taken. Try a different one."},
        {correlation({{"output", "XFC1"}}), fit},
        {{{"tool", "movingAverage"}, {"range", "D1:D12"}, {"output", "A1048570"}}, fit},
        {correlation({{"output", "Nowhere!A1"}}),
         "invalid parameters for `data.analysisToolPak`: no sheet named `Nowhere`"},
    };
    for (const auto& [params, expected] : CASES) {
        Session session = sample();
        EXPECT_EQ(refusal(session, params), expected) << params.dump();
    }
    Session session = sample();
    Grid huge;
    // Only two cells are stored, but the box around them is 2,000,000 by 3. The report is refused
    // for its size and not with the message about fitting on the sheet.
    huge.num(1'999'999, 0, 1);
    huge.num(0, 2, 1);
    const auto too_large = analysis::write_report(session, json::object(), "correlation", std::move(huge));
    EXPECT_EQ(too_large ? "ran" : too_large.error().message(),
              "invalid parameters for `data.analysisToolPak`: the report is too large")
        << "2,000,000 rows by 3 columns";
    // Protecting the structure stops the new sheet that a report without an output needs. The two
    // reports after it go to Sheet1 and still succeed.
    change_workbook(session, [](Workbook& wb) { wb.protected_structure = true; });
    EXPECT_EQ(refusal(session, correlation({})), "The workbook is protected and cannot be changed.");
    // The closest fits: XFB to XFD are the last three columns, and 12 rows from 1048565 end
    // exactly at 1048576.
    EXPECT_EQ(analyse(session, correlation({{"output", "XFB1"}})),
              R"({"cols":3,"range":"XFB1:XFD3","rows":3,"sheet":"Sheet1","tool":"correlation"})");
    EXPECT_EQ(analyse(session, {{"tool", "movingAverage"}, {"range", "D1:D12"}, {"output", "A1048565"}}),
              R"({"cols":1,"range":"A1048565:A1048576","rows":12,"sheet":"Sheet1","tool":"movingAverage"})");
}

TEST(AnalysisCommand, WritesOverFormatsButNotOverDataUnlessAsked) {
    const std::string held = "The output range E1:G3 already holds data; pass overwrite: true to replace it.";
    {
        Session session = sample();
        // Row 1, column 4 counted from zero is E2. A format alone is not data, so no overwrite is
        // needed.
        const StyleId bold = restyle(session, 1, 4, [](auto& s) { s.font.bold = true; });
        EXPECT_EQ(analyse(session, correlation({{"output", "E1"}})).substr(0, 1), "{");
        const Workbook& wb = *session.docs[0].wb;
        EXPECT_EQ(wb.sheet(0)->style_id(1, 4), bold) << "E2 got a name and kept its format";
        EXPECT_EQ(read(session, "Sheet1", "E2"), R"([["Column 1"]])");
    }
    {
        Session session = sample();
        // The formula shows an empty text, yet the cell has content and blocks the report.
        fill(session, "G3", json::array({{"=\"\""}}));
        EXPECT_EQ(refusal(session, correlation({{"output", "E1"}})), held);
    }
    {
        Session session = sample();
        // The three values spill over D20:F20. The report starts at E20, so it misses the
        // formula's own cell and meets only spilled ones.
        fill(session, "D20", json::array({{"=SEQUENCE(1,3)"}}));
        EXPECT_EQ(refusal(session, correlation({{"output", "E20"}})),
                  "The output range E20:G22 already holds data; pass overwrite: true to replace it.")
            << "a spilled value alone";
    }
    {
        // E1 and F2 are cells the report leaves empty: the formulas there go, the format stays.
        Session session = sample();
        fill(session, "E1", json::array({{"=1+1", 5}, {nullptr, "=2"}}));
        const StyleId italic = restyle(session, 0, 4, [](auto& s) { s.font.italic = true; });
        EXPECT_EQ(refusal(session, correlation({{"output", "E1"}})), held);
        // The flag is given as text here, and "TRUE" counts as true.
        EXPECT_EQ(analyse(session, correlation({{"output", "E1"}, {"overwrite", "TRUE"}})).substr(0, 1), "{");
        EXPECT_EQ(read(session, "Sheet1", "E1:G3"),
                  R"([[null,"Column 1","Column 2"],["Column 1",1.0,null],["Column 2",1.0,1.0]])");
        const Workbook& wb = *session.docs[0].wb;
        // E1 is the report's empty corner: overwriting takes its formula away, but the cell
        // remains in the sheet to carry its italic style.
        const auto* e1 = wb.sheet(0)->cells.get(0, 4);
        ASSERT_NE(e1, nullptr);
        EXPECT_FALSE(e1->has_content());
        EXPECT_EQ(e1->style, italic);
        EXPECT_EQ(wb.sheet(0)->cells.get(1, 6), nullptr) << "G2's formula cleared, no style to keep";
    }
}

TEST(AnalysisCommand, APercentCellKeepsTheDestinationsFormatWithAPercentCode) {
    Session session = sample();
    restyle(session, 0, 4, [](auto& s) {
        s.font.bold = true;
        s.font.color = orlith_model::style::Color::Rgb(0xFF0000);
    });
    Grid grid;
    grid.num(0, 0, 0.25);
    grid.num(0, 1, 0.5);
    // Percent entries are offsets in the report, not sheet addresses. With the output at E1,
    // offset 0,0 is E1 itself, while F1 isn't listed and keeps General.
    grid.percent.emplace_back(0, 0);
    const auto got = analysis::write_report(session, {{"output", "E1"}}, "rankPercentile", std::move(grid));
    ASSERT_TRUE(got) << got.error().message();
    const auto& e1 = style_at(session, 0, 0, 4);
    EXPECT_TRUE(e1.font.bold);
    EXPECT_EQ(e1.font.color, orlith_model::style::Color::Rgb(0xFF0000));
    EXPECT_EQ(e1.num_fmt.code(), "0.00%");
    EXPECT_EQ(style_at(session, 0, 0, 5).num_fmt.code(), "General");
}

TEST(AnalysisCommand, AReportIsOneUndoStepThatAlsoTakesBackItsSheet) {
    Session session = sample();
    const std::size_t before = session.docs[0].undo.size();
    // With no output the command both adds Sheet2 and fills it, so two changes have to share the
    // single step counted below.
    ASSERT_EQ(analyse(session, correlation({})).substr(0, 1), "{");
    ASSERT_EQ(session.docs[0].undo.size(), before + 1);
    EXPECT_EQ(session.docs[0].undo.back().label, "Data Analysis");
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    // The sample has one sheet, so a count of 1 shows that undo removed the added one too.
    EXPECT_EQ(session.docs[0].wb->sheets.size(), 1u);
}

TEST(AnalysisParams, ReadNumbersFlagsAndTheOutputText) {
    // Percent signs at the end are dropped without dividing: "5%" is 5, not 0.05. Texts for
    // infinity and NaN are refused, as are thousands separators and booleans.
    static const std::pair<json, std::optional<double>> NUMBERS[] = {
        {"5%", 5},
        {" 5 % ", 5},
        {"1e3%%", 1000},
        {0.05, 0.05},
        {-2, -2},
        {"abc", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1,000", std::nullopt},
        {true, std::nullopt},
        {"%", std::nullopt},
    };
    for (const auto& [given, expected] : NUMBERS)
        EXPECT_EQ(analysis::num({{"alpha", given}}, "alpha"), expected) << given.dump();
    EXPECT_EQ(analysis::num(json::object(), "alpha"), std::nullopt);

    // A number is true unless it is zero; a text must be "1" or "true" in any case. Spaces aren't
    // trimmed here, unlike for numbers and the output text, so " true" is false.
    static const std::pair<json, bool> FLAGS[] = {
        {"TRUE", true}, {"True", true}, {1, true},      {2.5, true},      {"1", true},  {true, true},
        {"yes", false}, {0, false},     {false, false}, {" true", false}, {"0", false}, {nullptr, false},
    };
    for (const auto& [given, expected] : FLAGS)
        EXPECT_EQ(analysis::flag({{"labels", given}}, "labels"), expected) << given.dump();
    EXPECT_FALSE(analysis::flag(json::object(), "labels"));

    // A value that isn't text passes the search on to `outputRange`; a blank text ends it with
    // nothing.
    static const std::pair<json, std::optional<std::string>> OUTPUTS[] = {
        {{{"output", " E5 "}}, "E5"},
        {{{"output", 5}, {"outputRange", " F6"}}, "F6"},
        {{{"output", " "}, {"outputRange", "F6"}}, std::nullopt},
        {json::object(), std::nullopt},
    };
    for (const auto& [params, expected] : OUTPUTS) EXPECT_EQ(analysis::text(params), expected) << params.dump();

    EXPECT_EQ(analysis::norm("t-Test: Paired Two Sample for Means"), "ttestpairedtwosampleformeans");
    // Only ASCII letters and digits survive, in lower case, so both accented letters, the space
    // and the underscore go.
    EXPECT_EQ(analysis::norm("Ünï 12_B"), "n12b");
}

TEST(AnalysisCall, CallsWorksheetFunctionsWithFixedAnswersForTimeAndChance) {
    const std::vector<Value> many(256, Value::number(1));
    struct Case {
        std::string_view name;
        std::vector<Value> args;
        std::string shown;
    };
    // NaN and infinity as arguments give #NUM!, a wrong number of arguments #VALUE!. The limit is
    // 255 arguments: 255 ones add up to 255, one more is an error. RAND and NOW answer with
    // constants, so a report can be repeated.
    const Case cases[] = {
        {"NoSuchFunction", {Value::number(1)}, "#NAME?"},
        {"ABS", {Value::number(NaN)}, "#NUM!"},
        {"ABS", {Value::number(-INF)}, "#NUM!"},
        {"RAND", {}, "0.5"},
        {"NOW", {}, "0"},
        {"ABS", {Value::number(1), Value::number(2)}, "#VALUE!"},
        {"ABS", {}, "#VALUE!"},
        {"SUM", many, "#VALUE!"},
        {"SUM", std::vector<Value>(255, Value::number(1)), "255"},
        {"abs", {Value::from("x")}, "#VALUE!"},
        {"t.dist.2t", {Value::number(0), Value::number(10)}, "1"},
    };
    for (const Case& c : cases) EXPECT_EQ(analysis::call(c.name, c.args).display(), c.shown) << c.name;

    const double xs[] = {1, 5, 3, 9};
    EXPECT_EQ(analysis::callf("POWER", std::span(xs, 2)).display(), "1");
    EXPECT_EQ(analysis::callf("MAX", std::span(xs, 3)).display(), "5");
    // The fourth number, 9, would be the largest, so an answer of 5 shows that it was left out.
    EXPECT_EQ(analysis::callf("MAX", xs).display(), "5") << "never more than three";

    const double four[] = {1, 2, 3, 4};
    // The mean is 2.5 and the squared distances add up to 5, divided by n - 1 = 3. A single number
    // would divide by zero, and the answer is NaN.
    EXPECT_DOUBLE_EQ(analysis::var_s(four), 5.0 / 3);
    EXPECT_TRUE(std::isnan(analysis::var_s(std::span(four, 1))));
}

TEST(AnalysisGrid, KeepsTheLastStoreAtEachOffsetInRowOrderLikeAMap) {
    std::mt19937 random(228);
    // There are 41 x 41 = 1681 offsets for 5000 stores, so many are written more than once and the
    // last store has to win.
    std::uniform_int_distribution<std::uint32_t> offset(0, 40);
    Grid grid;
    std::map<std::pair<std::uint32_t, std::uint32_t>, double> expected;
    for (int i = 0; i < 5000; ++i) {
        // Row and column are drawn in separate statements, because the order in which function
        // arguments are evaluated isn't fixed.
        const std::uint32_t row = offset(random);
        const std::uint32_t col = offset(random);
        grid.num(row, col, i);
        expected[{row, col}] = i;
    }
    const auto cells = grid.finish();
    ASSERT_EQ(cells.size(), expected.size());
    std::size_t i = 0;
    // The map iterates by row and then column, which is the order finish() must give.
    for (const auto& [at, x] : expected) {
        EXPECT_EQ(std::make_pair(cells[i].row, cells[i].col), at);
        EXPECT_EQ(cells[i].value, Value::number(x));
        ++i;
    }
}

TEST(AnalysisGrid, StoresReportNumbersAndSkipsEmptyValuesAndNames) {
    Grid grid;
    EXPECT_EQ(grid.height() * grid.width(), 1u) << "an empty grid counts as one cell";
    grid.num(0, 0, -0.0);
    grid.num(0, 1, NaN);
    grid.num(0, 2, INF);
    // An empty value is not stored and doesn't stretch the grid: the height stays 3 and the width
    // 4, not 6 and 10.
    grid.put(5, 9, Value());
    const std::vector<std::string> names = {"a", "", "c"};
    // The names run along row 1. The empty one writes no cell but keeps its place, so "c" lands in
    // column 2.
    grid.labels(1, 0, names);
    grid.txt(2, 3, "t");
    EXPECT_EQ(grid.height(), 3u);
    EXPECT_EQ(grid.width(), 4u);
    const auto cells = grid.finish();
    std::string shown;
    for (const auto& cell : cells)
        shown += std::to_string(cell.row) + "," + std::to_string(cell.col) + "=" + cell.value.display() + " ";
    EXPECT_EQ(shown, "0,0=0 0,1=#NUM! 0,2=#NUM! 1,0=a 1,2=c 2,3=t ");
    // The sign of a negative zero might not show in the text above, so it is checked on the
    // number.
    EXPECT_FALSE(std::signbit(cells[0].value.as_number()));
}

}  // namespace
