/*
 * Exercises edit.pasteSpecial end to end on small workbooks built in memory. A test fills a
 * Workbook, interns its styles there, moves it into a Session and then works through commands, so
 * the cells and styles must be in place before the move. The paste helper joins copy and paste
 * into one call, and the results are read back from the session's sheet as typed text, style ids,
 * comments, merges or rules. Style ids index the table of the workbook that interned them, so
 * tests compare ids directly within one workbook and look the styles up when two are involved.
 */
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "paste_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::cell::CellPicture;
using orlith_model::style::Style;
using orlith_model::style::StyleId;
using orlith_model::workbook::Workbook;
namespace t = orlith_engine::testing;

Style bold_style() {
    Style s;
    s.font.bold = true;
    return s;
}

orlith_core::Shared<CellPicture> picture() {
    return orlith_core::Shared<CellPicture>(CellPicture{{1, 2}, "image/png", "dot"});
}

// Copies `from` and pastes it at `to` with the options; gives the result or the failure.
std::string paste(Session& session, std::string_view from, std::string_view to, json params = json::object()) {
    // The copy's own answer is dropped; callers see just the paste's. The copy names no sheet, so
    // a "sheet" in the params affects the paste alone.
    t::run(session, "edit.copy", {{"range", from}});
    // The params were taken by value, so adding "at" leaves the caller's case table unchanged.
    params["at"] = to;
    return t::run(session, "edit.pasteSpecial", params);
}

TEST(PasteTransfer, WhatChoosesThePartsThatTravel) {
    // Source B2: =A1 worth 5, bold, with a comment. Target D5: 'old, italic-free style 2.
    struct Case {
        std::string_view what;
        std::string_view shown;  // D5 afterwards
        bool bold;               // D5's style is the source's
        bool comment;
    };
    // B2 to D5 is three rows down and two columns right, so a pasted =A1 becomes =C4. Where
    // neither formulas nor values travel, D5 must still hold 'old.
    const Case cases[] = {
        {"all", "=C4", true, true},        {"formulas", "=C4", false, false},
        {"values", "5", false, false},     {"formats", "'old", true, false},
        {"comments", "'old", false, true}, {"notes", "'old", false, true},
        {"validation", "'old", false, false},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        const StyleId bold = book.styles.intern(bold_style());
        Style wide;
        // Wrapping makes the target's style differ from both the source's bold and the default, so
        // a paste that reset the style would not pass for one that kept it.
        wide.align.wrap = true;
        const StyleId target_style = book.styles.intern(wide);
        t::put(*book.sheet_mut(0), "A1", "5");
        t::put(*book.sheet_mut(0), "B2", "=A1", bold);
        t::put(*book.sheet_mut(0), "D5", "'old", target_style);
        book.sheet_mut(0)->comments.make_mut()[t::cell("B2")].text = "note";
        Session session = t::session_with(std::move(book));
        EXPECT_EQ(paste(session, "B2", "D5", {{"what", c.what}}), R"({"pasted":"D5"})") << c.what;
        const auto& sheet = t::sheet_of(session);
        EXPECT_EQ(t::as_typed(sheet, "D5"), c.shown) << c.what;
        // Row and column count from zero here, so D5 is (4, 3).
        EXPECT_EQ(sheet.style_id(4, 3), c.bold ? bold : target_style) << c.what;
        EXPECT_EQ(sheet.comments->contains(t::cell("D5")), c.comment) << c.what;
    }
}

TEST(PasteTransfer, CopiedFormulasShiftTheirRelativeReferences) {
    struct Case {
        std::string_view formula;
        std::string_view to;
        std::string_view pasted;
    };
    // The shift is destination minus source, B2. To B1 it is one row up, which takes A1 above the
    // first row and gives #REF!. To C3 it is one row and one column: in A$1:A2 both columns become
    // B, the pinned row 1 stays and row 2 becomes 3, giving B$1:B3. A fully pinned $A$1 never
    // moves.
    const Case cases[] = {
        {"=A1", "D5", "=C4"}, {"=A1", "B1", "=#REF!"}, {"=$A$1", "D5", "=$A$1"}, {"=SUM(A$1:A2)", "C3", "=SUM(B$1:B3)"},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        t::put(*book.sheet_mut(0), "B2", c.formula);
        Session session = t::session_with(std::move(book));
        paste(session, "B2", c.to);
        EXPECT_EQ(t::as_typed(t::sheet_of(session), c.to), c.pasted) << c.formula << " to " << c.to;
    }
}

