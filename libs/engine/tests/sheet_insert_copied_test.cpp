/*
 * Exercises home.insertCopiedCells, which makes room at a position and fills it with what
 * edit.copy or edit.cut took. The tests take a range first, then run the command and look at the
 * selection, the clipboard, the undo list and the cells. Success leaves one undo entry and an
 * empty clipboard. Failure must leave the workbook, the undo list and any copied range as they
 * were, and comparing workbook addresses proves that stronger than comparing values would.
 */
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/sheet.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_engine::testing::Value;
using orlith_model::cell::Cell;
using orlith_model::workbook::Workbook;

// A1:A12 hold their row numbers, B1:B12 ten times that.
Workbook numbered() {
    // Both columns identify their original row, so a shifted row can be recognised wherever it
    // lands.
    Workbook book = Workbook::make();
    for (std::uint32_t row = 0; row < 12; ++row) {
        book.sheet_mut(0)->set_value(row, 0, Value::number(row + 1));
        book.sheet_mut(0)->set_value(row, 1, Value::number((row + 1) * 10));
    }
    return book;
}

// Column A down to row 12 as "1 2 3 …", "." for an empty cell.
std::string column_a(const Session& session) {
    // The window is fixed at twelve rows, so values pushed below it drop out of the text: after
    // two inserted rows, 11 and 12 no longer show.
    std::string text;
    for (std::uint32_t row = 0; row < 12; ++row) {
        const Cell* c = sheet_at(session).cells.get(row, 0);
        text += (text.empty() ? "" : " ") + (c == nullptr ? std::string(".") : c->value.display());
    }
    return text;
}

TEST(InsertCopiedCells, CopiedAndCutRows) {
    // A cut closes the gap it leaves, so rows 2:3 cut to A10 end up on 8:9, with the selection
    // following them. Cutting to A2 or A4, the edges of the block itself, succeeds and leaves the
    // order unchanged, while A3 lies inside it and is refused. Column B cut to E1 lands on D for
    // the same reason. An empty column text skips the check of column A.
    const struct {
        const char* take;
        const char* lines;
        const char* at;
        std::string result;  // the selection after success, else the error
        const char* column;
    } cases[] = {
        {"edit.copy", "2:3", "A6", "6:7", "1 2 3 4 5 2 3 6 7 8 9 10"},
        {"edit.copy", "2:3", "A2", "2:3", "1 2 3 2 3 4 5 6 7 8 9 10"},
        {"edit.cut", "2:3", "A10", "8:9", "1 4 5 6 7 8 9 2 3 10 11 12"},
        {"edit.cut", "10:11", "A3", "3:4", "1 2 10 11 3 4 5 6 7 8 9 12"},
        {"edit.cut", "2:3", "A2", "2:3", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"edit.cut", "2:3", "A4", "2:3", "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"edit.cut", "2:3", "A3", "error: The cut rows or columns can't be inserted inside themselves.",
         "1 2 3 4 5 6 7 8 9 10 11 12"},
        {"edit.copy", "B:B", "D1", "D:D", ""},
        {"edit.cut", "B:B", "E1", "D:D", "1 2 3 4 5 6 7 8 9 10 11 12"},
    };
    for (const auto& c : cases) {
        Session session = session_with(numbered());
        const std::string label = std::string(c.take) + " " + c.lines + " at " + c.at;
        ASSERT_NE(exec(session, c.take, {{"range", c.lines}}).rfind("error", 0), 0u) << label;
        const std::string result = exec(session, "home.insertCopiedCells", {{"at", c.at}});
        if (c.result.rfind("error", 0) == 0) {
            EXPECT_EQ(result, c.result) << label;
            // A refused insertion keeps the copied range, so the user can try another position.
            EXPECT_TRUE(session.clipboard) << label;
        } else {
            EXPECT_NE(result.rfind("error", 0), 0u) << label << ": " << result;
            EXPECT_EQ(session.active_doc()->sel.a1(), c.result) << label;
            EXPECT_FALSE(session.clipboard) << label;
            // Making room and filling it count as one step for the user, so a single entry is
            // expected, even where the cut rows end up where they started.
            ASSERT_EQ(session.active_doc()->undo.size(), 1u) << label;
            EXPECT_EQ(session.active_doc()->undo.back().label, "Insert Copied Cells") << label;
        }
        if (std::string_view(c.lines) == "B:B") {
            // Both B:B cases end on column D, whose first cell must hold B1's 10.
            EXPECT_EQ(sheet_at(session).cells.get(0, 3)->value.display(), "10") << label;
        }
        if (*c.column != '\0') {
            EXPECT_EQ(column_a(session), c.column) << label;
        }
    }
}

