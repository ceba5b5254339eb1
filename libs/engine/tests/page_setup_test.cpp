/*
 * Checks the single command that sets the whole page setup of a sheet in one call. Calls go
 * straight to execute_with and the print command table, which gives the tests typed errors and a
 * JSON reply. The main table builds its expectation by editing a copy of the settings from before
 * the call, so whatever a case does not mention must stay the same. Unlike mere out-of-range
 * numbers, which are often clamped, certain bad values refuse the call; then nothing is changed,
 * and no undo step is left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/execute.h"
#include "orlith_engine/cmd/print.h"
#include "orlith_model/doc/print_settings.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using nlohmann::json;
using orlith_core::addr::RangeRef;
using orlith_engine::Session;
using orlith_model::features::Orientation;
using orlith_model::features::PrintSettings;

constexpr const char* SETUP = "pageLayout.pageSetup";

// Sheet1 (active) and Sheet2.
Session two_sheets() {
    auto book = orlith_model::workbook::Workbook::make();
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

const orlith_model::sheet::Sheet& sheet_at(const Session& session, std::size_t index = 0) {
    return *session.active_doc()->wb->sheet(index);
}

// Errors keep their type here, so tests can read message(). The command id is fixed, which is why
// undo has to go through session.execute instead.
orlith_core::Result<json, orlith_engine::EngineError> setup(Session& session, json params) {
    return orlith_engine::cmd::execute_with(orlith_engine::cmd::print::specs(), session, SETUP, std::move(params));
}

std::string shown(const PrintSettings& settings) { return orlith_model::doc::serialize(settings)->dump(); }

// Dereferences the parse result without a check, so pass only text that is a valid range.
RangeRef range(const char* text) { return *RangeRef::parse(text); }

TEST(PageSetupCommand, ChangesOnlyWhatIsGiven) {
    struct Case {
        json before;  // applied first, when not null
        json params;
        // Receives the settings as they were before the call and applies just the expected
        // difference. An empty function states that the call must change nothing.
        std::function<void(PrintSettings&)> expect;
    };
    // A margin inside "margins" wins over the flat key, which is used only if the nested one is no
    // number. "header" and "footer" mean the text when given a string and the margin when given a
    // number. Scale rounds to the nearest whole number, so 84.5 gives 85 and 84.4 gives 84, then
    // stays within 10 to 400. A scale alone drops the fit; with fitWidth in the same call both are
    // kept, unless fitToPage is false. A fit side never given starts at 1, but one given as "x" or
    // 1.0 becomes 0.
    const Case cases[] = {
        {nullptr, {{"sheet", "sheet1"}}, [](PrintSettings&) {}},
        {nullptr, {{"margins", {{"left", 1}}}, {"left", 2}}, [](PrintSettings& s) { s.margins[0] = 1; }},
        {nullptr, {{"margins", {{"left", "x"}}}, {"left", 2}}, [](PrintSettings& s) { s.margins[0] = 2; }},
        {nullptr, {{"top", 0.5}}, [](PrintSettings& s) { s.margins[2] = 0.5; }},
        {nullptr, {{"header", "&CTitle"}}, [](PrintSettings& s) { s.header = "&CTitle"; }},
        {nullptr, {{"header", 0.4}}, [](PrintSettings& s) { s.margins[4] = 0.4; }},
        {nullptr, {{"right", 25}, {"footer", -0.0}}, [](PrintSettings& s) { s.margins[1] = 20, s.margins[5] = 0; }},
        {nullptr, {{"scale", 9}}, [](PrintSettings& s) { s.scale = 10; }},
        {nullptr, {{"scale", 84.5}}, [](PrintSettings& s) { s.scale = 85; }},
        {nullptr, {{"scale", 84.4}}, [](PrintSettings& s) { s.scale = 84; }},
        {nullptr, {{"scale", 1e9}}, [](PrintSettings& s) { s.scale = 400; }},
        {nullptr, {{"scale", "50"}}, [](PrintSettings&) {}},
        {{{"fitWidth", 1}, {"fitHeight", 3}}, {{"scale", 50}},
         [](PrintSettings& s) { s.scale = 50, s.fit_to.reset(); }},
        {nullptr, {{"fitWidth", 1}}, [](PrintSettings& s) { s.fit_to = {{1, 1}}; }},
        {{{"fitWidth", 1}, {"fitHeight", 3}}, {{"fitWidth", 2}}, [](PrintSettings& s) { s.fit_to = {{2, 3}}; }},
        {nullptr, {{"fitHeight", "x"}}, [](PrintSettings& s) { s.fit_to = {{1, 0}}; }},
        {nullptr, {{"fitWidth", 40'000}, {"fitHeight", 1.0}}, [](PrintSettings& s) { s.fit_to = {{32'767, 0}}; }},
        {nullptr, {{"fitWidth", -2}, {"fitHeight", 1e2}}, [](PrintSettings& s) { s.fit_to = {{0, 0}}; }},
        {nullptr, {{"scale", 80}, {"fitWidth", 1}}, [](PrintSettings& s) { s.scale = 80, s.fit_to = {{1, 1}}; }},
        {nullptr, {{"scale", 80}, {"fitWidth", 1}, {"fitToPage", false}}, [](PrintSettings& s) { s.scale = 80; }},
        {{{"scale", 70}}, {{"fitToPage", true}}, [](PrintSettings& s) { s.fit_to = {{1, 1}}; }},
        {nullptr, {{"paper", " Tabloid "}}, [](PrintSettings& s) { s.paper = "Tabloid"; }},
        {nullptr, {{"paper", "a4"}}, [](PrintSettings& s) { s.paper = "a4"; }},
        {nullptr, {{"paper", 5}, {"orientation", 1}}, [](PrintSettings&) {}},
        {nullptr, {{"orientation", "landscape"}}, [](PrintSettings& s) { s.orientation = Orientation::Landscape; }},
        {nullptr,
         {{"centerH", true}, {"centerV", true}, {"gridlines", true}, {"headings", "yes"}, {"footer", "&P"}},
         [](PrintSettings& s) { s.center_h = s.center_v = s.gridlines = true, s.footer = "&P"; }},
        {{{"printArea", "A1:C3"}}, {{"printArea", " "}}, [](PrintSettings& s) { s.print_area.reset(); }},
        {{{"printArea", "A1:C3"}}, {{"printArea", nullptr}}, [](PrintSettings& s) { s.print_area.reset(); }},
        // The sheet named in the text is not the one that changes.
        {nullptr, {{"printArea", "Sheet2!B2:D9"}}, [](PrintSettings& s) { s.print_area = range("B2:D9"); }},
        {nullptr, {{"titleRows", "1:2"}, {"titleCols", "'My Sheet'!$B:$C"}},
         [](PrintSettings& s) { s.title_rows = {{0, 1}}, s.title_cols = {{1, 2}}; }},
        {{{"titleRows", "3:4"}}, {{"titleRows", ""}}, [](PrintSettings& s) { s.title_rows.reset(); }},
        {nullptr, {{"rowBreaks", json::array({21, "41", 1, 21, -3, "a", " +7 ", 1'048'577, 2.0, "1048576"})}},
         [](PrintSettings& s) { s.row_breaks = {6, 20, 40, 1'048'575}; }},
        {nullptr, {{"colBreaks", json::array({"K", "$k", 5, "A", 1, "AAAA", " $$xfd ", 16'385, "XFE", 3.0})}},
         [](PrintSettings& s) { s.col_breaks = {4, 10, 16'383}; }},
        {{{"rowBreaks", json::array({5})}, {"colBreaks", json::array({"C"})}},
         {{"rowBreaks", json::array()}, {"colBreaks", "C"}}, [](PrintSettings& s) { s.row_breaks.clear(); }},
    };
    // Breaks arrive one-based, as numbers or text, and are stored zero-based, sorted and without
    // duplicates. In the row case 21 appears twice and gives one 20, "41" gives 40 and " +7 "
    // gives 6; 1 is dropped because nothing precedes it, and 1048577 because it is past the last
    // row. Columns work alike: "K" and "$k" both give 10. An empty list clears the breaks, while a
    // value that is no list leaves them alone.
    for (const Case& c : cases) {
        Session session = two_sheets();
        if (!c.before.is_null()) {
            ASSERT_TRUE(setup(session, c.before)) << c.before;
        }
        // Copied after the first call, so the expectation includes what "before" stored, such as
        // scale 70 surviving a later fitToPage.
        PrintSettings expected = sheet_at(session).print;
        c.expect(expected);

        const auto result = setup(session, c.params);
        ASSERT_TRUE(result) << c.params << ": " << result.error().message();
        const PrintSettings& got = sheet_at(session).print;
        EXPECT_EQ(got, expected) << c.params << "\n got  " << shown(got) << "\n want " << shown(expected);
        // Negative zero equals zero in the comparison above, so only the sign bit shows whether a
        // footer margin of -0.0 was stored as plain 0.
        for (double margin : got.margins) EXPECT_FALSE(std::signbit(margin)) << c.params;
        EXPECT_EQ(sheet_at(session, 1).print, PrintSettings{}) << c.params;
        // The reply is the full set of settings after the change, not just the fields that were
        // given.
        EXPECT_EQ(*result, *orlith_model::doc::serialize(got)) << c.params;
    }
}

TEST(PageSetupCommand, CutsHeaderAndFooterAtTwoHundredFiftyFiveCharacters) {
    std::string long_text;
    for (int i = 0; i < 300; ++i) long_text += "é";
    Session session = two_sheets();
    ASSERT_TRUE(setup(session, {{"header", long_text}, {"footer", "short"}}));
    // Each character takes two bytes, so the limit of 255 characters lies at byte 510.
    EXPECT_EQ(sheet_at(session).print.header, long_text.substr(0, 255 * 2));
    EXPECT_EQ(sheet_at(session).print.footer, "short");
}

TEST(PageSetupCommand, ChangesTheNamedSheet) {
    Session session = two_sheets();
    ASSERT_TRUE(setup(session, {{"sheet", "Sheet2"}, {"orientation", "landscape"}}));
    EXPECT_EQ(sheet_at(session, 1).print.orientation, Orientation::Landscape);
    EXPECT_EQ(sheet_at(session, 0).print, PrintSettings{});
    // An unknown sheet name is an error; the command does not fall back to the active sheet.
    EXPECT_FALSE(setup(session, {{"sheet", "Sheet3"}}));
}

TEST(PageSetupCommand, RefusesTheFirstBadParameterAndChangesNothing) {
    struct Case {
        json params;
        std::string message;
    };
    // Messages quote the value exactly as given, so " Folio" keeps its space even though valid
    // paper names are trimmed. The last cases hold two bad values each. JSON objects here sort
    // their keys, so "left" comes before "paper", yet the paper is reported: the command follows
    // its own order, with paper before margins, and margins and titles before the print area.
    const Case cases[] = {
        {{{"left", -0.1}}, "margin `left` must be a non-negative number of inches"},
        {{{"margins", {{"footer", -1}}}}, "margin `footer` must be a non-negative number of inches"},
        {{{"top", std::numeric_limits<double>::infinity()}}, "margin `top` must be a non-negative number of inches"},
        {{{"paper", "Folio"}}, "unknown paper size `Folio`"},
        {{{"paper", " Folio"}}, "unknown paper size ` Folio`"},
        {{{"orientation", "Landscape"}, {"paper", "A4"}},
         "orientation must be portrait or landscape, not `Landscape`"},
        {{{"printArea", 5}}, "`printArea` must be a range like \"A1:F50\""},
        {{{"printArea", "B2:"}}, "`printArea` is not a range: `B2:`"},
        {{{"titleRows", "x"}}, "`titleRows` is not a row range: `x`"},
        {{{"titleRows", 3}}, "`titleRows` must be text like \"1:2\""},
        {{{"titleCols", "Sheet1!"}}, "`titleCols` is not a column range: `Sheet1!`"},
        {{{"titleCols", true}}, "`titleCols` must be text like \"A:B\""},
        // Checked in a fixed order, whatever the order of the keys.
        {{{"left", -1}, {"paper", "Folio"}}, "unknown paper size `Folio`"},
        {{{"printArea", 5}, {"left", -1}}, "margin `left` must be a non-negative number of inches"},
        {{{"printArea", 5}, {"titleCols", 5}}, "`titleCols` must be text like \"A:B\""},
    };
    for (const Case& c : cases) {
        Session session = two_sheets();
        json params = c.params;
        // Scale 50 would be accepted on its own. Finding default settings afterwards proves that
        // checking is finished before anything is written.
        params["scale"] = 50;  // a good change that must not happen either
        const auto result = setup(session, params);
        ASSERT_FALSE(result) << c.params;
        EXPECT_EQ(result.error().message(), "invalid parameters for `pageLayout.pageSetup`: " + c.message);
        EXPECT_EQ(sheet_at(session).print, PrintSettings{}) << c.params;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.params;
    }
}

TEST(PageSetupCommand, OneCallIsOneUndoStepAndAReadIsNone) {
    Session session = two_sheets();
    // An empty call serves as a read and returns the current settings. The reply writes "Portrait"
    // with a capital and margins as a list, while the parameter takes lower-case "portrait" and
    // margins by name.
    auto read = setup(session, json::object());
    ASSERT_TRUE(read);
    EXPECT_EQ((*read)["paper"], "Letter");
    EXPECT_EQ((*read)["orientation"], "Portrait");
    EXPECT_EQ((*read)["scale"], 100);
    EXPECT_EQ((*read)["margins"][0], 0.7);
    // A list has no keys to look up, so it behaves like an empty call rather than an error.
    const auto not_an_object = setup(session, json::array({"paper", "A4"}));
    ASSERT_TRUE(not_an_object);
    EXPECT_EQ(*not_an_object, *read);
    EXPECT_TRUE(session.active_doc()->undo.empty());

    // Four unrelated settings change together; a single undo must bring them all back to the
    // defaults.
    const json change = {{"paper", "A4"}, {"left", 1}, {"rowBreaks", json::array({10})}, {"printArea", "A1:B2"}};
    ASSERT_TRUE(setup(session, change));
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    ASSERT_TRUE(session.execute("edit.undo", json::object()));
    EXPECT_EQ(sheet_at(session).print, PrintSettings{});
}

}  // namespace