TEST(PasteTransfer, AllFromAnEmptySourceClearsUnlessBlanksAreSkipped) {
    // A1 empty, A2 a style alone, A3 a formula not yet computed, A4 a picture alone.
    Workbook source = Workbook::make();
    const StyleId bold = source.styles.intern(bold_style());
    // A cell with no value and no formula, just a style. It tests whether a style alone is enough
    // to make a cell count as filled.
    source.sheet_mut(0)->set_cell(1, 0, {{}, {}, bold});
    t::empty_formula(*source.sheet_mut(0), "A3");
    source.sheet_mut(0)->cell_pictures.make_mut().emplace(t::cell("A4"), picture());
    for (const bool skip : {false, true}) {
        Workbook book = Workbook::make();
        const StyleId target_bold = book.styles.intern(bold_style());
        for (const char* at : {"C1", "C2", "C3", "C4"}) t::put(*book.sheet_mut(0), at, "9", target_bold);
        Session session = t::session_with(std::move(book));
        const auto block = t::range("A1:A4");
        // The clipboard is filled by hand from a separate workbook, without edit.copy, so A3
        // reaches the paste still uncomputed. The block is four rows by one column and lands on
        // C1:C4.
        session.clipboard =
            orlith_engine::Clipboard{"", {}, orlith_engine::WorkbookHandle(source), 0, block, block, 0, false};
        t::run(session, "edit.pasteSpecial", {{"at", "C1"}, {"skipBlanks", skip}});
        const auto& sheet = t::sheet_of(session);
        // A plain paste of an empty cell clears both the 9 and the bold, back to style 0; skipping
        // blanks leaves both.
        EXPECT_EQ(t::as_typed(sheet, "C1"), skip ? "9" : "") << skip;
        EXPECT_EQ(sheet.style_id(0, 2), skip ? target_bold : 0) << skip;
        // A style alone still counts as blank, so the 9 survives when blanks are skipped.
        EXPECT_EQ(t::as_typed(sheet, "C2"), skip ? "9" : "") << skip;
        // A formula without a value yet, like a cell with just a picture, is not blank: it is
        // pasted whether or not blanks are skipped.
        EXPECT_EQ(t::as_typed(sheet, "C3"), "=Z1") << skip;
        EXPECT_TRUE(sheet.cell_pictures->contains(t::cell("C4"))) << skip;
    }
}

TEST(PasteTransfer, ValuesPasteComputedAndSpilledValues) {
    Workbook book = Workbook::make();
    t::put(*book.sheet_mut(0), "A1", "=2+3");
    // The array spills 8 into B2, which has no formula of its own. The block A1:B2 maps to D1:E2,
    // so E2 must receive that spilled value.
    t::put(*book.sheet_mut(0), "B1", "={7;8}");
    t::put(*book.sheet_mut(0), "D1", "1", book.styles.intern(bold_style()));
    Session session = t::session_with(std::move(book));
    paste(session, "A1:B2", "D1", {{"what", "values"}});
    const auto& sheet = t::sheet_of(session);
    EXPECT_EQ(t::as_typed(sheet, "D1"), "5");
    EXPECT_EQ(t::as_typed(sheet, "E1"), "7");
    EXPECT_EQ(t::as_typed(sheet, "E2"), "8");
    // Style 0 is the default, so a nonzero id shows that D1 was not reset by the values paste.
    EXPECT_NE(sheet.style_id(0, 3), 0u);
}

TEST(PasteTransfer, LinksReferToTheirSourceCells) {
    struct Case {
        json params;
        // Index of the sheet named in params; the two must agree, since the index is used to
        // prepare and read F7.
        std::size_t sheet;
        std::string_view linked;
    };
    // A link on the source's own sheet needs no sheet prefix; from another sheet the name is
    // added, quoted because it holds a space. The last case shows that a link is written even when
    // "what" asks for formats. The reference stays B3 and is not shifted to the destination.
    const Case cases[] = {
        {{{"sheet", "My Data"}}, 0, "=B3"},
        {{{"sheet", "Other"}}, 1, "='My Data'!B3"},
        {{{"sheet", "Other"}, {"what", "formats"}}, 1, "='My Data'!B3"},
    };
    for (const Case& c : cases) {
        Workbook book = Workbook::make();
        book.sheet_mut(0)->name = "My Data";
        book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Other")));
        const StyleId bold = book.styles.intern(bold_style());
        Style italic;
        italic.font.italic = true;
        const StyleId old_style = book.styles.intern(italic);
        t::put(*book.sheet_mut(0), "B3", "4", bold);
        t::put(*book.sheet_mut(c.sheet), "F7", "1", old_style);
        Session session = t::session_with(std::move(book));
        json params = c.params;
        params["link"] = true;
        paste(session, "B3", "F7", params);
        const auto& sheet = t::sheet_of(session, c.sheet);
        EXPECT_EQ(t::as_typed(sheet, "F7"), c.linked) << c.params.dump();
        // The source is bold and F7 italic, so the unchanged id proves that a link brings no
        // formatting along.
        EXPECT_EQ(sheet.style_id(6, 5), old_style) << c.params.dump();
        EXPECT_EQ(sheet.value(6, 5), t::Value::number(4)) << c.params.dump();
    }
}

