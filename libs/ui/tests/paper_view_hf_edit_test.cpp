/*
 * Covers the editing of headers and footers without drawing: page numbering, the choice of text,
 * and the life of an edit. begin splits a band's code string into three section texts with
 * readable fields, commit joins them back and sends a command only if something changed, and
 * cancel drops them. app.hf_edit holds the open edit and also remembers the ribbon tab to return
 * to. The tests change that state directly, as typing would, and compare the commands sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/paper_view/hf_edit.h"

namespace {

namespace paper_view = orlith_ui::paper_view;
using nlohmann::json;
using paper_view::DataPages;

TEST(HeaderFooterNumbering, DataPagesCountDownThenOverAndOthersArePageOne) {
    const DataPages data{.first_row = 0, .rows = 3, .first_col = 0, .cols = 2};
    struct Case {
        std::size_t row, col;
        bool first, odd_even;
        std::size_t number;
        std::uint32_t kind;
    };
    // Numbers run down a column of pages before moving right: with 3 rows, the page at row 0,
    // column 1 is 1 × 3 + 0 + 1 = 4. Kind 0 is the default, 1 the even pages and 2 the first page.
    const Case cases[] = {
        {2, 0, false, true, 3, 0},  // odd: the default texts
        {1, 0, false, true, 2, 1},  // even
        {0, 1, false, true, 4, 1},
        {2, 1, false, true, 6, 1},
        {5, 0, false, true, 1, 0},  // beyond the data: page 1
        {0, 0, true, true, 1, 2},   // the first page wins over odd and even
        {0, 3, true, false, 1, 2},  // beyond the data counts as page 1, so first too
        {1, 0, true, false, 2, 0},
    };
    for (const Case& c : cases) {
        const std::size_t number = paper_view::page_number(c.row, c.col, data);
        EXPECT_EQ(number, c.number) << c.row << "," << c.col;
        EXPECT_EQ(paper_view::page_kind(number, c.first, c.odd_even), c.kind) << c.row << "," << c.col;
    }
    EXPECT_EQ(data.count(), 6u);
    // Positions are relative to where the data starts: row 3 with the first row at 2 is the second
    // page.
    EXPECT_EQ(paper_view::page_number(3, 1, DataPages{.first_row = 2, .rows = 4, .first_col = 1, .cols = 1}), 2u);
}

TEST(HeaderFooterNumbering, KindsAndBandsPickTheSheetsTexts) {
    orlith_model::features::PrintSettings print;
    print.header = "h", print.footer = "f", print.even_header = "eh", print.even_footer = "ef";
    print.first_header = "fh", print.first_footer = "ff";
    const std::pair<std::pair<std::uint32_t, bool>, std::string> cases[] = {
        {{0, false}, "h"}, {{0, true}, "f"}, {{1, false}, "eh"}, {{1, true}, "ef"}, {{2, false}, "fh"}, {{2, true}, "ff"},
    };
    for (const auto& [at, text] : cases) EXPECT_EQ(paper_view::band_text(print, at.first, at.second), text) << text;
}

TEST(HeaderFooterNumbering, SectionsSplitThePrintableWidthInThirds) {
    // Pages 100 wide, 10 apart, margins 10 and 20: page 1's printable part runs 130 .. 200.
    const paper_view::Axis across{.paper = 100, .gap = 10, .margin_before = 10, .margin_after = 20, .pages = 3};
    // The printable 70 units split at about 153.3 and 176.7. Positions in the margins or the gap
    // go to the nearest section, so 115 falls in the left one and 209 in the right one.
    const std::pair<double, std::uint32_t> cases[] = {
        {115, 0}, {130, 0}, {153.3, 0}, {153.4, 1}, {176.6, 1}, {176.7, 2}, {209, 2},
    };
    for (const auto& [x, section] : cases) EXPECT_EQ(paper_view::section_at(x, across, 1), section) << x;
    // Margins that meet still leave three sections, a unit wide each.
    const paper_view::Axis crowded{.paper = 100, .gap = 10, .margin_before = 60, .margin_after = 60, .pages = 1};
    // The left margin ends at 10 + 60 = 70, so the sections start at 70, 71 and 72, and 71.5 is in
    // the middle one.
    EXPECT_EQ(paper_view::section_at(71.5, crowded, 0), 1u);
}

class HeaderFooterEdit : public Controller {
protected:
    HeaderFooterEdit() {
        // Keeps only commands, in the order they are sent; other routes are ignored. They still
        // take effect on the workbook, which the tests rely on when they read the sheet
        // afterwards.
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            if (route == "run_command") sent.emplace_back(std::string(id), params);
        };
    }
    void begin(std::uint32_t section, bool footer = false, std::size_t row = 0, std::size_t col = 0) {
        paper_view::begin(app, 0, *doc().wb->sheet(0), row, col, section, footer);
    }
    std::vector<std::pair<std::string, json>> sent;
};

TEST_F(HeaderFooterEdit, BeginShowsFieldsWithTheCaretAtTheEnd) {
    sheet().print.header = "&CPage &P of &N";
    app.state.ribbon_tab = "Data";
    app.state.ribbon_collapsed = true;
    begin(1);
    ASSERT_TRUE(app.hf_edit);
    EXPECT_EQ(app.hf_edit->texts, (std::array<std::string, 3>{"", "Page &[Page] of &[Pages]", ""}));
    // "Page &[Page] of &[Pages]" is 24 characters long; the caret counts the expanded fields, not
    // the shorter codes &P and &N.
    EXPECT_EQ(app.hf_edit->caret, 24u);
    EXPECT_EQ(app.hf_edit->pending_caret, 24u);
    EXPECT_TRUE(app.hf_edit->focus_request);
    EXPECT_EQ(app.hf_edit->saved_tab, "Data");
    EXPECT_EQ(app.state.ribbon_tab, "Header & Footer");
    EXPECT_FALSE(app.state.ribbon_collapsed);

    paper_view::commit(app);
    EXPECT_FALSE(app.hf_edit);
    EXPECT_TRUE(sent.empty()) << "nothing changed";
    EXPECT_EQ(app.state.ribbon_tab, "Data");
}

TEST_F(HeaderFooterEdit, CommitSendsTheChangedBandInCodes) {
    struct Case {
        const char* what;
        bool first_page;
        bool footer;
        std::array<std::string, 3> texts;
        json params;
    };
    // Only sections with text get a code, so an empty middle leaves "&La&Rb". Fields turn back
    // into codes, and a plain ampersand is doubled so that it is not read as the start of one. The
    // key names the band that was edited, here the first page's own header when that option is on.
    const Case cases[] = {
        {"left and right", false, false, {"a", "", "b"}, {{"sheet", 0}, {"header", "&La&Rb"}}},
        {"fields", false, true, {"", "Page &[Page]", ""}, {{"sheet", 0}, {"footer", "&CPage &P"}}},
        {"first page", true, false, {"", "", "Tom &"}, {{"sheet", 0}, {"firstHeader", "&RTom &&"}}},
        {"all cleared", false, false, {"", "", ""}, {{"sheet", 0}, {"header", ""}}},
    };
    for (const Case& c : cases) {
        sheet().print.header = "&Cold";
        sheet().print.different_first = c.first_page;
        begin(1, c.footer);
        app.hf_edit->texts = c.texts;
        // Drops the previous case's command, so that exactly one is expected from the commit.
        sent.clear();
        paper_view::commit(app);
        EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{{"pageLayout.headerFooter", c.params}})) << c.what;
    }
    // The last case replaced "&Cold" with nothing, so clearing all sections really empties the
    // stored header.
    EXPECT_EQ(doc().wb->sheet(0)->print.header, "");
}

TEST_F(HeaderFooterEdit, AnotherSectionOfTheBandKeepsWhatWasTyped) {
    sheet().print.header = "&Lleft&Cmid";
    begin(1);
    app.hf_edit->texts[1] = "typed";
    // Cleared by hand, as if the field had already taken the focus, to show that moving to another
    // section asks for it again.
    app.hf_edit->focus_request = false;
    begin(0);
    EXPECT_EQ(app.hf_edit->texts[1], "typed");
    EXPECT_EQ(app.hf_edit->section, 0u);
    EXPECT_EQ(app.hf_edit->caret, 4u);
    EXPECT_EQ(app.hf_edit->pending_caret, 4u);
    EXPECT_TRUE(app.hf_edit->focus_request);
    EXPECT_TRUE(sent.empty());

    begin(1, true);  // the footer: the header is saved first
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{
                        {"pageLayout.headerFooter", {{"sheet", 0}, {"header", "&Lleft&Ctyped"}}}}));
    EXPECT_TRUE(app.hf_edit->footer);
    EXPECT_EQ(app.hf_edit->saved_tab, "Home") << "never the Header & Footer tab itself";
}

TEST_F(HeaderFooterEdit, TheTabStaysWhereTheUserWentAndEscapeDropsTheTyping) {
    begin(1);
    // The edit put the ribbon on its own tab. Once the user has left that tab, closing the edit
    // must not pull the ribbon back to the saved one.
    app.state.ribbon_tab = "Review";
    app.hf_edit->texts[1] = "x";
    paper_view::commit(app);
    EXPECT_EQ(app.state.ribbon_tab, "Review");
    ASSERT_EQ(sent.size(), 1u);

    begin(2);
    app.hf_edit->texts[2] = "dropped";
    EXPECT_EQ(paper_view::cancel(app), 0u);
    EXPECT_EQ(app.state.ribbon_tab, "Review");
    EXPECT_EQ(sent.size(), 1u);
    // With no edit open, cancel returns an empty result, which tells the caller that there was
    // nothing to close.
    EXPECT_FALSE(paper_view::cancel(app));
}

TEST_F(HeaderFooterEdit, ARefusedCellEntryOpensNothing) {
    // With the sheet protected, the open cell entry cannot be stored. begin has to finish that
    // entry first, so it gives up and leaves the cell editor as it was.
    sheet().protection.emplace();
    app.begin_edit("5", false);
    begin(1);
    EXPECT_FALSE(app.hf_edit);
    EXPECT_TRUE(app.editor);
}

TEST_F(HeaderFooterEdit, FieldsGoInAtTheCaret) {
    sheet().print.header = "&Cé-ab";
    begin(1);
    // The caret counts characters, not bytes: 2 is after the dash although é takes two bytes in
    // UTF-8. Inserting 14 characters then moves it to 16.
    app.hf_edit->caret = 2;
    paper_view::insert_field(app, "&[Path]&[File]");
    EXPECT_EQ(app.hf_edit->texts[1], "é-&[Path]&[File]ab");
    EXPECT_EQ(app.hf_edit->caret, 16u);
    EXPECT_EQ(app.hf_edit->pending_caret, 16u);
    app.hf_edit->caret = 99;  // past the end: at the end
    paper_view::insert_field(app, "&[Tab]");
    EXPECT_EQ(app.hf_edit->texts[1], "é-&[Path]&[File]ab&[Tab]");
    EXPECT_EQ(app.hf_edit->caret, 24u);
}

TEST_F(HeaderFooterEdit, GoingToTheOtherBandSavesAndReopensTheSameSection) {
    sheet().print.header = "&Rhead";
    begin(2, true, 0, 0);
    paper_view::go_to(app, true);
    EXPECT_TRUE(app.hf_edit->footer) << "already there: nothing";
    app.hf_edit->texts[2] = "foot";
    // The footer must be saved before the header opens, because both use the same app.hf_edit.
    paper_view::go_to(app, false);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{
                        {"pageLayout.headerFooter", {{"sheet", 0}, {"footer", "&Rfoot"}}}}));
    ASSERT_TRUE(app.hf_edit);
    EXPECT_FALSE(app.hf_edit->footer);
    EXPECT_EQ(app.hf_edit->section, 2u);
    EXPECT_EQ(app.hf_edit->texts[2], "head");
    EXPECT_EQ(app.state.ribbon_tab, "Header & Footer");
}

TEST_F(HeaderFooterEdit, APageOptionSavesSetsAndReopensOnTheNewKind) {
    sheet().print.header = "&Cplain";
    sheet().print.first_header = "&Cfirst";
    begin(1);
    app.hf_edit->texts[1] = "changed";
    // The typed text goes out first, as the default header it was opened as, and then the option.
    // The edit reopens from the sheet's new state: page 1 now has the first-page kind, so its own
    // text appears.
    paper_view::set_option(app, "differentFirst", true);
    EXPECT_EQ(sent, (std::vector<std::pair<std::string, json>>{
                        {"pageLayout.headerFooter", {{"sheet", 0}, {"header", "&Cchanged"}}},
                        {"pageLayout.headerFooter", {{"sheet", 0}, {"differentFirst", true}}}}));
    ASSERT_TRUE(app.hf_edit);
    EXPECT_EQ(app.hf_edit->kind, 2u);
    EXPECT_EQ(app.hf_edit->texts[1], "first");
    EXPECT_EQ(app.state.ribbon_tab, "Header & Footer");
}

}  // namespace
