/*
 * Runs edit.paste through whole sessions and checks the JSON result, cells, number formats,
 * selection and undo stack. A paste first picks its source: the session's own clipboard if the
 * text matches what edit.copy returned or no text is given, otherwise the text, whose fields are
 * entered as if typed. HTML given with such text adds the numbers recorded in its table. Each case
 * builds a new session, so clipboard and undo state don't carry over. The last test also covers
 * the length limit of a cell for the commands that set values directly.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit/paste_text.h"
#include "paste_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace edit = orlith_engine::cmd::edit;
namespace t = orlith_engine::testing;

// Reads the first sheet of the active document, whichever sheet is active, and resolves the style
// id in that workbook's own style table.
std::string code_at(const Session& session, std::string_view a1) {
    const auto at = t::cell(a1);
    const auto& wb = *session.active_doc()->wb;
    return std::string(wb.styles.get(wb.sheet(0)->style_id(at.row, at.col)).num_fmt.code());
}

// A1 holds =B1*2 in a percent style, B1 holds 3; A1:B1 copied.
Session copied_formula() {
    Workbook book = Workbook::make();
    t::put(*book.sheet_mut(0), "A1", "=B1*2", t::format_style(book, "0%"));
    t::put(*book.sheet_mut(0), "B1", "3");
    Session session = t::session_with(std::move(book));
    // The copy returns the text as displayed, so 3 * 2 in percent style reads 600%. EXPECT is used
    // because the ASSERT macros return without a value, which a function returning a Session can't
    // do.
    EXPECT_EQ(t::run(session, "edit.copy", {{"range", "A1:B1"}}), R"({"range":"A1:B1","text":"600%\t3\n"})");
    return session;
}

TEST(Paste, TakesTheInternalClipboardWhenTheTextIsItsOwn) {
    struct Case {
        std::string_view name;
        json params;
        std::string_view result;
        std::string_view c3;  // as typed after the paste
    };
    // The formula tells which source was used: pasting A1:B1 at C3 shifts references two columns
    // and two rows, so =B1*2 becomes =D3*2. Line ends at the end of the text don't matter for the
    // match, and a text that isn't a string counts as none, so the HTML alone doesn't displace the
    // clipboard.
    const Case cases[] = {
        {"same text, one more CR LF", {{"at", "C3"}, {"text", "600%\t3\r\n"}}, R"({"pasted":"C3:D3"})", "=D3*2"},
        {"same text without line ends", {{"at", "C3"}, {"text", "600%\t3"}}, R"({"pasted":"C3:D3"})", "=D3*2"},
        {"no text", {{"at", "C3"}, {"html", "<table><tr><td>9</td></tr></table>"}}, R"({"pasted":"C3:D3"})",
         "=D3*2"},
        {"text not a string", {{"at", "C3"}, {"text", 7}}, R"({"pasted":"C3:D3"})", "=D3*2"},
        {"other text", {{"at", "C3"}, {"text", "6\t4"}}, R"({"cols":2,"rows":1})", "6"},
    };
    for (const Case& c : cases) {
        Session session = copied_formula();
        EXPECT_EQ(t::run(session, "edit.paste", c.params), c.result) << c.name;
        EXPECT_EQ(t::as_typed(t::sheet_of(session), "C3"), c.c3) << c.name;
        // The percent style comes along only from the internal clipboard; the typed 6 leaves C3 at
        // General.
        EXPECT_EQ(code_at(session, "C3"), c.c3 == "6" ? "General" : "0%") << c.name;
        EXPECT_TRUE(session.clipboard) << c.name;
    }
}

TEST(Paste, WithoutTextOrClipboardHasNothingToPaste) {
    Session session = t::session_with(Workbook::make());
    EXPECT_EQ(t::run(session, "edit.paste"), "error: Nothing to paste.");
    // A null text counts as missing, so it gives the same error as no parameters.
    EXPECT_EQ(t::run(session, "edit.paste", {{"text", nullptr}}), "error: Nothing to paste.");
}

TEST(Paste, EntersEachFieldAsTyped) {
    struct Case {
        std::string_view field;
        std::string_view before;  // A1's text before the paste, "" for none
        bool styled;              // A1 has a style of its own
        std::string_view after;   // as typed
        bool entry;               // A1 still has an entry
    };
    // =1+ is not a complete formula and is kept as text. An empty field clears the cell, and the
    // entry goes away with it unless a style has to be remembered there.
    const Case cases[] = {
        {"5", "", false, "5", true},
        {"=1+", "", false, "'=1+", true},
        {"=B1+1", "", false, "=B1+1", true},
        {"TRUE", "", false, "TRUE", true},
        {"", "x", false, "", false},
        {"", "x", true, "", true},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        const auto style = c.styled ? t::format_style(book, "0.00") : 0;
        // The other cases start with no entry for A1 at all, so an entry seen afterwards comes
        // from the paste.
        if (!c.before.empty() || c.styled) t::put(*book.sheet_mut(0), "A1", c.before, style);
        Session session = t::session_with(std::move(book));
        // The second field makes sure there is a row to paste even when the tested field is empty;
        // an empty text would have no rows and change nothing.
        EXPECT_EQ(t::run(session, "edit.paste", {{"at", "A1"}, {"text", std::string(c.field) + "\tz"}}),
                  R"({"cols":2,"rows":1})")
            << c.field;
        EXPECT_EQ(t::as_typed(t::sheet_of(session), "A1"), c.after) << c.field;
        // Looks into the cell store itself, because as_typed gives "" both for a missing entry and
        // for one that holds just a style.
        EXPECT_EQ(t::sheet_of(session).cells.get(0, 0) != nullptr, c.entry) << c.field;
        EXPECT_EQ(t::as_typed(t::sheet_of(session), "B1"), "'z") << c.field;
    }
}

TEST(Paste, CountsFieldsBeyondTheSheetButDropsThem) {
    struct Case {
        std::string_view at;
        std::string_view text;
        std::string_view result;
        std::string_view selected;
        std::vector<std::pair<std::string_view, std::string_view>> cells;
    };
    // cols and rows count what the text holds, while cells and selection stop at column XFD and
    // row 1048576. From XFC1 three fields are counted but only a and b fit.
    const Case cases[] = {
        {"XFC1", "a\tb\tc", R"({"cols":3,"rows":1})", "XFC1:XFD1", {{"XFC1", "'a"}, {"XFD1", "'b"}}},
        {"A1048576", "1\n2\n3", R"({"cols":1,"rows":3})", "A1048576", {{"A1048576", "1"}}},
    };
    for (const Case& c : cases) {
        Session session = t::session_with(Workbook::make());
        EXPECT_EQ(t::run(session, "edit.paste", {{"at", c.at}, {"text", c.text}}), c.result) << c.at;
        EXPECT_EQ(session.active_doc()->sel.a1(), c.selected) << c.at;
        EXPECT_EQ(t::sheet_of(session).cells.len(), c.cells.size()) << c.at;
        for (const auto& [at, want] : c.cells) EXPECT_EQ(t::as_typed(t::sheet_of(session), at), want) << at;
    }
}

TEST(Paste, KeepsTheNumbersTheClipboardHtmlRecorded) {
    // The HTML has a no-break space where the pasted text has a plain one; the two must still
    // match for the 12 to be used.
    const std::string units = "<table><tr><td x:num=\"12\">12&nbsp;units</td></tr></table>";
    struct Case {
        std::string_view name;
        std::string text;
        json html;
        std::string_view format;  // A1's code before the paste
        std::string_view shown;   // `cell` as typed after
        std::string_view code;    // its code after
        // The cell to check. The colspan=3 case needs D1, since its first cell covers A to C and
        // the recorded 7 belongs to the fourth field.
        std::string_view cell = "A1";
    };
    // A recorded number is used only if its HTML text matches the field, with doubled and trailing
    // spaces ignored. In a General cell the rest of the text becomes a quoted suffix, so 12 still
    // reads as 12 units; a format such as 0.00 stays, and @ keeps the field as text. A formula
    // field stays a formula, and inf is no number. HTML one byte over MAX_HTML_BYTES is ignored,
    // but the text is pasted all the same.
    const Case cases[] = {
        {"recorded number", "12 units", units, "General", "12", "0\" units\""},
        {"formatted as text", "12 units", units, "@", "'12 units", "@"},
        {"other format kept", "12  units ", units, "0.00", "12", "0.00"},
        {"other text", "12 kg", units, "General", "'12 kg", "General"},
        {"formula", "=\"12 units\"", units, "General", "=\"12 units\"", "General"},
        {"no number", "inf", "<table><tr><td x:num=inf>inf</td></tr></table>", "General", "'inf", "General"},
        {"html not a string", "12 units", 12, "General", "'12 units", "General"},
        {"too long html", "12 units", units + std::string(edit::MAX_HTML_BYTES + 1 - units.size(), ' '), "General",
         "'12 units", "General"},
        {"aligned past a span", "a\tb\tc\t7 kg", "<table><tr><td colspan=3>a</td><td x:num=7>7 kg</td></tr></table>",
         "General", "7", "0\" kg\"", "D1"},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        if (c.format != "General") t::put(*book.sheet_mut(0), "A1", "", t::format_style(book, c.format));
        Session session = t::session_with(std::move(book));
        // The first seven characters are enough to tell success from a result that begins with
        // "error:".
        EXPECT_EQ(t::run(session, "edit.paste", {{"at", "A1"}, {"text", c.text}, {"html", c.html}}).substr(0, 7),
                  R"({"cols")")
            << c.name;
        EXPECT_EQ(t::as_typed(t::sheet_of(session), c.cell), c.shown) << c.name;
        EXPECT_EQ(code_at(session, c.cell), c.code) << c.name;
    }
}

// A spreadsheet's merged row comes as a sheet-wide span in the HTML and a row of
// empty fields in the text; the numbers after it still find their fields.
TEST(Paste, NumbersAfterSheetWideSpansLineUpWithTheText) {
    std::string html = "<table>";
    std::string text;
    for (int i = 0; i < 3; ++i) {
        html += "<tr><td colspan=16384>x</td></tr><tr><td x:num=1>1 kg</td><td x:num=2 colspan=2>2 kg</td>"
                "<td x:num=3>3 kg</td></tr>";
        // 16,383 tabs make 16,384 fields, the full width of the sheet. In the next row the 2 spans
        // two columns, so the text has an empty field before 3 kg, and the 3 must land in column
        // D.
        text += "x" + std::string(16'383, '\t') + "\n1 kg\t2 kg\t\t3 kg\n";
    }
    html += "</table>";
    Session session = t::session_with(Workbook::make());
    EXPECT_EQ(t::run(session, "edit.paste", {{"at", "A1"}, {"text", text}, {"html", html}}),
              R"({"cols":16384,"rows":6})");
    const auto& sheet = t::sheet_of(session);
    // The two rows run on without a break: x and three empty cells, then 1, 2, an empty cell and
    // 3.
    EXPECT_EQ(t::shown(sheet, "A1:D2"), "x||||1|2||3");
    for (const char* at : {"A2", "B4", "D6"}) EXPECT_EQ(code_at(session, at), "0\" kg\"") << at;
    EXPECT_EQ(t::as_typed(sheet, "D6"), "3");
    // Each of the three rounds makes one x and three numbers, so 3 * 4 = 12.
    EXPECT_EQ(sheet.cells.len(), 12u);  // the empty fields make no cells
}

TEST(Paste, SelectsThePastedBlockAsOneUndoStep) {
    Session session = copied_formula();
    t::select(session, "E5:F6");
    // Without `at` the block starts at the selection's first cell. It is as wide as its longest
    // row, so the short second row still counts two columns and leaves F6 empty.
    EXPECT_EQ(t::run(session, "edit.paste", {{"text", "1\t2\n3"}}), R"({"cols":2,"rows":2})");
    const auto& sel = session.active_doc()->sel;
    EXPECT_EQ(sel.a1(), "E5:F6");
    EXPECT_EQ(sel.active, t::cell("E5"));
    EXPECT_EQ(t::shown(t::sheet_of(session), "E5:F6"), "1|2|3|");
    // Copying and selecting leave no undo step, so the single entry is the whole paste.
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(t::run(session, "edit.undo"), R"({"undone":"Paste"})");
    EXPECT_EQ(t::shown(t::sheet_of(session), "E5:F6"), "|||");
    EXPECT_EQ(session.active_doc()->sel.a1(), "E5:F6");
}

TEST(Paste, EmptyOtherTextChangesNothing) {
    Session session = copied_formula();
    t::select(session, "B2:C3");
    // An empty string is neither the copied text nor a missing one, so the filled clipboard is not
    // used and the text gives zero rows.
    EXPECT_EQ(t::run(session, "edit.paste", {{"text", ""}}), R"({"cols":0,"rows":0})");
    EXPECT_EQ(session.active_doc()->sel.a1(), "B2:C3");
    EXPECT_EQ(t::shown(t::sheet_of(session), "A1:C3"), "=B1*2|3|||||||");
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

TEST(Paste, ALockedTargetOnAProtectedSheetChangesNothing) {
    Workbook book = Workbook::make();
    // Cells count as locked unless their style says otherwise, so switching protection on is
    // enough to lock B2 and C2.
    book.sheet_mut(0)->protection.emplace();
    Session session = t::session_with(std::move(book));
    const auto before = session.active_doc()->wb;
    EXPECT_EQ(t::run(session, "edit.paste", {{"at", "B2"}, {"text", "1\t2"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    // ptr_eq compares identity, not content: a refused paste must not even swap in an equal copy
    // of the workbook.
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

}  // namespace

TEST(Paste, TextsPastTheCellLimitAreRefusedAndChangeNothing) {
    // The limit is inclusive: 32,767 characters fit in a cell and 32,768 don't.
    const std::string at_limit(32'767, 'a');
    const std::string over_limit(32'768, 'a');
    struct Case {
        std::string_view name;
        std::string_view command;
        json params;
        std::string_view result;
    };
    // In the paste case the long text is in the second field, yet A1 is expected to stay empty. A
    // paste that entered x before checking the next field would fail here.
    const Case cases[] = {
        {"typed at the limit", "cell.set", {{"cell", "A1"}, {"input", at_limit}}, ""},
        {"typed one over", "cell.set", {{"cell", "A1"}, {"input", over_limit}},
         "error: A cell can hold at most 32,767 characters."},
        {"set as a value", "range.setValues", {{"range", "A1"}, {"values", json::array({json::array({over_limit})})}},
         "error: A cell can hold at most 32,767 characters."},
        {"pasted in the second field", "edit.paste", {{"at", "A1"}, {"text", "x\t" + over_limit}},
         "error: A cell can hold at most 32,767 characters."},
    };
    for (const Case& c : cases) {
        Session session = t::session_with(Workbook::make());
        const std::string result = t::run(session, c.command, c.params);
        // An empty result marks the case that succeeds. Its stored length is checked instead,
        // which would show a text that had been cut short.
        if (c.result.empty()) {
            EXPECT_EQ(t::sheet_of(session).value(0, 0).as_text().view().size(), 32'767u) << c.name;
        } else {
            EXPECT_EQ(result, c.result) << c.name;
            EXPECT_TRUE(t::sheet_of(session).value(0, 0).is_empty()) << c.name;
        }
    }
}
