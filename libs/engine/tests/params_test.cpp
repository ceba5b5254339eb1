/*
 * Tests the helpers that commands share for reading JSON parameters: typed values, sheet names
 * inside references, target sheets and ranges, single cells and anchor modes. The typed readers
 * give no value on a mismatch, while the reference helpers return an error that the tests compare
 * word for word. Choosing the sheet comes first in the chain: an explicit "sheet", then a name in
 * the reference, then the active sheet, and a cell is afterwards checked against that choice.
 * Further cases pin down which helpers work without an open workbook.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::DocState;
using orlith_engine::Session;
using orlith_model::features::AnchorMode;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;
namespace cmd = orlith_engine::cmd;

// Sheet1 (active) and Sheet2, with the selection D4 on Sheet1.
Session two_sheets() {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Book1"));
    // D4 is what target_ranges falls back to when the parameters hold no usable reference.
    session.docs[0].sel = orlith_engine::selection::Selection::at(cell("D4"));
    return session;
}

template <typename T>
std::string failure(const orlith_core::Result<T, orlith_engine::EngineError>& result) {
    // Success gives an empty string, so comparing with "" asserts that a call succeeded and prints
    // the message if it did not.
    return result ? "" : result.error().message();
}

// The parser keeps 7.0 and 1e3 as floating-point numbers, so the integer reader refuses them
// although their values are whole. The double reader takes integers as well.
TEST(Params, TypedReadersTakeOnlyTheirOwnJsonType) {
    const json params = json::parse(R"({"t": true, "one": 1, "neg": -7, "frac": 7.0, "exp": 1e3, "big": 5000000000,
        "text": "7", "null": null, "Seven": 7, "seven": 7})");
    EXPECT_EQ(cmd::bool_param(params, "t"), true);
    EXPECT_EQ(cmd::bool_param(params, "one"), std::nullopt);
    EXPECT_EQ(cmd::bool_param(params, "text"), std::nullopt);

    EXPECT_EQ(cmd::u32_param(params, "seven"), 7u);
    // 5000000000 does not fit into 32 bits and is clamped to the largest value instead of
    // wrapping. Negative numbers are refused, not clamped.
    EXPECT_EQ(cmd::u32_param(params, "big"), 4294967295u);
    for (const char* key : {"neg", "frac", "exp", "text", "null", "missing", "SEVEN"})
        EXPECT_EQ(cmd::u32_param(params, key), std::nullopt) << key;
    EXPECT_EQ(cmd::u32_param(json{{"n", 3}}, "n"), 3u) << "a signed literal built in code";
    EXPECT_EQ(cmd::u32_param(json{{"n", -3}}, "n"), std::nullopt);

    EXPECT_EQ(cmd::f64_param(params, "neg"), -7.0);
    EXPECT_EQ(cmd::f64_param(params, "exp"), 1000.0);
    EXPECT_EQ(cmd::f64_param(params, "big"), 5e9);
    EXPECT_EQ(cmd::f64_param(params, "text"), std::nullopt);

    EXPECT_EQ(cmd::str_param(params, "text"), "7");
    EXPECT_EQ(cmd::str_param(params, "one"), std::nullopt);
    EXPECT_EQ(cmd::str_param(json::array({"text"}), "text"), std::nullopt) << "a list has no keys";
    EXPECT_EQ(cmd::u32_param(json(7), "n"), std::nullopt);
}

// Splitting at the last bang means that a list with two qualified pieces is not understood piece
// by piece: "Sheet2!A1,Sheet2!B2" yields the sheet "Sheet2!A1,Sheet2". A text without a bang has
// no sheet, which differs from the empty name that "!A1" gives.
TEST(Params, SplitSheetUnquotesThePartBeforeTheLastBang) {
    const struct {
        const char* text;
        std::optional<std::string> sheet;
        const char* rest;
    } cases[] = {
        {"'Q1 ''24'!B2", "Q1 '24", "B2"},
        {"Sheet2!", "Sheet2", ""},
        {"A1", std::nullopt, "A1"},
        {"''Sheet1''!A1", "Sheet1", "A1"},
        {"Sheet2!A1,Sheet2!B2", "Sheet2!A1,Sheet2", "B2"},
        {"!A1", "", "A1"},
    };
    for (const auto& c : cases) {
        const cmd::SheetSplit split = cmd::split_sheet(c.text);
        EXPECT_EQ(split.sheet, c.sheet) << c.text;
        EXPECT_EQ(split.rest, c.rest) << c.text;
    }
}

TEST(Params, TargetSheetFromSheetThenReferenceThenActive) {
    const struct {
        const char* params;
        std::size_t sheet;
        const char* error;  // null: succeeds
    } cases[] = {
        {R"({})", 0, nullptr},
        {R"({"sheet": 1})", 1, nullptr},
        {R"({"sheet": 1.0})", 0, nullptr},
        {R"({"sheet": -1, "range": "Sheet2!A1"})", 1, nullptr},
        {R"({"sheet": "SHEET2"})", 1, nullptr},
        {R"({"sheet": 5})", 0, "invalid parameters for `sheet`: no such sheet"},
        {R"({"sheet": "Nope"})", 0, "invalid parameters for `sheet`: no sheet named `Nope`"},
        {R"({"Sheet": 1})", 0, nullptr},
        {R"({"range": "Sheet2!A1:B2,D4"})", 1, nullptr},
        {R"({"range": "'sheet2'!A1"})", 1, nullptr},
        {R"({"range": "Sheet2!A1,Sheet2!B2"})", 0,
         "invalid parameters for `range`: no sheet named `Sheet2!A1,Sheet2`"},
        {R"({"cell": "Sheet2!C3"})", 1, nullptr},
        {R"({"cell": "Nope!C3"})", 0, "invalid parameters for `range`: no sheet named `Nope`"},
        {R"({"range": "A1:B2", "cell": "Sheet2!C3"})", 0, nullptr},
        {R"({"range": 5, "cell": "Sheet2!C3"})", 1, nullptr},
    };
    // Shared by all cases, so the expected 0 relies on Sheet1 staying active.
    Session session = two_sheets();
    for (const auto& c : cases) {
        const auto sheet = cmd::target_sheet(session, json::parse(c.params));
        if (c.error) {
            EXPECT_EQ(failure(sheet), c.error) << c.params;
        } else {
            ASSERT_TRUE(sheet) << c.params << ": " << failure(sheet);
            EXPECT_EQ(*sheet, c.sheet) << c.params;
        }
    }
}

// Only the sheet name before the last bang is cut off, so "Sheet2!A1,Sheet2!B2" leaves just B2.
// Pieces are trimmed for reading but quoted untrimmed in errors, as ` X0 ` shows. Order and
// duplicates are kept, and an empty piece is an error.
TEST(Params, TargetRangesReadsEveryPieceInOrder) {
    const struct {
        const char* params;
        const char* ranges;  // joined with ","
        const char* error;
    } cases[] = {
        {R"({"range": "Sheet2!A1:B2,D4"})", "A1:B2,D4", nullptr},
        {R"({"range": "Sheet2!A1,Sheet2!B2"})", "B2", nullptr},
        {R"({"range": " A1 , B2 "})", "A1,B2", nullptr},
        {R"({"range": "B:C,3:5,A1,A1"})", "B:C,3:5,A1,A1", nullptr},
        {R"({"range": "A1,,B2"})", nullptr, "invalid parameters for `range`: not a range: ``"},
        {R"({"range": ""})", nullptr, "invalid parameters for `range`: not a range: ``"},
        {R"({"range": "A1, X0 "})", nullptr, "invalid parameters for `range`: not a range: ` X0 `"},
        {R"({"cell": "C3"})", "C3", nullptr},
        {R"({"range": null})", "D4", nullptr},
        {R"({})", "D4", nullptr},
    };
    Session session = two_sheets();
    for (const auto& c : cases) {
        const auto ranges = cmd::target_ranges(session, json::parse(c.params));
        if (c.error) {
            EXPECT_EQ(failure(ranges), c.error) << c.params;
            // The expected ranges are a null pointer in failing cases and must not reach the
            // comparison below.
            continue;
        }
        ASSERT_TRUE(ranges) << c.params << ": " << failure(ranges);
        std::string joined;
        for (const auto& range : *ranges) joined += (joined.empty() ? "" : ",") + range.a1();
        EXPECT_EQ(joined, c.ranges) << c.params;
    }
}

TEST(Params, CellParamIsOneCellOnTheCommandsSheet) {
    const struct {
        json value;
        std::size_t sheet;
        // Success has two forms: a cell, or nothing when the parameter is null or missing.
        std::optional<std::string> cell;  // absent: no cell
        const char* error;
    } cases[] = {
        {"b2", 0, "B2", nullptr},
        {"$B$2", 0, "B2", nullptr},
        {"XFD1048576", 0, "XFD1048576", nullptr},
        {"sheet2!C3", 1, "C3", nullptr},
        {nullptr, 0, std::nullopt, nullptr},
        {"B2:C3", 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference `B2:C3` for `at`"},
        {" B2", 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference ` B2` for `at`"},
        {"XFE1", 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference `XFE1` for `at`"},
        {"A0", 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference `A0` for `at`"},
        {"A1048577", 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference `A1048577` for `at`"},
        {5, 0, std::nullopt, "invalid parameters for `cell`: invalid cell reference `5` for `at`"},
        {json::array({"B2"}), 0, std::nullopt,
         "invalid parameters for `cell`: invalid cell reference `[\"B2\"]` for `at`"},
        {"Sheet2!C3", 0, std::nullopt,
         "invalid parameters for `cell`: `Sheet2!C3` for `at` names a sheet other than the one this command works on"},
        {"Nope!C3", 0, std::nullopt,
         "invalid parameters for `cell`: `Nope!C3` for `at` names a sheet other than the one this command works on"},
    };
    Session session = two_sheets();
    for (const auto& c : cases) {
        // The key "at" differs from "cell" to show which part of the message is fixed and which
        // repeats the key that was asked for.
        const auto cell_ref = cmd::cell_param_on(session, json{{"at", c.value}}, "at", c.sheet);
        if (c.error) {
            EXPECT_EQ(failure(cell_ref), c.error) << c.value;
            continue;
        }
        ASSERT_TRUE(cell_ref) << c.value << ": " << failure(cell_ref);
        // Two layers are unwrapped: the result first, then the optional cell inside it.
        const std::optional<std::string> got = *cell_ref ? std::optional((*cell_ref)->a1()) : std::nullopt;
        EXPECT_EQ(got, c.cell) << c.value;
    }
    EXPECT_EQ(failure(cmd::cell_param_on(session, json::object(), "cell", 0)), "");
}

TEST(Params, RangeWinsOverCellForTheSheetSoAQualifiedCellMustMatchIt) {
    Session session = two_sheets();
    const json params = {{"range", "A1:B2"}, {"cell", "Sheet2!C3"}};
    // Gives Sheet1, because the unqualified range settles on the active sheet before the cell is
    // considered. The cell on Sheet2 then conflicts with it.
    const auto sheet = cmd::target_sheet(session, params);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(failure(cmd::cell_param_on(session, params, "cell", *sheet)),
              "invalid parameters for `cell`: `Sheet2!C3` for `cell` names a sheet other than the one this command "
              "works on");
    // With Sheet2 active the same range resolves to that sheet, so the same parameters now agree.
    session.docs[0].wb_switch_sheet(1);
    EXPECT_EQ(failure(cmd::cell_param(session, params, "cell")), "");
}

TEST(Params, HelpersNeedingADocumentFailWithoutOne) {
    Session session;
    const json qualified = {{"cell", "Sheet1!A1"}};
    EXPECT_EQ(failure(cmd::target_sheet(session, json::object())), "no workbook open");
    EXPECT_EQ(failure(cmd::target_ranges(session, json::object())), "no workbook open");
    // A qualified cell succeeds without a document because the sheet name is only cut off, not
    // looked up, and no selection is needed.
    EXPECT_EQ(failure(cmd::target_ranges(session, qualified)), "");
    EXPECT_EQ(failure(cmd::cell_param(session, json{{"cell", "A1"}}, "cell")), "no workbook open");
    // The sheet index is passed in, so a plain cell needs no document. The qualified one below
    // does, since its name has to be matched to a sheet.
    EXPECT_EQ(failure(cmd::cell_param_on(session, json{{"cell", "A1"}}, "cell", 0)), "");
    EXPECT_EQ(failure(cmd::cell_param_on(session, qualified, "cell", 0)), "no workbook open");
}

TEST(Params, AnchorModeReadsTheKnownSpellings) {
    const struct {
        json params;
        std::optional<AnchorMode> mode;
    } cases[] = {
        {{{"mode", "moveAndSize"}}, AnchorMode::MoveAndSize},
        {{{"mode", "Move And Size"}}, AnchorMode::MoveAndSize},
        {{{"mode", "twoCell"}}, AnchorMode::MoveAndSize},
        {{{"mode", "move_only"}}, AnchorMode::MoveOnly},
        {{{"mode", "Move-but-don't-size"}}, AnchorMode::MoveOnly},
        {{{"mode", "Don't move or size with cells"}}, AnchorMode::Absolute},
        {{{"mode", "none"}}, AnchorMode::Absolute},
        {{{"mode", "move and size with cells"}}, std::nullopt},
        {{{"mode", "absolute!"}}, std::nullopt},
        {{{"mode", 1}, {"anchorMode", "oneCell"}}, AnchorMode::MoveOnly},
        {{{"mode", "absolute"}, {"anchorMode", "oneCell"}}, AnchorMode::Absolute},
        {{{"Mode", "absolute"}}, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(cmd::anchor_mode_param(c.params), c.mode) << c.params;
}

}  // namespace
