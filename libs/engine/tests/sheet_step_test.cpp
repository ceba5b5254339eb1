/*
 * Steps through the sheets of a three-sheet workbook with `sheet.next` and `sheet.previous` and
 * checks where the active sheet ends up. A helper sets each sheet's visibility and the starting
 * sheet before the session takes the workbook over.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_model::sheet::Visibility;

Session three_sheets(std::size_t active, std::vector<Visibility> shown) {
    auto book = book_of({"A", "B", "C"});
    // `shown` may be shorter than the workbook, and the sheets it leaves out keep the visibility
    // they came with. It must not be longer than three, since it indexes the sheets.
    for (std::size_t i = 0; i < shown.size(); ++i) book.sheet_mut(i)->visibility = shown[i];
    book.active_sheet = active;
    return session_with(std::move(book));
}

std::size_t active_of(const Session& session) { return session.active_doc()->wb->active_sheet; }

// Hidden and very hidden sheets are both skipped, so from sheet 0 with sheet 1 hidden, next lands
// on 2. With no visible sheet left in that direction the active sheet stays, and the command still
// answers "null".
TEST(SheetStep, WalksToTheNearestVisibleSheetWithoutWrapping) {
    constexpr Visibility V = Visibility::Visible, H = Visibility::Hidden, VH = Visibility::VeryHidden;
    const struct {
        std::size_t from;
        std::vector<Visibility> shown;
        const char* id;
        std::size_t to;
    } cases[] = {
        {2, {V, V, V}, "sheet.next", 2},
        {0, {V, V, V}, "sheet.previous", 0},
        {0, {V, H, V}, "sheet.next", 2},
        {2, {V, H, V}, "sheet.previous", 0},
        {1, {V, V, H}, "sheet.next", 1},
        {2, {VH, V, V}, "sheet.previous", 1},
        {1, {VH, V, V}, "sheet.previous", 1},
    };
    for (const auto& c : cases) {
        Session session = three_sheets(c.from, c.shown);
        EXPECT_EQ(exec(session, c.id), "null") << c.id << " from " << c.from;
        EXPECT_EQ(active_of(session), c.to) << c.id << " from " << c.from;
    }
}

// Parameters that are null or a bare number are accepted and don't affect the step: two calls go
// from 0 to 2. The workbook handle must still be the saved one, although the active sheet has
// changed.
TEST(SheetStep, IsJournaledButNeitherUndoneNorMadeUnsaved) {
    Session session = three_sheets(0, {});
    EXPECT_EQ(exec(session, "sheet.next", nullptr), "null");
    EXPECT_EQ(exec(session, "sheet.next", 5), "null");
    EXPECT_EQ(active_of(session), 2u);
    EXPECT_TRUE(session.active_doc()->undo.empty());
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(session.active_doc()->saved));
    ASSERT_EQ(session.journal.size(), 2u);
    EXPECT_EQ(session.journal[0].first, "sheet.next");
    // The journal keeps the parameters as they were given, even ones the command has no use for.
    EXPECT_EQ(*session.journal[1].second, json(5));
}

TEST(SheetStep, NeedsAWorkbook) {
    Session session;
    EXPECT_NE(exec(session, "sheet.previous").find("no workbook open"), std::string::npos);
}

}  // namespace
