/*
 * Drives the contextual Header & Footer tab through whole frames: a test starts an edit on the
 * page, clicks controls by name, then compares the logged commands and the state in app.hf_edit.
 * Saving shows up as a pageLayout.headerFooter command whose key names the text that changed. The
 * edit holds three texts, indexed 0 to 2 for the stored codes &L, &C and &R. Starting an edit
 * clears the route log, so the expected lists hold just what the clicks caused.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_ui/paper_view/edit.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

namespace {

using nlohmann::json;
namespace paper_view = orlith_ui::paper_view;

// Whole frames of a sheet in page layout view whose header or footer is being edited.
class HeaderFooterTab : public RibbonFrames {
protected:
    // The view must be page layout before the first frame, and routes are watched from before that
    // frame too.
    HeaderFooterTab() {
        sheet().view = orlith_model::sheet::SheetViewMode::PageLayout;
        watch_routes();
        frame();
    }
    // Opens the edit on the first page of sheet 0, in the centre section unless told otherwise.
    // The frame lets the tab appear, and clearing the log afterwards drops what opening it may
    // have recorded.
    void edit(bool footer, std::uint32_t section = 1) {
        paper_view::begin(app, 0, *doc().wb->sheet(0), 0, 0, section, footer);
        frame();
        routes.clear();
    }
    std::vector<Route> commands() const {
        std::vector<Route> found;
        for (const Route& r : routes)
            if (r.route == "run_command") found.push_back(r);
        return found;
    }
    static Route header_footer(json params) { return {"run_command", "pageLayout.headerFooter", std::move(params)}; }
    void settle() {
        for (int i = 0; i < 30; ++i) frame();  // past the double-click time, menus closed
    }
};

TEST_F(HeaderFooterTab, ShownOnlyWhileEditing) {
    EXPECT_EQ(orlith_ui::ribbon::contextual_tabs(app), std::vector<std::string_view>{});
    // The tab body is drawn directly here, since without an edit the ribbon does not offer the
    // tab; it must then draw no control at all.
    window_frame([&](orlith_ui::gui::Surface ui) { paper_view::ribbon_tab(app, ui); });
    EXPECT_TRUE(log.controls.empty());
    edit(false);
    EXPECT_EQ(orlith_ui::ribbon::contextual_tabs(app), std::vector<std::string_view>{"Header & Footer"});
    for (const char* control : {"Header", "Footer", "Page Number", "Number of Pages", "Current Date", "Current Time",
                                "File Path", "File Name", "Sheet Name", "Go to Header", "Go to Footer",
                                "Different First Page", "Different Odd & Even Pages"})
        EXPECT_TRUE(drawn(control)) << control;
}

TEST_F(HeaderFooterTab, PresetsReplaceTheEditedKindsTextAndEndTheEdit) {
    sheet().name = "Data";
    struct Case {
        const char* what;
        bool first_page, footer;
        const char* menu;
        const char* entry;
        json params;
    };
    // The key depends on what is edited: with a different first page, the footer of page one is
    // saved as firstFooter, not footer. The menu shows a preset filled in, such as "Data, Page 1",
    // while the command carries the codes "&C&A, Page &P".
    const Case cases[] = {
        {"first page footer", true, true, "Footer", "Page 1 of ?", {{"sheet", 0}, {"firstFooter", "&CPage &P of &N"}}},
        {"none", false, false, "Header", "(none)", {{"sheet", 0}, {"header", ""}}},
        {"sheet name", false, false, "Header", "Data, Page 1", {{"sheet", 0}, {"header", "&C&A, Page &P"}}},
    };
    for (const Case& c : cases) {
        sheet().print.different_first = c.first_page;
        sheet().print.footer = "&Ckept";
        // Set before the edit begins, because ending the edit has to bring back the tab that was
        // open before it.
        app.state.ribbon_tab = "Home";
        edit(c.footer);
        click(c.menu);
        frame();
        click(c.entry);
        EXPECT_EQ(commands(), std::vector<Route>{header_footer(c.params)}) << c.what;
        EXPECT_FALSE(app.hf_edit) << c.what;
        EXPECT_EQ(app.state.ribbon_tab, "Home") << c.what;
        // No case edits the plain footer, so its text must survive each of them.
        EXPECT_EQ(doc().wb->sheet(0)->print.footer, "&Ckept") << c.what;
        settle();
    }
}

TEST_F(HeaderFooterTab, FieldButtonsInsertAtTheCaret) {
    struct Case {
        const char* button;
        const char* text;
    };
    const Case cases[] = {
        {"Page Number", "&[Page]"}, {"Number of Pages", "&[Pages]"}, {"Current Date", "&[Date]"},
        {"Current Time", "&[Time]"}, {"File Path", "&[Path]&[File]"}, {"File Name", "&[File]"},
        {"Sheet Name", "&[Tab]"},
    };
    for (const Case& c : cases) {
        sheet().print.header = "&Cab";
        edit(false);
        // The header "&Cab" opens as "ab" in the centre; a caret at 1 lies between the letters, so
        // Page Number gives "a&[Page]b".
        app.hf_edit->pending_caret = 1;  // the field puts its cursor there
        frame();
        click(c.button);
        ASSERT_TRUE(app.hf_edit) << c.button;
        EXPECT_EQ(app.hf_edit->texts[1], "a" + std::string(c.text) + "b") << c.button;
        // Dropping the edit keeps the inserted field out of the sheet.
        paper_view::cancel(app);
        settle();
    }
}

TEST_F(HeaderFooterTab, GoToMovesBetweenTheBandsOfThePage) {
    sheet().print.header = "&Rhead";
    edit(false, 2);
    click("Go to Header");
    EXPECT_TRUE(commands().empty());
    EXPECT_FALSE(app.hf_edit->footer) << "already there";

    // The header was not changed, and the edit moves to the footer in the same section, where
    // "foot" is typed into the right-hand text.
    click("Go to Footer");
    ASSERT_TRUE(app.hf_edit);
    EXPECT_TRUE(app.hf_edit->footer);
    app.hf_edit->texts[2] = "foot";
    settle();
    // Leaving a changed band saves it first, with &R put before the text, and then opens the
    // header, whose stored "&Rhead" reads "head".
    click("Go to Header");
    EXPECT_EQ(commands(), std::vector<Route>{header_footer({{"sheet", 0}, {"footer", "&Rfoot"}})});
    ASSERT_TRUE(app.hf_edit);
    EXPECT_FALSE(app.hf_edit->footer);
    EXPECT_EQ(app.hf_edit->section, 2u);
    EXPECT_EQ(app.hf_edit->texts[2], "head");
}

TEST_F(HeaderFooterTab, TickingAnOptionSavesFirstAndReopensThere) {
    sheet().print.first_header = "&Lfirst";
    edit(false, 0);
    app.hf_edit->texts[0] = "typed";
    click("Different First Page");
    // The order matters: "typed" belongs to the ordinary header, so it is saved under that key
    // before the option gives page one a header of its own.
    EXPECT_EQ(commands(), (std::vector<Route>{header_footer({{"sheet", 0}, {"header", "&Ltyped"}}),
                                              header_footer({{"sheet", 0}, {"differentFirst", true}})}));
    ASSERT_TRUE(app.hf_edit);
    // The edit reopens on the first-page header, as its text "first" shows, and stays in the left
    // section.
    EXPECT_EQ(app.hf_edit->kind, 2u);
    EXPECT_EQ(app.hf_edit->section, 0u);
    EXPECT_EQ(app.hf_edit->texts[0], "first");
}

}  // namespace
