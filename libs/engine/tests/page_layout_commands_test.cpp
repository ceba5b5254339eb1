/*
 * Runs page layout commands by id through a session, as a caller of the engine would, then checks
 * what they left in the sheet's print settings. Table cases replay one or more steps in a fresh
 * session and compare the settings as one line of text, so a field that changes by accident fails
 * the case too. The header and footer command is checked mainly by its JSON reply, together with
 * the undo stack, which must not grow when a call fails or changes nothing. Other tests cover
 * failing references, a session with no workbook, and cuts of long text that must fall between
 * characters.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/json_text.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"
#include "orlith_model/features/print_settings.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "sheet_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::features::Orientation;
using orlith_model::features::PrintSettings;

Session open_session() {
    Session session;
    session.new_workbook();
    return session;
}

// Gives a reference into the session's workbook, so it needs an open document and shows the state
// of that moment only. A test that compares before and after a command has to copy the settings
// first.
const PrintSettings& print_of(const Session& session, std::size_t index = 0) {
    return session.active_doc()->wb->sheet(index)->print;
}

// Folds both outcomes into one string: the reply as JSON text, or the message after "error: ". A
// command that succeeds with nothing to return therefore reads as "null", which is what the
// setting steps below assert.
std::string run(Session& session, std::string_view id, json params = json::object()) {
    auto result = session.run(id, std::move(params));
    return result ? orlith_engine::json_text(*result) : "error: " + result.error();
}

// A template because it serves the title rows, the title columns and the fit-to pair alike. Title
// lines print as stored, zero-based with both ends included: rows "1:1" show as 0-0 and columns
// "A:B" as 0-1.
template <typename Pair>
std::string lines_text(const std::optional<Pair>& lines) {
    return lines ? std::to_string(lines->first) + "-" + std::to_string(lines->second) : "none";
}

// Each number brings its own leading space, and so does " none". That is why the labels in
// settings_text end without a space before a list.
std::string list_text(const std::vector<std::uint32_t>& list) {
    std::string out;
    for (const std::uint32_t line : list) out += " " + std::to_string(line);
    return out.empty() ? " none" : out;
}

// The fields the page setup commands write, one line of text.
std::string settings_text(const PrintSettings& print) {
    std::ostringstream out;
    out << (print.orientation == Orientation::Landscape ? "landscape" : "portrait") << " | " << print.paper << " |";
    // The order is left, right, top, bottom, header, footer. The case with top 30 and bottom -1
    // shows it: the third number becomes 20 and the fourth 0.
    for (const double inches : print.margins) out << ' ' << inches;
    out << " | area " << (print.print_area ? print.print_area->a1() : "none");
    out << " | titles " << lines_text(print.title_rows) << " " << lines_text(print.title_cols);
    // The fit pair is width, then height, with 0 for a side that was missing or could not be used:
    // width 1 alone prints as "fit 1-0", while "none" means that no fit is stored at all.
    out << " | scale " << print.scale << " fit " << lines_text(print.fit_to);
    out << " | breaks" << list_text(print.row_breaks) << " /" << list_text(print.col_breaks);
    return out.str();
}

struct Step {
    std::string_view id;
    // A braced list of key and value pairs turns into a JSON object here. A call without
    // parameters needs json::object(), as empty braces would give null instead.
    json params;
};

struct Case {
    // Run in order in one session, so a later step shows what it keeps, replaces or clears of an
    // earlier one. The list must hold at least one step, because the failure message reads the
    // last one.
    std::vector<Step> steps;
    std::string_view settings;  // of the active sheet after the steps
};

// These commands accept odd values rather than failing. An unknown orientation falls back to
// portrait and a paper that is no text to Letter, but an unknown margin preset leaves the margins
// alone. Numbers are clamped and cut to whole ones where needed: scale 5 becomes 10, 150.9 becomes
// 150 and 1000 becomes 400, and a fit width of 100000 becomes 32767. A scale given alone drops the
// stored fit, while a width given alone keeps the stored scale. Print titles are replaced as a
// pair, so giving only rows clears the columns.
TEST(PageSetup, LenientReadersStoreWhatTheyUnderstand) {
    // A new sheet, for comparison:
    // "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"
    const Case cases[] = {
        {{{"pageLayout.orientation", {{"orientation", "landscape"}}}},
         "landscape | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.orientation", {{"orientation", "landscape"}}}, {"pageLayout.orientation", {{"orientation", "Landscape"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.orientation", {{"orientation", "landscape"}}}, {"pageLayout.orientation", json::object()}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.size", {{"paper", "a4"}}}},
         "portrait | a4 | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.size", {{"paper", "a4"}}}, {"pageLayout.size", {{"paper", 4}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.margins", {{"preset", "wide"}, {"left", 2.5}}}},
         "portrait | Letter | 2.5 1 1 1 0.5 0.5 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.margins", {{"top", 30}, {"bottom", -1}, {"left", "3"}}}},
         "portrait | Letter | 0.7 0.7 20 0 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.margins", {{"preset", "narrow"}}}, {"pageLayout.margins", {{"preset", "Wide"}}}},
         "portrait | Letter | 0.25 0.25 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.printArea", {{"range", "A1:F50"}, {"clear", false}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area A1:F50 | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.printArea", {{"range", "A1:F50"}}}, {"pageLayout.printArea", {{"clear", true}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        // Only the first of several ranges; "clear" that is no boolean is false.
        {{{"pageLayout.printArea", {{"range", "C3:B2,E5"}, {"clear", "yes"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area B2:C3 | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.printTitles", {{"rows", "1:1"}, {"cols", "A:B"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles 0-0 0-1 | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.printTitles", {{"rows", "1:1"}, {"cols", "A:B"}}}, {"pageLayout.printTitles", {{"rows", "2:3"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles 1-2 none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.printTitles", {{"rows", "1:1"}}}, {"pageLayout.printTitles", {{"rows", "x"}, {"cols", "B3:C9"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none 1-2 | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.scaleToFit", {{"width", 2}}}, {"pageLayout.scaleToFit", {{"scale", 5}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 10 fit none | breaks none / none"},
        {{{"pageLayout.scaleToFit", {{"scale", 150.9}}}, {"pageLayout.scaleToFit", {{"width", 1}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 150 fit 1-0 | breaks none / none"},
        {{{"pageLayout.scaleToFit", {{"width", 1.5}, {"height", -2}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit 0-0 | breaks none / none"},
        {{{"pageLayout.scaleToFit", {{"width", 100000}, {"height", nullptr}, {"scale", 1000}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 400 fit 32767-0 | breaks none / none"},
        {{{"pageLayout.scaleToFit", {{"width", 3}}}, {"pageLayout.scaleToFit", json::object()}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit 3-0 | breaks none / none"},
        {{{"pageLayout.breaks", {{"cell", "C7"}}}, {"pageLayout.breaks", {{"cell", "C7"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks 6 / 2"},
        {{{"pageLayout.breaks", {{"cell", "E9"}}}, {"pageLayout.breaks", {{"cell", "C7"}}}, {"pageLayout.breaks", {{"cell", "D8"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks 6 7 8 / 2 3 4"},
        {{{"pageLayout.breaks", {{"cell", "C7"}}}, {"pageLayout.breaks", {{"cell", "C7"}, {"remove", true}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.breaks", {{"cell", "C7"}}}, {"pageLayout.breaks", {{"cell", "E9"}}}, {"pageLayout.breaks", {{"reset", true}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks none / none"},
        {{{"pageLayout.breaks", {{"cell", "C7"}, {"insert", true}, {"remove", true}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks 6 / 2"},
        {{{"pageLayout.breaks", {{"cell", "A5"}}}, {"pageLayout.breaks", {{"cell", "A1"}}}},
         "portrait | Letter | 0.7 0.7 0.75 0.75 0.3 0.3 | area none | titles none none | scale 100 fit none | breaks 4 / none"},
    };
    for (const Case& c : cases) {
        Session session = open_session();
        // The assertion ends the whole test at the first failing step, since the settings compared
        // afterwards would mean nothing.
        for (const Step& step : c.steps) ASSERT_EQ(run(session, step.id, step.params), "null") << step.id << step.params;
        EXPECT_EQ(settings_text(print_of(session)), c.settings) << json(c.steps.back().params);
    }
}

TEST(PageSetup, BreaksDefaultToTheActiveCellAndUndoAsOneStep) {
    Session session = open_session();
    // D4 is row 3 and column 3 counted from zero, so both lists are expected to hold a single 3.
    session.active_doc()->sel = orlith_engine::selection::Selection::at(orlith_engine::testing::cell("D4"));
    // With no "cell" in the parameters the command has to take its position from the selection set
    // above.
    ASSERT_EQ(run(session, "pageLayout.breaks"), "null");
    EXPECT_EQ(print_of(session).row_breaks, std::vector<std::uint32_t>{3});
    EXPECT_EQ(print_of(session).col_breaks, std::vector<std::uint32_t>{3});
    // The reply carries the label of the undone step, so renaming that label in the command breaks
    // this line.
    EXPECT_EQ(run(session, "edit.undo"), R"({"undone":"Breaks"})");
    EXPECT_TRUE(print_of(session).row_breaks.empty());
}

TEST(PageSetup, FailuresLeaveTheSettingsAsTheyWere) {
    struct Failure {
        std::string_view id;
        json params;
        std::string_view error;
    };
    const Failure failures[] = {
        // A bad reference fails even where the command would not use it.
        {"pageLayout.printArea", {{"range", "x"}, {"clear", true}}, "invalid parameters for `range`: not a range: `x`"},
        {"pageLayout.breaks", {{"cell", "nope"}, {"reset", true}},
         "invalid parameters for `cell`: invalid cell reference `nope` for `cell`"},
    };
    for (const Failure& f : failures) {
        Session session = open_session();
        // The print area and the breaks are filled first. On a fresh sheet a failing call that
        // still cleared them would go unnoticed, because there would be nothing to lose.
        ASSERT_EQ(run(session, "pageLayout.printArea", {{"range", "B2"}}), "null");
        ASSERT_EQ(run(session, "pageLayout.breaks", {{"cell", "B2"}}), "null");
        // A copy, not a reference: print_of points into the live session, and a reference could
        // end up compared with itself.
        const PrintSettings before = print_of(session);
        EXPECT_EQ(run(session, f.id, f.params), std::string("error: ") + std::string(f.error)) << f.id;
        EXPECT_EQ(print_of(session), before) << f.id;
    }

    // This session never gets a workbook. The commands run with empty parameters and must report
    // the missing workbook under their own id.
    Session empty;
    for (const std::string_view id : {"pageLayout.margins", "pageLayout.breaks", "pageLayout.headerFooter"})
        EXPECT_EQ(run(empty, id), "error: command `" + std::string(id) + "` is not available right now: no workbook open");
}

struct HfCase {
    // Stored by a whole-text call, which takes the string as it is. "old" thus has no section
    // mark, and the next section edit treats it as the centre: adding X on the right gives
    // "&Cold&RX".
    std::string_view header;  // stored before the call
    json params;
    std::string reply;  // the eight values, or the error
};

// Builds the expected reply text. Both sides are compared as strings, which works because
// nlohmann::json sorts object keys, so the order written here does not matter. The flags stay
// false even when a first-page footer is passed, as setting that text does not switch on
// differentFirst.
std::string hf_reply(std::string_view header, std::string_view footer = "", std::string_view first_footer = "") {
    json out = {{"header", header},       {"footer", footer},         {"differentFirst", false},
                {"differentOddEven", false}, {"firstHeader", ""},       {"firstFooter", first_footer},
                {"evenHeader", ""},         {"evenFooter", ""}};
    return out.dump();
}

TEST(HeaderFooterCommand, EditsWholeTextsOrOneSection) {
    const std::string long_header(300, 'x');
    // A section edit starts when "part" or "section" is given; the missing one defaults to header
    // or center, and missing text counts as empty, which removes the section. Edited text has
    // &[Page] turned into &P and a lone & at the end doubled, while whole texts are stored
    // unchanged apart from the cut at 255 characters. The sheet is looked up first, then part,
    // section and page are checked in that order. Without a section edit a bad "page" is ignored,
    // as the "keep" case with "last" shows.
    const HfCase cases[] = {
        {"&CMid", {{"part", "header"}, {"section", "left"}, {"text", "Page &[Page] of &[Pages]"}},
         hf_reply("&LPage &P of &N&CMid")},
        {"&La&Cb&Rc", {{"part", "header"}, {"section", "center"}, {"text", ""}}, hf_reply("&La&Rc")},
        {"&La&Cb&Rc", {{"section", "centre"}}, hf_reply("&La&Rc")},
        {"old", {{"section", "right"}, {"text", "X"}}, hf_reply("&Cold&RX")},
        {"old", {{"part", "footer"}, {"text", "A&"}}, hf_reply("old", "&CA&&")},
        {"", {{"part", "footer"}, {"page", "first"}, {"text", "&P"}}, hf_reply("", "", "&C&P")},
        {"", {{"header", "Page &[Page]"}}, hf_reply("Page &[Page]")},
        {"", {{"header", long_header}}, hf_reply(long_header.substr(0, 255))},
        // Whole texts first, then the section.
        {"", {{"header", "&Lleft"}, {"section", "right"}, {"text", "R"}}, hf_reply("&Lleft&RR")},
        {"keep", {{"page", "last"}, {"text", "X"}}, hf_reply("keep")},
        {"keep", json::object(), hf_reply("keep")},
        {"", {{"part", "Header"}, {"page", "last"}},
         "error: invalid parameters for `pageLayout.headerFooter`: `part` must be header or footer, not `Header`"},
        {"", {{"part", "footer"}, {"section", "middle"}, {"page", "last"}},
         "error: invalid parameters for `pageLayout.headerFooter`: `section` must be left, center or right, not "
         "`middle`"},
        {"", {{"part", "footer"}, {"page", "last"}},
         "error: invalid parameters for `pageLayout.headerFooter`: `page` must be odd, even or first, not `last`"},
        {"", {{"sheet", "Nope"}, {"part", "Header"}}, "error: invalid parameters for `sheet`: no sheet named `Nope`"},
    };
    for (const HfCase& c : cases) {
        Session session = open_session();
        ASSERT_EQ(run(session, "pageLayout.headerFooter", {{"header", c.header}}), hf_reply(c.header));
        // Counted after the header is stored, so that the step made by the preparation is not
        // charged to the call under test.
        const std::size_t undo_steps = session.active_doc()->undo.size();
        const std::string reply = run(session, "pageLayout.headerFooter", c.params);
        EXPECT_EQ(reply, c.reply) << c.params;
        // The reply itself tells whether anything changed: if it is an error or still describes
        // the stored header alone, no undo step may have been added.
        if (reply.starts_with("error") || reply == hf_reply(c.header)) {
            EXPECT_EQ(session.active_doc()->undo.size(), undo_steps) << "nothing changed: " << c.params;
        }
    }
}

TEST(HeaderFooterCommand, CutsWholeCharactersOnTheNamedSheet) {
    auto book = orlith_model::workbook::Workbook::make();
    // The second sheet has to be added before the book is moved into the document below.
    book.sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));

    std::string wide;  // two bytes a character
    for (int i = 0; i < 300; ++i) wide += "é";
    // The sheet is found by name whatever the letter case, here "sheet2" for "Sheet2"; further
    // down it is picked by its zero-based index instead.
    ASSERT_FALSE(run(session, "pageLayout.headerFooter", {{"sheet", "sheet2"}, {"footer", wide}}).starts_with("error"));
    // 255 characters of two bytes each are 510 bytes. A limit counted in bytes would store only
    // half of that.
    EXPECT_EQ(print_of(session, 1).footer, wide.substr(0, 510));
    // The joined text is cut too: "&C" and 255 characters leave room for 253.
    ASSERT_FALSE(run(session, "pageLayout.headerFooter", {{"sheet", 1}, {"part", "footer"}, {"text", wide}})
                     .starts_with("error"));
    // The section mark counts toward the limit: two characters for "&C" plus 253 of two bytes, so
    // 506 bytes follow the mark.
    EXPECT_EQ(print_of(session, 1).footer, "&C" + wide.substr(0, 506));
    EXPECT_EQ(print_of(session, 0), PrintSettings{});
}

}  // namespace
