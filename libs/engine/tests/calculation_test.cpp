/*
 * Checks when formulas are computed: the calculation options, manual mode, and recalculation that
 * is split into slices and can be stopped. A command computes for as long as `calc_moment` allows
 * and leaves the rest in the document's `calc.unfinished`; continue_calculation then works that
 * list off until it returns false. A stop keeps the list but holds it until the next edit or
 * `formulas.calculateNow`. Several tests set `saved` to the current workbook handle, so that a
 * later ptr_eq shows that computing did not count as an edit. The last tests cover showing
 * formulas and formulas too long to keep a tree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"
#include "orlith_calc/cell_key.h"
#include "orlith_core/addr.h"
#include "orlith_core/number_text.h"
#include "orlith_model/store/cell.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::cell_text;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

// What a new workbook answers. The keys are in alphabetical order, as nlohmann's json writes an
// object.
constexpr const char* DEFAULTS = R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Automatic"})";

// With an empty object this only reads the options, since the command always answers with all four
// of them.
std::string options(Session& session, json params) { return outcome(session, "formulas.calculationOptions", params); }

TEST(CalculationOptions, ReadsExactModesAndClampsTheIterationSettings) {
    struct Case {
        const char* params;
        const char* answer;
    };
    // Mode names are matched exactly in lower camel case, so "Manual" is ignored although the
    // answer spells it that way. An integer out of range is clamped, 0 to 1 and 100000 to 32767,
    // but a negative one, 50.0 and a string are ignored and leave the default. A negative
    // maxChange loses its sign: -0.01 becomes 0.01.
    const Case cases[] = {
        {"{}", DEFAULTS},
        {R"({"mode":"Manual"})", DEFAULTS},
        {R"({"mode":"manual"})", R"({"iterative":false,"maxChange":0.001,"maxIterations":100,"mode":"Manual"})"},
        {R"({"mode":"automaticExceptTables","iterative":true})",
         R"({"iterative":true,"maxChange":0.001,"maxIterations":100,"mode":"AutomaticExceptTables"})"},
        {R"({"maxIterations":0})", R"({"iterative":false,"maxChange":0.001,"maxIterations":1,"mode":"Automatic"})"},
        {R"({"maxIterations":100000})",
         R"({"iterative":false,"maxChange":0.001,"maxIterations":32767,"mode":"Automatic"})"},
        {R"({"maxIterations":50.0})", DEFAULTS},
        {R"({"maxIterations":-5})", DEFAULTS},
        {R"({"maxIterations":"50","iterative":"yes"})", DEFAULTS},
        {R"({"maxChange":-0.01})", R"({"iterative":false,"maxChange":0.01,"maxIterations":100,"mode":"Automatic"})"},
        {R"({"maxChange":0})", R"({"iterative":false,"maxChange":0.0,"maxIterations":100,"mode":"Automatic"})"},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        EXPECT_EQ(options(session, json::parse(c.params)), c.answer) << c.params;
    }
}

// Mode and iteration count are changed by one command, so a single undo has to restore both.
TEST(CalculationOptions, UndoRestoresAndTheDocumentShowsTheMode) {
    Session session = three_sheets();
    options(session, {{"mode", "manual"}, {"maxIterations", 7}});
    EXPECT_EQ(outcome(session, "document.inspect").find(R"("calcMode":"Manual")") != std::string::npos, true);
    ASSERT_EQ(outcome(session, "edit.undo").rfind("error", 0), std::string::npos);
    EXPECT_EQ(options(session, json::object()), DEFAULTS);
}

// Manual mode leaves dependents stale; which option changes bring them up to date.
TEST(CalculationOptions, OnlyAutomaticOrAnIterationChangeOutsideManualRecalculates) {
    struct Case {
        json change;
        double b1;
    };
    // B1 is 2 while stale and 10 once computed. Going from manual to automatic recalculates; going
    // to automaticExceptTables does so only if an iteration setting changes as well. While the
    // mode stays manual, changing `iterative` computes nothing.
    const Case cases[] = {
        {{{"mode", "automatic"}}, 10},
        {{{"mode", "automaticExceptTables"}}, 2},
        {{{"mode", "automaticExceptTables"}, {"iterative", true}}, 10},
        {{{"iterative", true}}, 2},
        {json::object(), 2},
    };
    for (const Case& c : cases) {
        Session session = three_sheets();
        enter(session, "Sheet1", "A1", "1");
        enter(session, "Sheet1", "B1", "=A1*2");
        options(session, {{"mode", "manual"}});
        // In manual mode B1 keeps the 2 it got from A1 = 1, although 5 * 2 would be 10.
        enter(session, "Sheet1", "A1", "5");
        options(session, c.change);
        EXPECT_EQ((*session.execute("cell.get", json{{"cell", "B1"}}))["value"], c.b1) << c.change.dump();
    }
}

TEST(CalculateNow, BringsAManualWorkbookUpToDateWithoutAnUndoEntry) {
    Session session = three_sheets();
    enter(session, "Sheet1", "A1", "1");
    enter(session, "Sheet1", "B1", "=A1*2");
    enter(session, "Sheet2", "A1", "=Sheet1!A1+1");
    enter(session, "Sheet3", "A1", "=Sheet1!A1+2");
    options(session, {{"mode", "manual"}});
    enter(session, "Sheet1", "A1", "5");
    EXPECT_EQ(cell_text(session, "Sheet1", "B1"), "=A1*2");
    EXPECT_EQ((*session.execute("cell.get", json{{"cell", "B1"}}))["value"], 2);
    // A formula entered in manual mode is itself computed at once, 5 * 3 = 15, while B1 stays
    // stale.
    enter(session, "Sheet1", "C1", "=A1*3");
    EXPECT_EQ((*session.execute("cell.get", json{{"cell", "C1"}}))["value"], 15);

    // Both commands compute the whole workbook: B1 and C1 on Sheet1 and A1 on the two other sheets
    // make four cells. The second round still reports four, although everything is up to date by
    // then. Each command is journaled, but there is nothing to undo.
    for (const char* id : {"formulas.calculateNow", "formulas.calculateSheet"}) {
        const auto undo = session.docs[0].undo.size();
        const auto journal = session.journal.size();
        EXPECT_EQ(outcome(session, id), R"({"cells":4})") << id;
        EXPECT_EQ(session.docs[0].undo.size(), undo) << id;
        EXPECT_EQ(session.journal.size(), journal + 1) << id;
    }
    EXPECT_EQ((*session.execute("cell.get", json{{"cell", "B1"}}))["value"], 10);
    EXPECT_EQ((*session.execute("cell.get", json{{"sheet", "Sheet2"}, {"cell", "A1"}}))["value"], 6);
    EXPECT_EQ((*session.execute("cell.get", json{{"sheet", "Sheet3"}, {"cell", "A1"}}))["value"], 7);
}

// A moment of no time: every command's recalculation pauses at its first look at the clock.
TEST(StopCalculation, LeavesTheModeTheDocumentAndTheOtherWorkbookAsTheyWere) {
    // Run once for each way to take up held work again. Both get the same parameters, which matter
    // to `cell.set` only.
    for (const char* resume : {"cell.set", "formulas.calculateNow"}) {
        Session session = three_sheets();
        enter(session, "Sheet1", "A1", "7");
        // The new workbook, Book2, becomes the active one, so the fill below goes to docs[1] and
        // docs[0] has nothing to calculate.
        session.new_workbook();
        session.calc_moment = std::chrono::milliseconds(0);
        ASSERT_EQ(outcome(session, "range.fill", {{"range", "A1:A5000"}, {"input", "=ROW()*2"}}).rfind("error", 0),
                  std::string::npos);
        ASSERT_EQ(session.calculating(), &session.docs[1]);

        // A slice goes on and writes its values; it makes no edit of its own.
        orlith_engine::DocState& doc = session.docs[1];
        doc.saved = doc.wb;
        const std::size_t left = doc.calc.unfinished.size();
        // Even a slice of no length gets some formulas done, so repeated calls are sure to come to
        // an end. It returns true because work is left.
        EXPECT_TRUE(session.continue_calculation(std::chrono::milliseconds(0)));
        EXPECT_LT(doc.calc.unfinished.size(), left);
        EXPECT_TRUE(doc.wb.ptr_eq(doc.saved));

        const json stopped = json::parse(outcome(session, "formulas.stopCalculation"));
        EXPECT_EQ(stopped["stopped"], json::array({"Book2"}));
        // The answer gives what is still to do, not what was done, and the notice below has to
        // show the same number.
        EXPECT_EQ(stopped["cellsLeft"], doc.calc.unfinished.size());
        // The unfinished list is not empty here, but held work no longer counts as calculating, so
        // a further slice has nothing to do.
        EXPECT_EQ(session.calculating(), nullptr);
        EXPECT_FALSE(session.continue_calculation(std::chrono::milliseconds(0)));
        EXPECT_TRUE(doc.calc.held());
        EXPECT_EQ(doc.wb->calc.mode, orlith_model::workbook::CalcMode::Automatic);
        // Stopping leaves the workbook handle as it was, so the document still matches its saved
        // state.
        EXPECT_TRUE(doc.wb.ptr_eq(doc.saved));
        ASSERT_FALSE(session.requests.empty());
        const auto* notice = std::get_if<orlith_engine::UiRequest::ShowNotice>(&session.requests.back());
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->cells_left, doc.calc.unfinished.size());
        EXPECT_EQ(session.docs[0].wb->calc.mode, orlith_model::workbook::CalcMode::Automatic);
        EXPECT_EQ(session.docs[0].wb->sheet(0)->value(0, 0), orlith_core::value::Value::number(7));

        // The next edit, or F9, computes what was left.
        session.calc_moment.reset();
        outcome(session, resume, {{"cell", "C1"}, {"input", "1"}});
        EXPECT_TRUE(doc.calc.unfinished.empty()) << resume;
        EXPECT_FALSE(doc.calc.held()) << resume;
        // Row 5000 was the end of the fill, and 5000 * 2 = 10000 shows that the work reached it.
        EXPECT_EQ(doc.wb->sheet(0)->value(4999, 0), orlith_core::value::Value::number(10000)) << resume;
    }
}

// The window's way: a command pauses its recalculation at once, and slices go on with it.
struct Slices {
    Session session = three_sheets();

    Slices() { session.calc_moment = std::chrono::milliseconds(0); }
    // Reads from the first sheet of the given workbook, whichever workbook is active.
    orlith_core::value::Value value(std::size_t doc, std::string_view a1) const {
        const auto at = orlith_core::addr::CellRef::parse(a1).value();
        return session.docs[doc].wb->sheet(0)->value(at.row, at.col);
    }
    // Slices until nothing calculates, for half a minute at most; how many it took.
    int finish(std::chrono::milliseconds slice) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        // Starts at 1 so that the last call, the one that returns false, is counted too.
        int slices = 1;
        for (; session.continue_calculation(slice); ++slices)
            if (std::chrono::steady_clock::now() > give_up) {
                // The time limit turns a calculation that never ends into a failure instead of a
                // test run that hangs.
                ADD_FAILURE() << "still calculating after " << slices << " slices";
                break;
            }
        return slices;
    }
    // Fills on the active workbook. A failed ASSERT here leaves only this helper, so the test
    // itself goes on.
    void fill(std::string_view range, std::string_view input) {
        ASSERT_EQ(outcome(session, "range.fill", {{"range", range}, {"input", input}}).rfind("error", 0),
                  std::string::npos);
    }
};

// The large SUM costs time but is multiplied by 0, so the value is simply that of A1: 0 while A1
// is empty, 2 after entering 2. The reference to A1 makes an edit there recalculate the whole
// column.
constexpr const char* SLOW = "=$A$1+0*SUM(SEQUENCE(100000))";

// A number as the cell shows it, to 15 digits.
std::string shown(const orlith_core::value::Value& v) {
    return v.is_number() ? orlith_core::value::number_to_text(v.as_number()) : "not a number";
}
// Adding 0*$A$1 leaves the value alone but makes the formula depend on A1, so that an edit of A1
// brings it up for calculation again.
constexpr const char* MMULT_SUM = "=SUM(MMULT(SEQUENCE(1000,1000),SEQUENCE(1000,1000)))+0*$A$1";

// A stop during a long function call is seen within it and ends the slice at
// once, changing nothing but the calculation; the next edit computes what was
// left, a formula longer than a slice running to its end within one.
TEST(CalculationSlices, AStopDuringALongFormulaIsSeenAtOnceAndTheNextEditCompletesIt) {
    const char* const formulas[] = {MMULT_SUM, "=MDETERM(RANDARRAY(2000,2000))+0*$A$1",
                                    "=SUM(MINVERSE(RANDARRAY(1200,1200)))+0*$A$1"};
    for (const char* formula : formulas) {
        Slices s;
        // Quick formulas next to the long one. They show that a stop loses no finished values:
        // C200 keeps its 200.
        s.fill("C1:C200", "=$A$1+ROW()");
        // The command computes the first formulas only; B1000 waits for a slice.
        enter(s.session, "Sheet1", "B1000", formula);
        orlith_engine::DocState& doc = s.session.docs[0];
        ASSERT_EQ(s.session.calculating(), &doc);
        doc.saved = doc.wb;
        // The stop comes from another thread while the slice below is inside the long formula.
        // That slice was given 50 ms but is still running after 200 ms, because a formula is not
        // split between slices.
        std::thread stopper([&doc] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            doc.calc.stop();
        });
        const auto start = std::chrono::steady_clock::now();
        s.session.continue_calculation(std::chrono::milliseconds(50));
        const auto took = std::chrono::steady_clock::now() - start;
        // The thread holds a reference to `doc`, which belongs to this round's session, so it has
        // to end before the round does.
        stopper.join();
        EXPECT_LT(took, std::chrono::seconds(1)) << formula;
        EXPECT_EQ(s.session.calculating(), nullptr);
        EXPECT_TRUE(doc.calc.held());
        // B1000 as sheet 0, row 999, column 1, all zero-based. It must be the only cell left.
        const std::vector<orlith_calc::CellKey> long_one{orlith_calc::CellKey{0, {999, 1}}};
        EXPECT_EQ(doc.calc.unfinished, long_one) << formula;
        EXPECT_EQ(s.value(0, "C200"), orlith_core::value::Value::number(200));
        // The interrupted formula leaves no partial result in its cell.
        EXPECT_TRUE(s.value(0, "B1000").is_empty()) << formula;
        EXPECT_EQ(doc.wb->calc.mode, orlith_model::workbook::CalcMode::Automatic);
        EXPECT_TRUE(doc.wb.ptr_eq(doc.saved));
        // Only the first formula is run to its end. The other two use random matrices, whose
        // results could not be compared with a fixed value. The comparison is between pointers,
        // which works because the array holds this very constant.
        if (formula != MMULT_SUM) continue;

        enter(s.session, "Sheet1", "A1", "1");
        s.finish(std::chrono::milliseconds(50));
        // Compared as text of 15 digits, so a difference in the last bits of the floating-point
        // sum does not matter.
        EXPECT_EQ(shown(s.value(0, "B1000")), "2.50083833250252E+20");
        // A1 is now 1, so the quick formulas were computed again too: 1 + 200 = 201.
        EXPECT_EQ(s.value(0, "C200"), orlith_core::value::Value::number(201));
    }
}

// A cell below many slow ones gets its value in slices, and so it does in F9 at once.
TEST(CalculationSlices, EveryFormulaBelowSlowOnesGetsItsValueAndCalculateNowComputesThemAll) {
    Slices s;
    s.fill("B1:B200", SLOW);
    // Sorts a million numbers and adds them up: 1000000 * 1000001 / 2 = 500000500000, plus A1.
    enter(s.session, "Sheet1", "B201", "=SUM(SORT(SEQUENCE(1000000,1,1000000,-1)))+$A$1");
    // More than two calls shows that the work really was spread over slices and not finished in
    // the first one.
    EXPECT_GT(s.finish(std::chrono::milliseconds(50)), 2);
    EXPECT_EQ(s.value(0, "B200"), orlith_core::value::Value::number(0));
    EXPECT_EQ(s.value(0, "B201"), orlith_core::value::Value::number(500000500000));

    // F9 while the edit's recalculation is under way.
    enter(s.session, "Sheet1", "A1", "2");
    ASSERT_NE(s.session.calculating(), nullptr);
    // Although part of the edit's recalculation may be done already, all 201 formulas are counted,
    // B1:B200 and B201. Nothing is left calculating afterwards.
    EXPECT_EQ(outcome(s.session, "formulas.calculateNow"), R"({"cells":201})");
    EXPECT_EQ(s.session.calculating(), nullptr);
    EXPECT_EQ(s.value(0, "B200"), orlith_core::value::Value::number(2));
    EXPECT_EQ(s.value(0, "B201"), orlith_core::value::Value::number(500000500002));
}

TEST(CalculationSlices, EveryCalculatingWorkbookGoesOnInTurn) {
    Slices s;
    s.session.new_workbook();
    for (const std::size_t doc : {0, 1}) {
        // fill works on the active workbook, so each one is made active before it is filled.
        s.session.active = doc;
        s.fill("B1:B100", SLOW);
    }
    // Both workbooks need work left over, or the checks that their lists shrink would have nothing
    // to measure.
    ASSERT_NE(s.session.docs[0].calc.unfinished.size(), 0U);
    ASSERT_NE(s.session.docs[1].calc.unfinished.size(), 0U);
    const std::size_t left[] = {s.session.docs[0].calc.unfinished.size(), s.session.docs[1].calc.unfinished.size()};
    // A single call has to advance both workbooks, not just the active one or the first that is
    // unfinished.
    EXPECT_TRUE(s.session.continue_calculation(std::chrono::milliseconds(20)));
    EXPECT_LT(s.session.docs[0].calc.unfinished.size(), left[0]);
    EXPECT_LT(s.session.docs[1].calc.unfinished.size(), left[1]);
    s.finish(std::chrono::milliseconds(50));
    for (const std::size_t doc : {0, 1}) EXPECT_EQ(s.value(doc, "B100"), orlith_core::value::Value::number(0)) << doc;
}

TEST(ShowFormulas, TogglesTheActiveSheetOnlyAndUndoes) {
    Session session = three_sheets();
    enter(session, "Sheet1", "A1", "3");
    enter(session, "Sheet1", "B1", "=A1*2");
    EXPECT_EQ(outcome(session, "formulas.showFormulas"), R"({"on":true})");
    EXPECT_EQ((*session.execute("cell.get", json{{"cell", "B1"}}))["text"], "=A1*2");
    // An explicit true sets the state and does not toggle, so the sheet stays on.
    EXPECT_EQ(outcome(session, "formulas.showFormulas", {{"on", true}}), R"({"on":true})");
    EXPECT_FALSE(session.docs[0].wb->sheet(1)->show_formulas);
    // "yes" is not a boolean, so it counts as no `on` at all and the command toggles, here from on
    // to off.
    EXPECT_EQ(outcome(session, "formulas.showFormulas", {{"on", "yes"}}), R"({"on":false})");
    EXPECT_EQ((*session.execute("cell.get", json{{"cell", "B1"}}))["text"], "6");
    outcome(session, "edit.undo");
    // Undo takes back the last switch only, which leaves the formulas shown again.
    EXPECT_TRUE(session.docs[0].wb->sheet(0)->show_formulas);
}

// A formula too long to keep a tree is entered, shown, recalculated and undone like any other.
TEST(Calculation, AFormulaTooLongForATreeRecalculatesItsDependentsAfterEdits) {
    Session session = three_sheets();
    // Terms of "+0" make the formula longer than TREE_TEXT_MAX without changing its value.
    std::string zeros;
    while (zeros.size() <= orlith_model::cell::Formula::TREE_TEXT_MAX) zeros += "+0";
    // Gives the text the cell displays, so the checks see computed values, whereas cell_text
    // returns the formula as entered.
    const auto shown = [&](std::string_view cell) {
        const auto got = session.execute("cell.get", {{"sheet", "Sheet1"}, {"cell", cell}});
        return got ? (*got)["text"].get<std::string>() : "error: " + got.error().message();
    };
    enter(session, "Sheet1", "A1", "2");
    enter(session, "Sheet1", "B1", "=A1*2" + zeros);
    enter(session, "Sheet1", "C1", "=B1+1");
    EXPECT_EQ(shown("C1"), "5");
    EXPECT_EQ(cell_text(session, "Sheet1", "B1"), "=A1*2" + zeros);
    enter(session, "Sheet1", "A1", "10");
    // The new A1 has to pass through the long formula to reach C1: 10 * 2 = 20, plus 1 is 21.
    EXPECT_EQ(shown("C1"), "21");
    enter(session, "Sheet1", "B1", "=A1*3" + zeros);
    // Replacing one long formula with another has to keep C1 depending on it: 10 * 3 + 1 = 31.
    EXPECT_EQ(shown("C1"), "31");
    ASSERT_EQ(outcome(session, "edit.undo").rfind("error", 0), std::string::npos);
    EXPECT_EQ(shown("C1"), "21");
    // Undo must bring back the full text of the long formula, not just its value.
    EXPECT_EQ(cell_text(session, "Sheet1", "B1"), "=A1*2" + zeros);
}

}  // namespace
