#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "names_fixture.h"
#include "orlith_engine/cmd/availability.h"
#include "orlith_engine/cmd/execute.h"
#include "orlith_xlsx/package/package.h"

// Commands that read values while a recalculation goes on in slices: what they
// read, write and answer is current.
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::enter;
using orlith_engine::testing::outcome;
using orlith_engine::testing::three_sheets;

constexpr int SLOW_CELLS = 200;
constexpr const char* SLOW_FORMULA = "=$A$1+0*SUM(SEQUENCE(100000))";

class PendingValues : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orlith_pending_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        enter(session_, "Sheet1", "A1", "1");
        ASSERT_EQ(outcome(session_, "range.fill", {{"range", "B1:B" + std::to_string(SLOW_CELLS)}, {"input", SLOW_FORMULA}})
                      .rfind("error", 0),
                  std::string::npos);
        // As in the window: a command's recalculation stops at once and goes on in slices.
        session_.calc_moment = std::chrono::milliseconds(0);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Sets A1 and leaves its dependents partly calculated, some old and some new.
    void set_a1_leaving_cells(const char* input) {
        enter(session_, "Sheet1", "A1", input);
        session_.continue_calculation(std::chrono::milliseconds(0));
        ASSERT_NE(session_.calculating(), nullptr);
    }

    // As the window's frames go on with the calculation; a slice keeps the formulas it finished.
    void finish_in_slices() {
        while (session_.continue_calculation(std::chrono::milliseconds(50))) {
        }
    }

    // Every B value the file saved at `path` holds, read back by opening it.
    std::vector<json> saved_b_values(const fs::path& path) {
        Session reader;
        EXPECT_EQ(outcome(reader, "file.open", {{"path", path.string()}}).rfind("error", 0), std::string::npos);
        // The reader's own recalculation must not mend the file: it keeps the cached values.
        reader.docs[0].wb.make_mut().calc.mode = orlith_model::workbook::CalcMode::Manual;
        std::vector<json> values;
        const json read = json::parse(outcome(reader, "sheet.read", {{"range", "B1:B" + std::to_string(SLOW_CELLS)}}));
        for (const json& row : read["values"]) values.push_back(row[0]);
        return values;
    }

    // The workbook part of the xlsx file at `path`.
    static std::string workbook_part(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto package = orlith_xlsx::package::Package::open(bytes);
        if (!package) return "(no package)";
        auto text = package->read_limited("xl/workbook.xml", 1u << 24);
        return text && *text ? **text : "(no workbook part)";
    }

    Session session_ = three_sheets();
    fs::path dir_;
};

TEST_F(PendingValues, SaveAsWritesTheValuesOfTheEdit) {
    set_a1_leaving_cells("2");
    const fs::path path = dir_ / "saved.xlsx";
    ASSERT_EQ(outcome(session_, "file.saveAs", {{"path", path.string()}}).rfind("error", 0), std::string::npos);
    EXPECT_EQ(session_.calculating(), nullptr);
    for (const json& value : saved_b_values(path)) ASSERT_EQ(value, 2);
    EXPECT_EQ(workbook_part(path).find("fullCalcOnLoad"), std::string::npos);
    // The finished values are what was saved: the document reads unchanged.
    EXPECT_FALSE(json::parse(outcome(session_, "document.inspect"))["dirty"].get<bool>());
}

