/*
 * Runs edit.pasteSpecial after a copy or a cut and checks where the block lands, how formulas
 * change and what is left in the clipboard. The copy or cut fills session.clipboard and the paste
 * takes its source from there, so their order matters. A cut pasted whole into its own document
 * moves the cells and empties the clipboard; a copy, or a cut pasted as values or into another
 * document, leaves source and clipboard in place. Refused pastes are expected to leave the
 * workbook or the undo stack as it was.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_model/features/rich_text.h"
#include "paste_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace t = orlith_engine::testing;

// Sheet1 A1:C2 holds 1 2 3 / 4 5 6.
Workbook numbered() {
    Workbook book = Workbook::make();
    const char* cells[] = {"A1", "B1", "C1", "A2", "B2", "C2"};
    for (int i = 0; i < 6; ++i) t::put(*book.sheet_mut(0), cells[i], std::to_string(i + 1));
    return book;
}

TEST(PasteSpecial, PlacesTilesAndTransposesTheBlock) {
    struct Case {
        std::string_view copied;
        // Decides the target only when params has no `at`. With `at` the block is placed once at
        // that cell, so C5 alone is filled although B4:D6 is selected.
        std::string_view selected;
        json params;
        // The range reported back, cut at the sheet's edge: at XFC1048576 only 1 and 2 of the
        // block of 3 by 2 fit.
        std::string_view pasted;
        std::vector<std::pair<std::string_view, std::string_view>> cells;  // (cell, shown)
    };
    // The block is repeated when both sides of the selection are whole multiples of it, otherwise
    // it is placed once: 2 by 2 does not divide E4:G6. Transposing comes first, so A1:C2 counts as
    // 3 rows by 2 columns, fits E4:F9 twice and puts a 1 in E7 again. Whole rows are not filled:
    // 4:7 could be divided evenly, yet gets a single block.
    const Case cases[] = {
        {"A1", "B4:D6", json::object(), "B4:D6", {{"B4", "1"}, {"D6", "1"}, {"E6", ""}}},
        {"A1", "B4:D6", {{"at", "C5"}}, "C5", {{"C5", "1"}, {"B4", ""}, {"D6", ""}}},
        {"A1:B2", "E4:G6", json::object(), "E4:F5", {{"E4", "1"}, {"F5", "5"}, {"G6", ""}}},
        {"A1:C2", "E4:F5", {{"transpose", true}}, "E4:F6", {{"E4", "1"}, {"F4", "4"}, {"E6", "3"}, {"F6", "6"}}},
        {"A1:C2", "E4:F9", {{"transpose", true}}, "E4:F9", {{"E7", "1"}, {"F9", "6"}, {"E10", ""}}},
        {"A1:C2", "E4:G5", {{"transpose", true}}, "E4:F6", {{"G4", ""}, {"E6", "3"}}},
        {"A1:B2", "D:D", json::object(), "D1:E2", {{"D1", "1"}, {"E2", "5"}, {"D3", ""}}},
        {"A1:B2", "4:7", json::object(), "A4:B5", {{"A4", "1"}, {"B5", "5"}, {"A6", ""}}},
        {"A1:C2", "A1", {{"at", "XFC1048576"}}, "XFC1048576:XFD1048576", {{"XFC1048576", "1"}, {"XFD1048576", "2"}}},
        {"A1", "A1", {{"at", "C3"}}, "C3", {{"C3", "1"}}},
    };
    for (const Case& c : cases) {
        Session session = t::session_with(numbered());
        ASSERT_EQ(t::run(session, "edit.copy", {{"range", c.copied}}).substr(0, 8), R"({"range")");
        t::select(session, c.selected);
        EXPECT_EQ(t::run(session, "edit.pasteSpecial", c.params),
                  json({{"pasted", c.pasted}}).dump()) << c.copied << " onto " << c.selected;
        for (const auto& [at, want] : c.cells)
            EXPECT_EQ(t::as_typed(t::sheet_of(session), at), want) << c.copied << " onto " << c.selected << " at " << at;
        const auto& sel = session.active_doc()->sel;
        EXPECT_EQ(sel.active, sel.ranges.front().start) << c.selected;
        EXPECT_TRUE(session.clipboard) << c.selected;
    }
}

TEST(PasteSpecial, RefusesBadOptionsAndMissingSources) {
    struct Case {
        std::string_view name;
        std::string_view copy;  // "" for no clipboard
        json params;
        std::string_view error;
    };
    // Option words are matched by case, so "Values" is unknown although "values" is accepted. A
    // link needs a copy made of one area.
    const Case cases[] = {
        {"capital word", "A1", {{"what", "Values"}},
         "invalid parameters for `edit.pasteSpecial`: unknown `what`: Values"},
        {"link over areas", "A1:A2,C1:C2", {{"link", true}}, "This action won't work on multiple selections."},
        {"bad at", "A1", {{"at", "nowhere"}}, ""},
    };
    for (const Case& c : cases) {
        Session session = t::session_with(numbered());
        t::run(session, "edit.copy", {{"range", c.copy}});
        const std::string got = t::run(session, "edit.pasteSpecial", c.params);
        // An empty expectation accepts any error text; the bad cell name only has to fail.
        if (c.error.empty())
            EXPECT_TRUE(got.starts_with("error: ")) << c.name << ": " << got;
        else
            EXPECT_EQ(got, "error: " + std::string(c.error)) << c.name;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.name;
    }

    Session empty = t::session_with(numbered());
    EXPECT_EQ(t::run(empty, "edit.pasteSpecial", json::object()),
              "error: command `edit.pasteSpecial` is not available right now: the clipboard is empty");
    // Run by name, the command is refused as unavailable. Called directly, paste_special makes its
    // own check and gives its own message.
    EXPECT_EQ(orlith_engine::cmd::edit::paste_special(empty, json::object()).error().message(), "Nothing to paste.");

    Session gone = t::session_with(numbered());
    t::run(gone, "edit.copy", {{"range", "A1"}});
    // The workbook has no sheet with index 3, as if the copied sheet had been deleted after the
    // copy.
    gone.clipboard->sheet = 3;
    EXPECT_EQ(t::run(gone, "edit.pasteSpecial", json::object()), "error: The copied sheet no longer exists.");
}

TEST(PasteSpecial, WhatThatIsNotTextPastesEverything) {
    Session session = t::session_with(numbered());
    t::run(session, "edit.copy", {{"range", "A1"}});
    // A `what` of another type is treated as missing, unlike an unknown word, which is an error.
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", {{"what", 5}, {"at", "E1"}}), R"({"pasted":"E1"})");
    EXPECT_EQ(t::as_typed(t::sheet_of(session), "E1"), "1");
}

TEST(PasteSpecial, ACutPastedWholeIntoItsDocumentMoves) {
    Workbook book = numbered();
    t::put(*book.sheet_mut(0), "E1", "=A1*10");
    Session session = t::session_with(std::move(book));
    t::run(session, "edit.cut", {{"range", "A1:B2"}});
    // Source and target overlap in B2. Its 5 must be read before the 1 from A1 lands there, and it
    // ends up in C3; only A1, B1 and A2 become empty.
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", {{"at", "B2"}}), R"({"pasted":"B2:C3"})");
    const auto& sheet = t::sheet_of(session);
    for (const char* empty : {"A1", "B1", "A2"}) EXPECT_EQ(t::as_typed(sheet, empty), "") << empty;
    EXPECT_EQ(t::as_typed(sheet, "B2"), "1");
    EXPECT_EQ(t::as_typed(sheet, "C3"), "5");
    // Formulas outside the block follow the moved cells. E1 read A1, which is now B2, and its
    // value is still 1 * 10.
    EXPECT_EQ(t::as_typed(sheet, "E1"), "=B2*10");
    EXPECT_EQ(sheet.value(0, 4), t::Value::number(10));
    // After the move the source cells are gone, so nothing is left to paste again.
    EXPECT_FALSE(session.clipboard);
}

TEST(PasteSpecial, OtherPastesOfACutAreCopies) {
    // Values of a cut, and a cut pasted into another document.
    Session values = t::session_with(numbered());
    t::run(values, "edit.cut", {{"range", "A1:B2"}});
    // Pasting values alone is no move: A1 keeps its 1, and the clipboard stays for further pastes.
    EXPECT_EQ(t::run(values, "edit.pasteSpecial", {{"what", "values"}, {"at", "B2"}}), R"({"pasted":"B2:C3"})");
    EXPECT_EQ(t::as_typed(t::sheet_of(values), "A1"), "1");
    EXPECT_EQ(t::as_typed(t::sheet_of(values), "C3"), "5");
    EXPECT_TRUE(values.clipboard);

    Session two = t::session_with(numbered());
    t::run(two, "edit.cut", {{"range", "A1:B2"}});
    // The new document becomes the active one, while the cut cells stay in docs[0].
    two.new_workbook();
    EXPECT_EQ(t::run(two, "edit.pasteSpecial", {{"at", "B2"}}), R"({"pasted":"B2:C3"})");
    EXPECT_EQ(t::as_typed(t::sheet_of(two), "C3"), "5");
    EXPECT_EQ(t::as_typed(*two.docs[0].wb->sheet(0), "A1"), "1");
    EXPECT_TRUE(two.clipboard);
}

// Runs belong to the text a cell holds; another document's table has to be told of them.
TEST(PasteSpecial, TextRunsGoAlongIntoAnotherDocument) {
    Workbook book = numbered();
    t::put(*book.sheet_mut(0), "A3", "bold plain");
    orlith_model::features::TextRun bold, plain;
    // The two runs together cover all ten characters: "bold " with its space, then "plain".
    bold.length = 5;
    bold.bold = true;
    plain.length = 5;
    auto runs = std::make_shared<orlith_model::features::RichTexts>();
    // The table is keyed by the text value the cell holds, so the cell has to be filled first. The
    // check below looks the runs up by the pasted cell's text in the same way.
    runs->add(book.sheet(0)->value(2, 0).as_text(), {bold, plain});
    book.rich_texts = runs;

    Session session = t::session_with(std::move(book));
    t::run(session, "edit.copy", {{"range", "A3"}});
    session.new_workbook();
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", {{"at", "B2"}}), R"({"pasted":"B2"})");
    const Workbook& pasted = *session.active_doc()->wb;
    ASSERT_TRUE(pasted.rich_texts);
    const auto* found = pasted.rich_texts->find(pasted.sheet(0)->value(1, 1).as_text());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(*found, (std::vector{bold, plain}));
}

TEST(PasteSpecial, AMoveOffTheSheetIsRefusedWithNothingChanged) {
    Session session = t::session_with(numbered());
    t::run(session, "edit.cut", {{"range", "A1:B2"}});
    const auto before = session.active_doc()->wb;
    // A copied block is cut at the sheet's edge, but a move cut there would lose cells, so it is
    // refused: from XFD1 the second column has no place.
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", {{"at", "XFD1"}}),
              "error: The paste area doesn't fit on the sheet.");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_TRUE(session.clipboard);
}

TEST(PasteSpecial, MovedFormulasKeepPointingAtTheirCells) {
    Workbook book = numbered();
    book.sheets.push_back(orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Sheet2")));
    t::put(*book.sheet_mut(0), "D1", "=A1+$B$2");
    struct Case {
        std::string_view at;
        std::size_t sheet;
        std::string_view cell;
        std::string_view formula;
    };
    // A move keeps references where a copy would shift them. On another sheet they gain the old
    // sheet's name, since a bare A1 there would mean the cell on Sheet2.
    const Case cases[] = {{"F5", 0, "F5", "=A1+$B$2"}, {"Sheet2!F5", 1, "F5", "=Sheet1!A1+Sheet1!$B$2"}};
    for (const Case& c : cases) {
        // The session gets its own copy of book, so the cut of one case doesn't reach the next.
        Session session = t::session_with(book);
        t::run(session, "edit.cut", {{"range", "D1"}});
        json params = {{"at", c.at}};
        if (c.sheet == 1) params["sheet"] = "Sheet2";
        EXPECT_EQ(t::run(session, "edit.pasteSpecial", params), json({{"pasted", c.cell}}).dump()) << c.at;
        EXPECT_EQ(t::as_typed(t::sheet_of(session, c.sheet), c.cell), c.formula) << c.at;
        // 1 + 5, the values of A1 and B2 on Sheet1. Rows and columns count from zero, so (4, 5) is
        // F5.
        EXPECT_EQ(t::sheet_of(session, c.sheet).value(4, 5), t::Value::number(6)) << c.at;
        EXPECT_EQ(t::as_typed(t::sheet_of(session), "D1"), "") << c.at;
    }
}

TEST(PasteSpecial, ALoopOverTooManyPositionsIsRefusedAtOnce) {
    Workbook book = Workbook::make();
    t::put(*book.sheet_mut(0), "A1", "1");
    // With cells in two opposite corners the copied area spans the whole sheet, 1,048,576 by
    // 16,384 or about 17 billion positions, although just two of them are filled. Visiting each
    // position would never finish in a test.
    t::put(*book.sheet_mut(0), "XFD1048576", "2");
    Session session = t::session_with(std::move(book));
    t::select(session, "A1:XFD1048576");
    t::run(session, "edit.copy", json::object());
    const auto before = session.active_doc()->wb;
    const auto clip_range = session.clipboard->range;
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", json::object()),
              "error: invalid parameters for `edit.pasteSpecial`: range too large");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_EQ(session.clipboard->range, clip_range);
}

TEST(PasteSpecial, OneUndoStepRestoresWorkbookAndSelection) {
    Session session = t::session_with(numbered());
    t::run(session, "edit.copy", {{"range", "A1:B2"}});
    t::select(session, "E5");
    // Taken after selecting E5 and before the paste. Undo has to bring back this very workbook
    // object, not an equal one, and E5 as the selection.
    const auto before = session.active_doc()->wb;
    const auto sel = session.active_doc()->sel;
    EXPECT_EQ(t::run(session, "edit.pasteSpecial", json::object()), R"({"pasted":"E5:F6"})");
    EXPECT_EQ(t::run(session, "edit.undo", json::object()), R"({"undone":"Paste Special"})");
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(before));
    EXPECT_EQ(session.active_doc()->sel, sel);
}

}  // namespace