TEST(PasteTransfer, NumberFormatsAndBordersMixTwoStyles) {
    Workbook book = Workbook::make();
    Style source = bold_style();
    // The source differs from the target in number format, font and borders, so each assertion
    // below can tell which side a part came from.
    source.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr("0.00%"));
    Style target;
    target.borders.left.style = orlith_model::style::BorderStyle::Thin;
    const StyleId source_id = book.styles.intern(source);
    const StyleId target_id = book.styles.intern(target);
    t::put(*book.sheet_mut(0), "A1", "=1/4", source_id);
    for (const char* at : {"C1", "C2", "C3"}) t::put(*book.sheet_mut(0), at, "9", target_id);
    Session session = t::session_with(std::move(book));
    paste(session, "A1", "C1", {{"what", "valuesAndNumberFormats"}});
    paste(session, "A1", "C2", {{"what", "formulasAndNumberFormats"}});
    paste(session, "A1", "C3", {{"what", "allExceptBorders"}});
    const auto& sheet = t::sheet_of(session);
    const auto& styles = session.active_doc()->wb->styles;
    EXPECT_EQ(t::as_typed(sheet, "C1"), "0.25");
    EXPECT_EQ(t::as_typed(sheet, "C2"), "=1/4");
    for (const char* at : {"C1", "C2"}) {
        // C1 and C2 must end up with a mixed style: the number format from A1, the font and
        // borders from the target.
        const Style& got = styles.get(sheet.style_id(t::cell(at).row, 2));
        EXPECT_EQ(got.num_fmt.code(), "0.00%") << at;
        EXPECT_FALSE(got.font.bold) << at;
        EXPECT_EQ(got.borders, target.borders) << at;
    }
    // C3 is the reverse mix: the source's bold arrives while the target's thin left border stays.
    const Style& mixed = styles.get(sheet.style_id(2, 2));
    EXPECT_TRUE(mixed.font.bold);
    EXPECT_EQ(mixed.borders, target.borders);
}

TEST(PasteTransfer, EachPastedCellGetsAOneCellRuleOfItsOwn) {
    Workbook book = Workbook::make();
    orlith_model::features::Validation rule;
    rule.ranges = {t::range("A1:A3")};
    rule.kind = orlith_model::features::ValidationKind::Custom;
    // The formula is relative to the first cell of the range: A1 tests B1, A2 tests B2, A3 tests
    // B3.
    rule.f1 = "=B1>0";
    book.sheet_mut(0)->validations.push_back(rule);
    rule.ranges = {t::range("D1:D10")};
    rule.f1 = "1";
    book.sheet_mut(0)->validations.push_back(rule);
    Session session = t::session_with(std::move(book));
    paste(session, "A1:A3", "D2", {{"what", "validation"}});
    const auto& rules = t::sheet_of(session).validations;
    // Pasting onto D2:D4 cuts those cells out of the D1:D10 rule, leaving D1 and D5:D10 in one
    // rule. With the source rule and three new one-cell rules that makes five. The assertion must
    // stop the test on a mismatch, since the lines below index the list.
    ASSERT_EQ(rules.size(), 5u);
    EXPECT_EQ(rules[1].ranges, (std::vector{t::range("D1"), t::range("D5:D10")}));
    EXPECT_EQ(rules[2].ranges, std::vector{t::range("D2")});
    // A1 to D2 is one row down and three columns right, so B1 becomes E2.
    EXPECT_EQ(rules[2].f1, "=E2>0");
    EXPECT_EQ(rules[4].ranges, std::vector{t::range("D4")});
    EXPECT_EQ(rules[4].f1, "=E4>0");
}

TEST(PasteTransfer, CommentsStayWhereTheSourceHasNone) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->comments.make_mut()[t::cell("C1")].text = "kept";
    Session session = t::session_with(std::move(book));
    // A1 has no comment to give, and its absence must not erase the one at the destination.
    paste(session, "A1", "C1", {{"what", "comments"}});
    EXPECT_EQ(t::sheet_of(session).comments->at(t::cell("C1")).text, "kept");
}

