// The selection's commands on the grades sample with Grade filtered to "A", so that
// rows 2 and 6 show and rows 3 to 5 are hidden between them: what the user cannot
// see is left alone, and undo gives back exactly what was there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

// Gives the result as JSON text, or the message behind "error: ", so callers test for success by
// checking that the text does not start with "error".
std::string run(Session& session, const char* id, json params = json::object()) {
    auto result = session.execute(id, std::move(params));
    return result ? orlith_engine::json_text(*result) : "error: " + result.error().message();
}

json read(Session& session, const char* range) {
    return session.execute("sheet.read", {{"range", range}}).value()["values"];
}

// A key that is absent reads as null here, so the tests for a cell that is not bold compare with
// true instead of expecting false.
json bold(Session& session, const char* cell) {
    return session.execute("cell.get", {{"cell", cell}}).value()["style"]["font"]["bold"];
}

// Each test gets a new session with the filter already set; `before` holds the cells as they were
// at that point, to compare with after an undo.
class FilteredRows : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(run(session, "file.new", {{"sample", "grades"}}).rfind("error", 0), std::string::npos);
        // Six rows are hidden in the whole sample; the tests work on rows 2 to 6, where three of
        // them lie between two shown ones.
        ASSERT_EQ(run(session, "data.filterBy", {{"column", "G"}, {"values", {"A"}}}), R"({"hiddenRows":6})");
        before = read(session, "A1:K30");
    }

    // A failed assertion here leaves only this helper; the calling test goes on.
    void select(const char* range) {
        ASSERT_EQ(run(session, "selection.set", {{"range", range}}).rfind("error", 0), std::string::npos);
    }

    Session session;
    json before;
};

TEST_F(FilteredRows, CommandsOnTheSelectionTouchOnlyItsShownRows) {
    const struct {
        const char* what;
        const char* selected;
        const char* command;
        json params;
        const char* range;  // read after the command
        json expected;
    } cases[] = {
        {"Delete", "B2:B6", "edit.clearContents", json::object(), "B2:B6", {{nullptr}, {78}, {85}, {67}, {nullptr}}},
        {"Clear All", "B2:C6", "edit.clearAll", json::object(), "C2:C6", {{nullptr}, {82}, {91}, {72}, {nullptr}}},
        {"Ctrl+Enter", "H2:H6", "range.fill", {{"input", "X"}}, "H2:H6", {{"X"}, {nullptr}, {nullptr}, {nullptr}, {"X"}}},
        {"Ctrl+Enter with a formula", "H2:H6", "range.fill", {{"input", "=B2"}}, "H2:H6",
         {{92}, {nullptr}, {nullptr}, {nullptr}, {98}}},
        {"Ctrl+D", "B2:B6", "edit.fillDown", json::object(), "B2:B6", {{92}, {78}, {85}, {67}, {92}}},
        {"the fill handle", "B2:B2", "edit.autoFill", {{"source", "B2"}, {"target", "B2:B6"}, {"mode", "copy"}}, "B2:B6",
         {{92}, {78}, {85}, {67}, {92}}},
    };
    // The cases share one session, so each undo must bring back the starting state for the next
    // case. That is why a failed undo ends the test.
    for (const auto& c : cases) {
        select(c.selected);
        ASSERT_EQ(run(session, c.command, c.params).rfind("error", 0), std::string::npos) << c.what;
        // The formula case also shows that references move with the row: =B2 entered over H2:H6
        // becomes =B6 in row 6 and gives 98, not a second 92.
        EXPECT_EQ(read(session, c.range), c.expected) << c.what;
        EXPECT_EQ(read(session, "G3:G5"), json({{"C"}, {"B"}, {"C"}})) << c.what << ": the hidden grades stay";
        ASSERT_EQ(run(session, "edit.undo").rfind("error", 0), std::string::npos) << c.what;
        EXPECT_EQ(read(session, "A1:K30"), before) << c.what << ": undone";
    }
}

TEST_F(FilteredRows, FormattingSkipsTheHiddenRows) {
    select("B2:B6");
    ASSERT_EQ(run(session, "home.bold"), R"({"on":true})");
    EXPECT_EQ(bold(session, "B2"), true);
    EXPECT_EQ(bold(session, "B6"), true);
    EXPECT_NE(bold(session, "B4"), true);
    ASSERT_EQ(run(session, "edit.undo").rfind("error", 0), std::string::npos);
    EXPECT_NE(bold(session, "B2"), true);
}

// The shown rows of a copy arrive as one block; a paste into a filtered selection
// lands on its shown rows; a cut, which would carry the hidden rows along, is refused.
TEST_F(FilteredRows, CopyAndPasteCarryTheShownRowsOnly) {
    select("A2:B6");
    // The selection spans five rows, but the copy reports its packed block: rows 2 and 6 count as
    // two rows starting at A2.
    ASSERT_EQ(json::parse(run(session, "edit.copy"))["range"], "A2:B3") << "two rows";
    ASSERT_EQ(run(session, "edit.paste", {{"at", "J25"}}).rfind("error", 0), std::string::npos);
    // Row 27 must stay empty, as only two rows arrive. Its null pair also keeps the expected value
    // an array: a list made up only of pairs that start with a string would become a JSON object.
    EXPECT_EQ(read(session, "J25:K27"), json({{"Amara Okafor", 92}, {"Elif Yılmaz", 98}, {nullptr, nullptr}}));

    // A single copied cell is repeated over the shown rows of the target, here H2 and H6.
    select("J25");
    ASSERT_EQ(run(session, "edit.copy").rfind("error", 0), std::string::npos);
    select("H2:H6");
    ASSERT_EQ(run(session, "edit.paste").rfind("error", 0), std::string::npos);
    EXPECT_EQ(read(session, "H2:H6"),
              json({{"Amara Okafor"}, {nullptr}, {nullptr}, {nullptr}, {"Amara Okafor"}}));
    ASSERT_EQ(run(session, "edit.undo").rfind("error", 0), std::string::npos);
    EXPECT_EQ(read(session, "H2:H6"), json({{nullptr}, {nullptr}, {nullptr}, {nullptr}, {nullptr}}));

    select("A2:B6");
    EXPECT_EQ(run(session, "edit.cut"), "error: This action won't work on multiple selections.");
    // The refused cut leaves the clipboard as it was, still holding J25 from the last copy.
    EXPECT_EQ(session.clipboard->range.a1(), "J25");
}

// Rows hidden by hand are no filter's: the commands reach them as before.
TEST_F(FilteredRows, RowsHiddenByHandStayInReach) {
    ASSERT_EQ(run(session, "data.clearFilter").rfind("error", 0), std::string::npos);
    select("A3:A5");
    // These are the same three rows the filter had hidden, so how they were hidden is the only
    // difference from the Delete case above.
    ASSERT_EQ(run(session, "home.hideRows").rfind("error", 0), std::string::npos);
    select("B2:B6");
    ASSERT_EQ(run(session, "edit.clearContents"), "null");
    EXPECT_EQ(read(session, "B2:B6"), json({{nullptr}, {nullptr}, {nullptr}, {nullptr}, {nullptr}}));
}

}  // namespace