TEST_F(PendingValues, AStopWhileACommandWaitsCancelsItAndSaysSo) {
    set_a1_leaving_cells("2");
    session_.stop_asked = [] { return true; };
    const fs::path path = dir_ / "never.xlsx";
    const auto clipboard_before = session_.clipboard.has_value();
    struct Case {
        const char* id;
        json params;
        const char* label;
    };
    const Case cases[] = {
        {"file.saveAs", {{"path", path.string()}}, "Save As"},
        {"edit.copy", {{"range", "B1:B5"}}, "Copy"},
        {"data.sortAscending", {{"range", "B1:B5"}}, "Sort A to Z"},
    };
    for (const Case& c : cases) {
        set_a1_leaving_cells("2");
        const std::size_t undo = session_.docs[0].undo.size();
        const std::string answer = outcome(session_, c.id, c.params);
        EXPECT_EQ(answer, std::string("error: ") + c.label +
                              " was cancelled and changed nothing: the calculation was stopped before the values "
                              "were current.")
            << c.id;
        EXPECT_EQ(session_.docs[0].undo.size(), undo) << c.id;
        // The stop left its cells to calculate later, where the next edit or F9 goes on.
        EXPECT_FALSE(session_.docs[0].calc.unfinished.empty()) << c.id;
        outcome(session_, "formulas.calculationOptions", {{"mode", "automatic"}});
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(session_.clipboard.has_value(), clipboard_before);
}

TEST_F(PendingValues, ASaveWithCellsLeftAsksTheFileToRecalculateWhenItCalculatesAutomatically) {
    set_a1_leaving_cells("2");
    // A stop leaves the cells; the save writes them as they stand.
    outcome(session_, "formulas.stopCalculation");
    const auto& doc = session_.docs[0];
    ASSERT_FALSE(doc.calc.unfinished.empty());
    const fs::path path = dir_ / "stopped.xlsx";
    ASSERT_EQ(outcome(session_, "file.saveAs", {{"path", path.string()}}).rfind("error", 0), std::string::npos);
    const bool automatic = doc.wb->calc.mode != orlith_model::workbook::CalcMode::Manual;
    EXPECT_EQ(workbook_part(path).find("fullCalcOnLoad=\"1\"") != std::string::npos, automatic);
}

TEST_F(PendingValues, CopyAndPasteValuesCarryTheValuesOfTheEdit) {
    set_a1_leaving_cells("2");
    const json copied = json::parse(outcome(session_, "edit.copy", {{"range", "B1:B" + std::to_string(SLOW_CELLS)}}));
    std::string expected;
    for (int i = 0; i < SLOW_CELLS; ++i) expected += "2\n";
    EXPECT_EQ(copied["text"], expected);

    // The copy holds what it read, however the source goes on.
    set_a1_leaving_cells("5");
    ASSERT_EQ(outcome(session_, "selection.set", {{"range", "D1"}}).rfind("error", 0), std::string::npos);
    ASSERT_EQ(outcome(session_, "edit.pasteSpecial", {{"what", "values"}}).rfind("error", 0), std::string::npos);
    const json pasted = json::parse(outcome(session_, "sheet.read", {{"range", "D1:D" + std::to_string(SLOW_CELLS)}}));
    for (const json& row : pasted["values"]) ASSERT_EQ(row[0], 2);
}

TEST_F(PendingValues, UndoAndRedoKeepWhatEachWorkbookHadLeftToCalculate) {
    set_a1_leaving_cells("3");
    ASSERT_EQ(outcome(session_, "edit.undo").rfind("error", 0), std::string::npos);
    finish_in_slices();
    ASSERT_EQ(outcome(session_, "edit.redo").rfind("error", 0), std::string::npos);
    finish_in_slices();
    // Read as the grid draws them, past any command's own finishing.
    const auto& sheet = *session_.docs[0].wb->sheet(0);
    for (std::uint32_t row = 0; row < SLOW_CELLS; ++row)
        ASSERT_EQ(sheet.value(row, 1), orlith_core::value::Value::number(3)) << "B" << row + 1;
}

TEST_F(PendingValues, UndoPutsBackTheCellsItsOwnWorkbookHadLeft) {
    set_a1_leaving_cells("2");
    // The edit undone went further than the workbook before it had gone.
    enter(session_, "Sheet1", "A1", "3");
    session_.continue_calculation(std::chrono::milliseconds(20));
    ASSERT_EQ(outcome(session_, "edit.undo").rfind("error", 0), std::string::npos);
    finish_in_slices();
    const auto& sheet = *session_.docs[0].wb->sheet(0);
    for (std::uint32_t row = 0; row < SLOW_CELLS; ++row)
        ASSERT_EQ(sheet.value(row, 1), orlith_core::value::Value::number(2)) << "B" << row + 1;
}

TEST_F(PendingValues, AnAgentsReadIsCurrentOrSaysWhatIsLeft) {
    set_a1_leaving_cells("2");
    const json cell = json::parse(outcome(session_, "cell.get", {{"cell", "B" + std::to_string(SLOW_CELLS)}}));
    EXPECT_EQ(cell["value"], 2);
    EXPECT_FALSE(cell.contains("calculating"));
    const json inspected = json::parse(outcome(session_, "document.inspect"));
    EXPECT_EQ(inspected["calculating"], false);
    EXPECT_EQ(inspected["cellsLeft"], 0);

    // No time to wait: each read answers what stands and says what is left.
    set_a1_leaving_cells("7");
    session_.answer_wait = std::chrono::milliseconds(0);
    const std::size_t left = session_.docs[0].calc.unfinished.size();
    for (const char* id : {"cell.get", "sheet.read", "selection.stats", "document.inspect"}) {
        const json reply = json::parse(outcome(session_, id, {{"cell", "B1"}, {"range", "B1:B3"}}));
        EXPECT_EQ(reply["calculating"], true) << id;
        EXPECT_EQ(reply["cellsLeft"], left) << id;
    }
}

// A command that edits A1, lets its calculation go further than the workbook
// it started on had gone, and then fails, as one that breaks midway would.
const orlith_engine::cmd::CommandSpec FAILING[] = {
    {.id = "edit.failMidway", .label = "Fail Midway", .enabled = orlith_engine::cmd::has_doc,
     .run = +[](Session& s, const json&) -> orlith_core::Result<json, orlith_engine::EngineError> {
         (void)s.execute("cell.set", {{"cell", "A1"}, {"input", 9}});
         s.continue_calculation(std::chrono::milliseconds(20));
         throw std::runtime_error("failed midway");
     },
     .undoable = true},
};

TEST_F(PendingValues, AFailedCommandPutsBackWhatItsWorkbookHadLeftToCalculate) {
    // Calculating in slices, and stopped: each is put back as it was.
    for (const bool stopped : {false, true}) {
        set_a1_leaving_cells(stopped ? "4" : "3");
        if (stopped) outcome(session_, "formulas.stopCalculation");
        const auto& doc = session_.docs[0];
        const auto left = doc.calc.unfinished;
        ASSERT_FALSE(orlith_engine::cmd::execute_with(FAILING, session_, "edit.failMidway", json::object()));
        EXPECT_TRUE(doc.calc.unfinished == left) << doc.calc.unfinished.size() << " cells left, not " << left.size();
        EXPECT_EQ(doc.calc.held(), stopped);
        // F9 goes on with what the stop left.
        if (stopped) {
            ASSERT_EQ(outcome(session_, "formulas.calculateNow").rfind("error", 0), std::string::npos);
        }
        finish_in_slices();
        const auto& sheet = *doc.wb->sheet(0);
        for (std::uint32_t row = 0; row < SLOW_CELLS; ++row)
            ASSERT_EQ(sheet.value(row, 1), orlith_core::value::Value::number(stopped ? 4 : 3)) << "B" << row + 1;
    }
}

}  // namespace