TEST(PasteTransfer, ColumnWidthsCopyTheColumnRecordAndNoCell) {
    Workbook book = Workbook::make();
    auto& cols = book.sheet_mut(0)->cols.make_mut();
    cols[0].size = 120.0f;
    cols[0].hidden = true;
    cols[0].outline = 2;
    t::put(*book.sheet_mut(0), "A1", "1");
    Session session = t::session_with(std::move(book));
    paste(session, "A1", "C5", {{"what", "columnWidths"}});
    const auto& sheet = t::sheet_of(session);
    // Column C is index 2; the row in C5 plays no part in a paste of column widths.
    const auto& line = sheet.cols->at(2);
    EXPECT_EQ(line.size, 120.0f);
    EXPECT_TRUE(line.hidden);
    EXPECT_EQ(line.outline, 2);
    EXPECT_EQ(t::as_typed(sheet, "C5"), "");
}

TEST(PasteTransfer, AnotherDocumentInternsEachDistinctStyleOnce) {
    Workbook book = Workbook::make();
    Style italic;
    italic.font.italic = true;
    const StyleId bold = book.styles.intern(bold_style());
    const StyleId it = book.styles.intern(italic);
    // Three hundred cells share two styles: the middle column is italic, the outer two bold.
    for (const t::CellRef at : t::range("A1:C100").iter())
        book.sheet_mut(0)->set_cell(at.row, at.col, {t::Value::number(1), {}, at.col == 1 ? it : bold});
    Session session = t::session_with(std::move(book));
    t::run(session, "edit.copy", {{"range", "A1:C100"}});
    // The new workbook becomes the active document with its own style table, so the copied ids
    // cannot be reused and the styles must be interned again.
    session.new_workbook();
    const std::size_t before = session.active_doc()->wb->styles.size();
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", {{"at", "B2"}}), R"({"pasted":"B2:D101"})");
    const auto& styles = session.active_doc()->wb->styles;
    // Two added styles, not one per cell, whatever the size of the block.
    EXPECT_EQ(styles.size(), before + 2);
    const auto& sheet = t::sheet_of(session);
    EXPECT_TRUE(styles.get(sheet.style_id(1, 1)).font.bold);
    // C101 receives B100, in the block's last row, so the style mapping must hold to the end.
    EXPECT_TRUE(styles.get(sheet.style_id(100, 2)).font.italic);
}

TEST(PasteTransfer, MergedAreasInsideTheBlockReplaceThoseTheyOverlap) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->merges = {t::range("A1:B1"), t::range("A3:A5")};
    book.sheet_mut(0)->merges.push_back(t::range("E1:E3"));
    Session session = t::session_with(std::move(book));
    // The block holds A1:B1 but not A3:A5, so one merge travels. It lands on E1:F1 and removes the
    // whole of E1:E3, though that area reaches below the pasted rows.
    paste(session, "A1:B2", "E1");
    EXPECT_EQ(t::sheet_of(session).merges,
              (std::vector{t::range("A1:B1"), t::range("A3:A5"), t::range("E1:F1")}));
    paste(session, "A1:B2", "H1", {{"transpose", true}});
    // A transposed paste adds no merge, so the count stays at three.
    EXPECT_EQ(t::sheet_of(session).merges.size(), 3u);
}

TEST(PasteTransfer, OperationsCombineAndPicturesGiveValueError) {
    Workbook book = Workbook::make();
    t::put(*book.sheet_mut(0), "A1", "4");
    t::put(*book.sheet_mut(0), "A2", "4");
    t::put(*book.sheet_mut(0), "C1", "10");
    t::put(*book.sheet_mut(0), "C2", "=SUM(E1:E3)");
    book.sheet_mut(0)->set_picture(2, 2, picture());
    Session session = t::session_with(std::move(book));
    // C1 gives 10*4 = 40. C2 keeps its formula, put in parentheses so that the multiplication
    // applies to its whole result. C3 holds a picture, which cannot be an operand: even with the
    // empty A3 as source it becomes #VALUE! and the picture goes.
    paste(session, "A1:A3", "C1", {{"operation", "multiply"}});
    const auto& sheet = t::sheet_of(session);
    EXPECT_EQ(t::as_typed(sheet, "C1"), "40");
    EXPECT_EQ(t::as_typed(sheet, "C2"), "=(SUM(E1:E3))*4");
    EXPECT_EQ(t::as_typed(sheet, "C3"), "#VALUE!");
    EXPECT_FALSE(sheet.cell_pictures->contains(t::cell("C3")));
}

}  // namespace
