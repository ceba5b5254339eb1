/*
 * Checks how hyperlinks are classified, stored on cells and opened. Small helpers read back a
 * cell's style, its content and its link after the commands "insert.link" and "link.open" have run
 * on a prepared workbook. A link is marked as external or internal when it is inserted; opening
 * one either queues a request for the interface, moves the selection to a place in the workbook,
 * or answers with an error. Inserting accepts targets that opening later refuses.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

namespace insert = orlith_engine::cmd::insert;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::selection::Selection;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::Hyperlink;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::style::Underline;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::Workbook;

// Held as a theme colour rather than a fixed RGB value, so a cell matches only if its font colour
// refers to the same theme entry with no tint.
const Color LINK_COLOR = Color::Theme(10, 0);

// Sheet1 with 42 in C3, =1+1 (value 2) in D4 and a bold D5; an empty Sheet2.
Session sample() {
    // Rows and columns count from zero here, so (2, 2) is C3, (3, 3) is D4 and (4, 3) is D5.
    Workbook book = book_of({"Sheet1", "Sheet2"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(2, 2, Value::number(42));
    sheet.set_cell(3, 3, Cell{Value::number(2), FormulaRef(Formula::make("=1+1")), 0});
    Style bold;
    bold.font.bold = true;
    // A cell stores a style id, so the bold style has to be interned in this workbook before D5
    // can refer to it.
    const auto bold_id = book.styles.intern(bold);
    sheet.set_cell(4, 3, Cell{Value::from("x"), {}, bold_id});
    Session session = session_with(std::move(book));
    // A1 is the active cell and holds nothing, which makes it the place a link without a "cell"
    // parameter goes.
    session.active_doc()->sel = Selection::at(cell("A1"));
    return session;
}

// The reference points into the session's workbook, so read it before running another command that
// may change the styles.
const Style& style_at(const Session& session, std::string_view a1) {
    const auto at = cell(a1);
    return session.active_doc()->wb->styles.get(sheet_at(session).style_id(at.row, at.col));
}

// The prefix separates the cases: "=" for a formula, "'" for a constant and "(none)" for no cell
// at all. A cell holding empty text therefore reads as "'" and can't be mistaken for a missing
// one.
std::string input_at(const Session& session, std::string_view a1) {
    const auto at = cell(a1);
    const Cell* c = sheet_at(session).cells.get(at.row, at.col);
    if (c == nullptr) return "(none)";
    return c->formula ? "=" + c->formula.text() : "'" + std::string(c->value.display());
}

std::optional<Hyperlink> link_at(const Session& session, std::string_view a1) {
    const auto& links = *sheet_at(session).hyperlinks;
    const auto found = links.find(cell(a1));
    if (found == links.end()) return std::nullopt;
    return found->second;
}

// A target counts as inside if it has the form of a cell reference, even when the sheet doesn't
// exist, as with "Nosheet!A1". Table and defined names count too, and "sales" finds "Sales"
// whatever the case. What follows a sheet name must still be a cell, so "Sheet2!Nowhere" is
// outside.
TEST(LinksOutside, PlacesInTheWorkbookAreInsideEverythingElseOutside) {
    Workbook book = book_of({"Sheet1", "Sheet2"});
    Table table;
    table.name = "Sales";
    // The table is on the second sheet while the lookup is made for sheet 0, so table names have
    // to be found across the workbook.
    book.sheet_mut(1)->tables.push_back(table);
    DefinedName name;
    name.name = "Total";
    name.formula = "Sheet1!$A$1";
    book.names.push_back(name);
    const struct {
        const char* target;
        bool outside;
    } cases[] = {
        {"#Sheet2!A1", false}, {"Sheet2!A1", false},   {"  C5 ", false},       {"sales", false},
        {"Total", false},      {"Nosheet!A1", false},  {"'Sheet 2'!A1", false}, {"Sheet2!Nowhere", true},
        {"Book.xlsx", true},   {"https://x.org", true}, {"'a/b'!A1", true},     {"!A1", true},
        {"mailto:a@b.c", true},
    };
    for (const auto& c : cases) EXPECT_EQ(insert::links_outside(book, 0, c.target), c.outside) << c.target;
}

// The target becomes the cell's text only when the cell is empty and no "text" is given. An
// explicit "text" replaces a number or a formula, and an empty string is honoured: C3 then holds
// empty text instead of 42.
TEST(InsertLink, WritesTheCellAndTheLinkLook) {
    const struct {
        const char* what;
        json params;
        const char* cell;
        const char* input;  // what the cell holds after
        bool external;
    } cases[] = {
        {"empty cell: the target is its text", {{"cell", "B2"}, {"target", "https://example.com"}}, "B2",
         "'https://example.com", true},
        {"a number stays", {{"cell", "C3"}, {"target", "#Sheet2!A1"}}, "C3", "'42", false},
        {"a formula stays", {{"cell", "D4"}, {"target", "Sheet2!B1"}}, "D4", "=1+1", false},
        {"text replaces a formula", {{"cell", "D4"}, {"target", "Book.xlsx"}, {"text", "Book"}}, "D4", "'Book",
         true},
        {"empty text stays empty text", {{"cell", "C3"}, {"target", "C5"}, {"text", ""}}, "C3", "'", false},
        {"the active cell by default", {{"target", " Sheet2!A1 "}}, "A1", "' Sheet2!A1 ", false},
    };
    for (const auto& c : cases) {
        Session session = sample();
        ASSERT_EQ(exec(session, "insert.link", c.params), "null") << c.what;
        EXPECT_EQ(input_at(session, c.cell), c.input) << c.what;
        const Style& look = style_at(session, c.cell);
        EXPECT_EQ(look.font.color, LINK_COLOR) << c.what;
        EXPECT_EQ(look.font.underline, Underline::Single) << c.what;
        const auto link = link_at(session, c.cell);
        ASSERT_TRUE(link) << c.what;
        // The target is stored exactly as given, with its "#" or surrounding spaces, though those
        // spaces are ignored when deciding whether it is external.
        EXPECT_EQ(link->target, c.params["target"].get<std::string>()) << c.what;
        EXPECT_EQ(link->external, c.external) << c.what;
        EXPECT_EQ(link->tooltip, std::nullopt) << c.what;
    }
}

TEST(InsertLink, KeepsTheCellsOwnLookAndNeverStacksIt) {
    Session session = sample();
    ASSERT_EQ(exec(session, "insert.link", {{"cell", "D5"}, {"target", "https://a.org"}, {"tooltip", "Go"}}),
              "null");
    // Counted after the first link so that the second can be shown to add no style: bold plus the
    // link look already exists and is reused.
    const std::size_t styles = session.active_doc()->wb->styles.size();
    ASSERT_EQ(exec(session, "insert.link", {{"cell", "D5"}, {"target", "https://b.org"}}), "null");
    EXPECT_EQ(session.active_doc()->wb->styles.size(), styles);
    const Style& look = style_at(session, "D5");
    EXPECT_TRUE(look.font.bold);
    EXPECT_EQ(look.font.color, LINK_COLOR);
    // The second link replaces the first completely; the "Go" tooltip is not carried over.
    EXPECT_EQ(link_at(session, "D5"), (Hyperlink{"https://b.org", std::nullopt, true, std::nullopt}));

    // Removing the link leaves the cell and its look alone.
    ASSERT_EQ(exec(session, "insert.link", {{"cell", "D5"}, {"remove", true}, {"target", "x"}}), "null");
    // "remove" takes precedence over the "target" sent along with it, so no new link is made.
    EXPECT_FALSE(link_at(session, "D5"));
    EXPECT_EQ(input_at(session, "D5"), "'x");
    EXPECT_EQ(style_at(session, "D5").font.underline, Underline::Single);
    // One undo reverses the removal alone and brings back the second link, not the first.
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Link"})");
    EXPECT_EQ(link_at(session, "D5")->target, "https://b.org");
}

TEST(InsertLink, WithoutATargetOpensTheDialogAndChangesNothing) {
    // A target that is not text counts as missing and opens the dialog. Removing from B9, which
    // has no link, does nothing and is not an error.
    for (const json& params : {json::object(), json{{"target", 5}}, json{{"remove", true}, {"cell", "B9"}}}) {
        Session session = sample();
        const auto before = session.active_doc()->wb;
        ASSERT_EQ(exec(session, "insert.link", params), "null") << params.dump();
        EXPECT_TRUE(sheet_at(session).hyperlinks->empty()) << params.dump();
        EXPECT_EQ(sheet_at(session).cells.get(0, 0), nullptr) << params.dump();
        const bool dialog = !params.contains("remove");
        ASSERT_EQ(session.requests.size(), dialog ? 1u : 0u) << params.dump();
        if (dialog) {
            const auto* open = std::get_if<orlith_engine::UiRequest::OpenDialog>(&session.requests[0]);
            ASSERT_NE(open, nullptr);
            EXPECT_EQ(open->kind, "insertLink");
            // The dialog gets no parameters, so the unusable target 5 is not passed on.
            EXPECT_EQ(open->params, json::object());
        }
    }
    Session session = sample();
    // The "sheet" parameter and the sheet named inside "cell" disagree, and the command refuses
    // rather than choosing one.
    EXPECT_EQ(exec(session, "insert.link", {{"sheet", "Sheet1"}, {"cell", "Sheet2!A1"}, {"target", "x"}}),
              "error: invalid parameters for `cell`: `Sheet2!A1` for `cell` names a sheet other than the one this "
              "command works on");
}

// Schemes are matched without regard to case, but the link is handed on as typed, apart from
// surrounding spaces. "mailto:" followed by blanks has no address and is refused although its
// scheme is allowed. "url" and "target" both work, and a "url" that is not text falls back to the
// link stored at the cell.
TEST(OpenLink, OpensWebAndMailLinksSelectsPlacesRefusesTheRest) {
    const auto refused_type = [](const char* scheme) {
        return "error: Links of type \"" + std::string(scheme) +
               ":\" aren't opened. Only http, https and mailto links are allowed.";
    };
    const std::string network = "error: Links to network locations aren't opened.";
    const struct {
        json params;
        std::string result;
        const char* queued;  // the link handed to the interface
    } cases[] = {
        {{{"url", "HTTPS://x.org"}}, R"({"opened":"HTTPS://x.org"})", "HTTPS://x.org"},
        {{{"target", " mailto:ann@x.org "}}, R"({"opened":"mailto:ann@x.org"})", "mailto:ann@x.org"},
        {{{"url", "ftp://x"}}, refused_type("ftp"), nullptr},
        {{{"url", "mailto:   "}}, refused_type("mailto"), nullptr},
        {{{"url", "//host/x"}}, network, nullptr},
        {{{"url", "\\\\host\\x"}}, network, nullptr},
        {{{"url", 7}, {"cell", "B2"}}, "error: There's no hyperlink in this cell.", nullptr},
        {{{"url", "##Sheet2!C5"}}, R"({"active":"C5","selection":"C5"})", nullptr},
        {{{"url", "Nowhere"}}, "error: Reference isn't valid.", nullptr},
    };
    for (const auto& c : cases) {
        Session session = sample();
        EXPECT_EQ(exec(session, "link.open", c.params), c.result) << c.params.dump();
        // A request is queued only for a link that really opens; refusals and jumps within the
        // workbook leave the queue empty.
        ASSERT_EQ(session.requests.size(), c.queued ? 1u : 0u) << c.params.dump();
        if (c.queued) {
            EXPECT_EQ(std::get<orlith_engine::UiRequest::OpenLink>(session.requests[0]).target, c.queued);
        }
    }
}

TEST(OpenLink, FollowsTheLinkStoredAtTheCell) {
    Session session = sample();
    ASSERT_EQ(exec(session, "insert.link", {{"cell", "B2"}, {"target", "#Sheet2!C5"}}), "null");
    // Inserting stores a "file:" link without complaint; the scheme is checked when the link is
    // opened.
    ASSERT_EQ(exec(session, "insert.link", {{"cell", "B3"}, {"target", "file:///etc/passwd"}}), "null");
    EXPECT_EQ(exec(session, "link.open", {{"cell", "B3"}}),
              "error: Links of type \"file:\" aren't opened. Only http, https and mailto links are allowed.");
    EXPECT_EQ(exec(session, "link.open", {{"cell", "B2"}}), R"({"active":"C5","selection":"C5"})");
    // Following an internal link also switches the active sheet, here from index 0 to 1.
    EXPECT_EQ(session.active_doc()->wb->active_sheet, 1u);
    // The active cell is now Sheet2!C5, which holds no link.
    EXPECT_EQ(exec(session, "link.open"), "error: There's no hyperlink in this cell.");
}

}  // namespace
