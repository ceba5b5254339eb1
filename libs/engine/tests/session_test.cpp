/*
 * Checks the session's list of documents and the state each document keeps: titles, uids,
 * selections, and the workbook handles `wb` and `saved`. Handles share a workbook until make_mut()
 * changes it, so the tests use ptr_eq() to tell whether something was copied, and a document
 * counts as unedited while `wb` and `saved` are the same pointer. Switching sheets and storing the
 * view have to keep that equality without touching undo snapshots. One test measures the process's
 * memory to see that a closed document is really released.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "orlith_engine/session.h"
#include "sheet_fixture.h"
#include "orlith_core/sanitized.h"

namespace {

using namespace orlith_engine::testing;
using orlith_engine::DocState;
using orlith_engine::EngineError;
using orlith_engine::Session;
using orlith_engine::SheetView;
using orlith_engine::selection::Selection;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// Workbook::make() already brings one sheet, so two more make three, with indices 0 to 2.
Workbook three_sheets() {
    Workbook book = Workbook::make();
    book.sheets.emplace_back(Sheet::make("Sheet2"));
    book.sheets.emplace_back(Sheet::make("Sheet3"));
    return book;
}

TEST(Session, NewWorkbookTakesTheFirstFreeBookTitleAmongDocumentsWithoutPath) {
    const struct {
        std::vector<std::pair<const char*, bool>> open;  // title, has a path
        // The lowest free number wins, whatever the order of the open documents: Book1 and Book3
        // give Book2. A document with a path does not reserve its title, and the comparison is
        // case-sensitive, so `book1` leaves Book1 free.
        const char* expected;
    } cases[] = {
        {{}, "Book1"},
        {{{"Book1", false}}, "Book2"},
        {{{"Book1", false}, {"Book3", false}}, "Book2"},
        {{{"Book3", false}, {"Book2", false}, {"Book1", false}}, "Book4"},
        {{{"Book1", true}}, "Book1"},
        {{{"book1", false}}, "Book1"},
    };
    for (const auto& c : cases) {
        Session session;
        for (const auto& [title, has_path] : c.open)
            session.docs.push_back(DocState::make(Workbook::make(),
                                                  has_path ? std::optional<std::filesystem::path>("/d/x.xlsx") : std::nullopt,
                                                  title));
        const std::size_t index = session.new_workbook();
        EXPECT_EQ(index, c.open.size());
        EXPECT_EQ(session.active, index);
        EXPECT_EQ(session.docs[index].title, c.expected);
    }
}

TEST(Session, NewWorkbookGetsOneTo255Sheets) {
    const struct {
        // The preference is clamped, not rejected: 0 gives 1 sheet and 300 gives 255.
        std::uint64_t wanted;
        std::size_t sheets;
    } cases[] = {{0, 1}, {1, 1}, {3, 3}, {300, 255}};
    for (const auto& c : cases) {
        Session session;
        session.prefs.sheets_in_new_workbook = c.wanted;
        const Workbook& book = *session.docs[session.new_workbook()].wb;
        ASSERT_EQ(book.sheets.size(), c.sheets) << c.wanted;
        EXPECT_EQ(book.sheets.back()->name, "Sheet" + std::to_string(c.sheets));
    }
}

TEST(Session, NewDocumentsStartAtGenerationOneWithTheNextUid) {
    Session session;
    const DocState& first = session.docs[session.new_workbook()];
    // Copied out before the second new_workbook(), because adding to `docs` may move the documents
    // and leave `first` dangling.
    const std::uint64_t first_uid = first.uid;
    const DocState& second = session.docs[session.new_workbook()];
    EXPECT_EQ(second.uid, first_uid + 1);
    EXPECT_EQ(second.generation, 1u);
    // Sharing one pointer is what marks the new document as unedited.
    EXPECT_TRUE(second.wb.ptr_eq(second.saved));
    EXPECT_TRUE(second.undo.empty() && second.redo.empty() && second.sels.empty());
}

TEST(DocState, SelectsTheActiveSheetsStoredActiveCell) {
    Workbook book = three_sheets();
    book.sheet_mut(1)->view_active = cell("C5");
    book.active_sheet = 1;
    EXPECT_EQ(DocState::make(book, std::nullopt, "B").sel, Selection::at(cell("C5")));
    // An index past the last sheet must not be followed; the selection falls back to the default,
    // A1.
    book.active_sheet = 7;
    EXPECT_EQ(DocState::make(book, std::nullopt, "B").sel, Selection{});
}

TEST(Session, ClosingKeepsTheActiveIndexInsideTheList) {
    const struct {
        std::size_t open, active, close;
        std::size_t left, active_after;
    } cases[] = {
        {3, 2, 2, 2, 1},  // the active last one: the new last one
        {3, 0, 2, 2, 0},
        {3, 1, 0, 2, 1},  // the index stays, so the next document becomes active
        {1, 0, 0, 0, 0},  // none left
        {2, 1, 5, 2, 1},  // past the end: nothing
    };
    for (const auto& c : cases) {
        Session session;
        for (std::size_t i = 0; i < c.open; ++i) session.new_workbook();
        session.active = c.active;
        session.close_document(c.close);
        EXPECT_EQ(session.docs.size(), c.left);
        EXPECT_EQ(session.active, c.active_after);
    }
}

// Reads the resident memory of this process from Linux's /proc. The 6 skips `VmRSS:`, and strtol
// passes the blanks and stops at the unit. The result is 0 when the file or the line is not there.
long resident_kib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:")) return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// A dialog or a menu's cache may hold a closed document's workbook and let go of it
// last, on the interface thread: its memory goes back to the system all the same.
TEST(Session, AClosedDocumentsMemoryGoesBackWhenAnotherHolderLetsGoLast) {
#if ORLITH_ADDRESS_SANITIZER || !defined(__GLIBC__)
    // The measurement is also skipped where the C library is not glibc.
    GTEST_SKIP() << "the sanitizer's allocator keeps freed memory in quarantine";
#else
    // Taken before anything is built, as the baseline for both later readings.
    const long empty = resident_kib();
    Workbook book = Workbook::make();
    auto big = Sheet::make("Big");
    // Two million cells, enough to stand out clearly from the memory the process uses anyway.
    for (std::uint32_t row = 0; row < 1'000'000; ++row)
        for (std::uint32_t col = 0; col < 2; ++col)
            big.cells.set(row, col, orlith_model::store::Cell{orlith_core::value::Value::number(row + col), {}, 0});
    book.sheets.push_back(orlith_model::workbook::SheetHandle(std::move(big)));
    Session session;
    session.docs.push_back(DocState::make(std::move(book), std::nullopt, "Big"));
    // A second holder, so that closing the document does not drop the last reference.
    orlith_engine::WorkbookHandle held = session.docs[0].wb;
    const long full = resident_kib();
    ASSERT_GT(full - empty, 32 * 1024) << "the document takes memory";

    session.close_document(0);
    // The handle is moved into the thread and then into a local, so the last reference goes away
    // on that thread. The lambda must be `mutable` to move from its capture, and join() makes sure
    // the release has happened before memory is read.
    std::thread([last = std::move(held)]() mutable { const auto gone = std::move(last); }).join();

    // At least three quarters of the growth must be gone. With 10,000 KiB empty and 110,000 KiB
    // open, the limit is 35,000 KiB.
    const long given_back = empty + (full - empty) / 4;
    long after = resident_kib();
    // Up to 200 waits of 50 ms, about 10 s in all, ending as soon as the limit is met.
    for (int i = 0; i < 200 && after >= given_back; ++i) {  // the disposer looks again within 2 s
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        after = resident_kib();
    }
    EXPECT_LT(after, given_back) << "empty " << empty << " KiB, open " << full << " KiB";
#endif
}

TEST(Session, WithoutAnActiveDocumentDocFailsWithNoWorkbook) {
    Session session;
    const auto doc = session.doc_mut();
    ASSERT_FALSE(doc.ok());
    EXPECT_EQ(doc.error().message(), "no workbook open");
    EXPECT_FALSE(std::as_const(session).doc().ok());

    session.new_workbook();
    ASSERT_TRUE(session.doc_mut().ok());
    EXPECT_EQ(*session.doc_mut(), &session.docs[0]);
    // One document is open, so index 1 is past the end and counts as having no active document.
    session.active = 1;
    EXPECT_FALSE(std::as_const(session).doc().ok());
}

TEST(EngineError, MessagesNameTheCommand) {
    const struct {
        EngineError error;
        // `Message` passes its text through unchanged, and `NoWorkbook` needs no argument; the
        // other kinds wrap theirs in a fixed sentence.
        const char* text;
    } cases[] = {
        {EngineError::UnknownCommand{"nope"}, "unknown command `nope`"},
        {EngineError::Unavailable{"x", "no workbook open"}, "command `x` is not available right now: no workbook open"},
        {EngineError::InvalidParams{"range", "bad"}, "invalid parameters for `range`: bad"},
        {EngineError::NoWorkbook{}, "no workbook open"},
        {EngineError::Message{"You can't change part of an array."}, "You can't change part of an array."},
        {EngineError::Internal{"x", "boom"}, "internal error in `x` (the workbook was kept as it was): boom"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.message(), c.text);
}

TEST(DocState, DisplayTitleIsTheFileNameWhenThereIsOne) {
    const struct {
        std::optional<std::filesystem::path> path;
        // The given title stands in when the path ends in a slash or its last part is `.` or `..`.
        // In the last case \xFF and \xC3 are not valid UTF-8, and each becomes one U+FFFD, written
        // as the bytes EF BF BD.
        const char* expected;
    } cases[] = {
        {std::nullopt, "Book1"},
        {"/home/a/Report.xlsx", "Report.xlsx"},
        {"Report", "Report"},
        {"/home/a/", "Book1"},
        {"/home/..", "Book1"},
        {".", "Book1"},
        {"/", "Book1"},
        {"/home/bad\xFF\xC3.csv", "bad\xEF\xBF\xBD\xEF\xBF\xBD.csv"},
    };
    for (const auto& c : cases) {
        DocState doc = DocState::make(Workbook::make(), c.path, "Book1");
        EXPECT_EQ(doc.display_title(), c.expected);
    }
}

TEST(DocState, SwitchingSheetsKeepsEachSheetsSelection) {
    DocState doc = DocState::make(three_sheets(), std::nullopt, "B");
    doc.sel = Selection::at(cell("B2"));
    // Sheet 2 has not been visited yet, so it starts at the default, while B2 is kept for sheet 0
    // and comes back below.
    doc.wb_switch_sheet(2);
    EXPECT_EQ(doc.wb->active_sheet, 2u);
    EXPECT_EQ(doc.sel, Selection{});
    doc.sel = Selection::at(cell("D4"));
    doc.wb_switch_sheet(0);
    EXPECT_EQ(doc.sel, Selection::at(cell("B2")));
    doc.wb_switch_sheet(2);
    EXPECT_EQ(doc.sel, Selection::at(cell("D4")));
    // The active sheet is part of the workbook, so a switch does change it; `saved` has to move
    // along with `wb` for the document to stay unedited.
    EXPECT_TRUE(doc.wb.ptr_eq(doc.saved)) << "switching sheets made the document edited";
}

TEST(DocState, SwitchingToTheActiveSheetOrPastTheLastChangesNothing) {
    DocState doc = DocState::make(three_sheets(), std::nullopt, "B");
    doc.sel = Selection::at(cell("B2"));
    const auto before = doc.wb;
    // 0 is the sheet already active, 3 is the first index past the end, and 99 is far beyond it.
    for (const std::size_t index : {std::size_t{0}, std::size_t{3}, std::size_t{99}}) {
        doc.wb_switch_sheet(index);
        EXPECT_TRUE(doc.wb.ptr_eq(before)) << index;
        EXPECT_EQ(doc.sel, Selection::at(cell("B2")));
        EXPECT_TRUE(doc.sels.empty());
    }
}

TEST(DocState, SwitchingInAnEditedDocumentLeavesTheSavedSnapshot) {
    DocState doc = DocState::make(three_sheets(), std::nullopt, "B");
    // `wb` and `saved` share a workbook here, so make_mut() copies it first. From then on the two
    // differ, and a switch may only change `wb`.
    doc.wb.make_mut().sheet_mut(0)->set_value(0, 0, Value::number(1));
    const auto saved = doc.saved;
    doc.wb_switch_sheet(1);
    EXPECT_TRUE(doc.saved.ptr_eq(saved));
    EXPECT_EQ(saved->active_sheet, 0u);
    EXPECT_EQ(doc.wb->active_sheet, 1u);
}

TEST(DocState, StoreViewTouchesTheWorkbookOnlyWhenAPositionDiffers) {
    DocState doc = DocState::make(three_sheets(), std::nullopt, "B");
    const auto before = doc.wb;
    // These positions match what the sheets already hold, and index 9 names no sheet, so nothing
    // has to be written.
    const SheetView same[] = {{0, cell("A1")}, {1, cell("A1")}, {9, cell("Q9")}};
    doc.store_view(same);
    EXPECT_TRUE(doc.wb.ptr_eq(before));

    // An undo step that holds the old workbook, to show that storing the view leaves such
    // snapshots as they were.
    doc.undo.push_back({"Typing", Selection{}, before, {}, {}});
    // The active sheet's cell comes from the current selection: sheet 0 is not in `moved`, yet its
    // view_active becomes C3.
    doc.sel = Selection::at(cell("C3"));
    const SheetView moved[] = {{1, cell("A40")}, {9, cell("Q9")}};
    doc.store_view(moved);
    EXPECT_FALSE(doc.wb.ptr_eq(before));
    EXPECT_TRUE(doc.wb.ptr_eq(doc.saved)) << "storing the view made the document edited";
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_TRUE(doc.undo[0].wb.ptr_eq(before));
    EXPECT_EQ(doc.wb->sheet(1)->view_top_left, cell("A40"));
    EXPECT_EQ(doc.wb->sheet(0)->view_active, cell("C3"));
    EXPECT_EQ(before->sheet(1)->view_top_left, cell("A1")) << "the undo snapshot changed";
    // Copying works per sheet: sheet 2 had no change, so the old and the new workbook still share
    // it.
    EXPECT_TRUE(doc.wb->sheets[2].ptr_eq(before->sheets[2])) << "an untouched sheet was copied";
}

}  // namespace
