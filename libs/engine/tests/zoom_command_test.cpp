/*
 * Tests how zoom commands clamp, store and undo the active sheet's zoom. The cases that change
 * zoom open a workbook first, then compare the command's result with the state left in the
 * session.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/view.h"
#include "orlith_engine/session.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;

std::uint16_t active_zoom(const Session& session) {
    const auto& book = *session.active_doc()->wb;
    return book.sheet(static_cast<std::size_t>(book.active_sheet))->zoom;
}

TEST(ZoomCommand, StoresTheClampedWholePercent) {
    struct Case {
        json percent;
        std::uint16_t stored;
    };
    // Fractions are dropped, not rounded (150.9 gives 150), and results are held within 10 to 400,
    // so -3 gives 10.
    const Case cases[] = {{150.9, 150}, {5, 10}, {1000, 400}, {-3, 10}, {85, 85}};
    for (const auto& c : cases) {
        Session session;
        session.new_workbook();
        auto result = session.run("view.zoom", {{"percent", c.percent}});
        ASSERT_TRUE(result) << c.percent;
        EXPECT_EQ(*result, json({{"zoom", c.stored}})) << c.percent;
        EXPECT_EQ(active_zoom(session), c.stored) << c.percent;
    }
}

TEST(ZoomCommand, RefusesAMissingPercentBeforeLookingForADocument) {
    // A percent given as a string counts as missing, as do null parameters.
    for (const json& params : {json::object(), json{{"percent", "90"}}, json(nullptr)}) {
        // No workbook is opened, so the parameter error must come before any document lookup.
        Session session;
        auto result = orlith_engine::cmd::view::zoom(session, params);
        ASSERT_FALSE(result);
        EXPECT_EQ(result.error().message(), "invalid parameters for `view.zoom`: missing `percent`") << params;
    }
}

TEST(ZoomCommand, LeavesASavedDocumentUneditedButUndoable) {
    Session session;
    session.new_workbook();
    auto& doc = *session.active_doc();
    ASSERT_TRUE(doc.wb.ptr_eq(doc.saved));
    ASSERT_TRUE(session.run("view.zoom", {{"percent", 120}}));
    // Both handles must still share one workbook, although the zoom changed.
    EXPECT_TRUE(doc.wb.ptr_eq(doc.saved));
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo.back().label, "Zoom");
    EXPECT_EQ(doc.undo.back().wb->sheet(0)->zoom, 100);
}

TEST(ZoomCommand, HundredPercentRow) {
    Session session;
    session.new_workbook();
    // Moves off the default 100 first; otherwise a command that did nothing would pass.
    ASSERT_TRUE(session.run("view.zoom", {{"percent", 240}}));
    auto result = session.run("view.zoom100", json::object());
    ASSERT_TRUE(result);
    EXPECT_EQ(active_zoom(session), 100);
}

}  // namespace