TEST(InsertCopiedCells, OneUndoRestoresEverything) {
    Session session = session_with(numbered());
    const auto before = session.active_doc()->wb;
    exec(session, "edit.copy", {{"range", "A2:B3"}});
    EXPECT_NE(exec(session, "home.insertCopiedCells", {{"at", "B5"}, {"shift", "right"}}).rfind("error", 0), 0u);
    // The two-column block from A2:B3 takes B5:C5, and B5's old 50 has moved two to the right, to
    // D5.
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "B5:E5"}}),
              R"({"range":"B5:E5","sheet":"Sheet1","values":[[2.0,20.0,50.0,null]]})");
    EXPECT_TRUE(session.active_doc()->redo.empty());
    EXPECT_EQ(exec(session, "edit.undo"), R"({"undone":"Insert Copied Cells"})");
    // Undo brings back the very same workbook object, not an equal copy.
    EXPECT_EQ(&session.active_doc()->wb.get(), &before.get());
    EXPECT_TRUE(session.active_doc()->undo.empty());
}

TEST(InsertCopiedCells, RefusalsChangeNothing) {
    const struct {
        const char* name;
        const char* take;  // null: nothing copied
        const char* range;
        json params;
        std::string error;
    } cases[] = {
        {"nothing copied", nullptr, "", {{"at", "A1"}},
         "command `home.insertCopiedCells` is not available right now: the clipboard is empty"},
        {"unknown shift", "edit.copy", "A1", {{"shift", "up"}},
         "invalid parameters for `home.insertCopiedCells`: unknown `shift`: up (down or right)"},
        {"whole sheet", "edit.copy", "1:1048576", {{"at", "A1"}},
         "The copy area is the whole sheet; there is no room to insert it."},
        {"cut block in its own document", "edit.cut", "B2:C3", {{"at", "E1"}},
         "Insert Cut Cells works on whole rows or columns; cut whole rows or columns, or use Paste."},
        {"block past the last row", "edit.copy", "A1:A3", {{"at", "C1048575"}},
         "The copied cells don't fit on the sheet at this position."},
    };
    for (const auto& c : cases) {
        Session session = session_with(numbered());
        if (c.take != nullptr) exec(session, c.take, {{"range", c.range}});
        // Taken after the copy or cut, so just the insertion is judged. The undo list must be
        // empty too, which also shows that copying and cutting add no entry.
        const auto before = session.active_doc()->wb;
        EXPECT_EQ(exec(session, "home.insertCopiedCells", c.params), "error: " + c.error) << c.name;
        EXPECT_EQ(&session.active_doc()->wb.get(), &before.get()) << c.name;
        EXPECT_TRUE(session.active_doc()->undo.empty()) << c.name;
    }
}

TEST(InsertCopiedCells, AFailingStepPutsEverythingBack) {
    Workbook book = numbered();
    book.sheet_mut(0)->protection.emplace();
    // Inserting rows is permitted, but the locked cells still refuse the contents, so the command
    // fails although making room is allowed. The inserted rows must not remain.
    book.sheet_mut(0)->protection->insert_rows = true;
    Session session = session_with(std::move(book));
    exec(session, "edit.copy", {{"range", "2:3"}});
    const auto before = session.active_doc()->wb;
    // A handle on the clipboard's workbook, to tell later whether the clipboard was left alone or
    // rebuilt.
    const auto clip = session.clipboard->wb;
    const std::string sel = session.active_doc()->sel.a1();
    EXPECT_EQ(exec(session, "home.insertCopiedCells", {{"at", "A6"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_EQ(&session.active_doc()->wb.get(), &before.get());
    EXPECT_EQ(session.active_doc()->sel.a1(), sel);
    EXPECT_TRUE(session.active_doc()->undo.empty());
    ASSERT_TRUE(session.clipboard);
    EXPECT_EQ(&session.clipboard->wb.get(), &clip.get());
    EXPECT_EQ(column_a(session), "1 2 3 4 5 6 7 8 9 10 11 12");
}

// The same B2:C3 cut that is refused within its own document is accepted here: the values arrive
// in the second document and the source keeps its cells.
TEST(InsertCopiedCells, ACutFromAnotherDocumentIsInsertedAsACopy) {
    Session session = session_with(numbered());
    session.docs.push_back(orlith_engine::DocState::make(Workbook::make(), std::nullopt, "Book2"));
    exec(session, "edit.cut", {{"range", "B2:C3"}});
    const auto source = session.docs[0].wb;
    // Commands act on the document at this index, while the clipboard belongs to the session and
    // is shared by both.
    session.active = 1;
    EXPECT_NE(exec(session, "home.insertCopiedCells", {{"at", "A1"}}).rfind("error", 0), 0u);
    EXPECT_EQ(exec(session, "sheet.read", {{"range", "A1:A2"}}),
              R"({"range":"A1:A2","sheet":"Sheet1","values":[[20.0],[30.0]]})");
    EXPECT_EQ(&session.docs[0].wb.get(), &source.get());
}

}  // namespace
