#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/io/base64.h"
#include "orlith_model/sheet/stacking.h"
#include "picture_files.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::Chart;
using orlith_model::features::Image;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::features::ObjectKind;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Stacked;

Anchor anchor_at(std::uint32_t row, std::uint32_t col, float dx, float dy, float width, float height,
                 AnchorMode mode = AnchorMode::MoveAndSize) {
    Anchor a;
    a.cell = {row, col};
    a.dx = dx;
    a.dy = dy;
    a.width = width;
    a.height = height;
    a.mode = mode;
    return a;
}

Shape shape_of(std::uint32_t id, Anchor anchor = {}, ShapeKind kind = ShapeKind::Rectangle) {
    Shape shape;
    shape.id = id;
    shape.kind = kind;
    shape.anchor = anchor;
    return shape;
}

template <typename T>
T object_of(std::uint32_t id, Anchor anchor = {}) {
    T object;
    object.id = id;
    object.anchor = anchor;
    return object;
}

// Shapes A to D (ids 1 to 4) back to front, pictures 5 and 6, charts 7 and 8.
Session stacked() {
    auto book = book_of({"Sheet1"});
    Sheet& sheet = *book.sheet_mut(0);
    for (std::uint32_t id = 1; id <= 4; ++id) sheet.shapes.push_back(shape_of(id));
    sheet.images = {object_of<Image>(5), object_of<Image>(6)};
    sheet.charts = {object_of<Chart>(7), object_of<Chart>(8)};
    return session_with(std::move(book));
}

// The sheet's stacking order back to front: shapes as letters, pictures and charts as ids.
std::string stacking(const Session& session) {
    const Sheet& sheet = sheet_at(session);
    std::string out;
    for (const Stacked& object : orlith_model::sheet::stacking_order(sheet)) {
        const auto key = orlith_model::sheet::key_of(sheet, object);
        out += key.kind == ObjectKind::Shape ? std::string(1, static_cast<char>('A' + key.id - 1)) : std::to_string(key.id);
    }
    return out;
}

TEST(Arrange, StackingMovesOneObjectAcrossKinds) {
    const std::string missing_id = "error: invalid parameters for `arrange`: missing `id`";
    const struct {
        const char* command;
        json params;
        std::string expected;
    } cases[] = {
        {"arrange.bringForward", {{"id", 2}}, "ACBD5678"},
        {"arrange.bringForward", {{"id", 2}, {"toFront", true}}, "ACD5678B"},
        {"arrange.sendBackward", {{"id", 2}}, "BACD5678"},
        {"arrange.sendBackward", {{"id", 3}, {"toBack", true}}, "CABD5678"},
        // The flag means "to the end" in the command's own direction.
        {"arrange.sendBackward", {{"id", 3}, {"toFront", true}}, "CABD5678"},
        {"arrange.bringForward", {{"id", 1}, {"toBack", true}}, "BCD5678A"},
        // "toFront" as a boolean decides, even false; otherwise "toBack" does.
        {"arrange.bringForward", {{"id", 1}, {"toFront", false}, {"toBack", true}}, "BACD5678"},
        {"arrange.bringForward", {{"id", 1}, {"toFront", "yes"}, {"toBack", true}}, "BCD5678A"},
        // One order for every kind: a shape passes a picture, a chart goes under the shapes.
        {"arrange.bringForward", {{"id", 4}}, "ABC5D678"},
        {"arrange.bringForward", {{"id", 4}, {"toFront", true}}, "ABC5678D"},
        {"arrange.sendBackward", {{"id", 5}, {"kind", "image"}}, "ABC5D678"},
        {"arrange.sendBackward", {{"id", 7}, {"kind", "chart"}, {"toBack", true}}, "7ABCD568"},
        {"arrange.sendBackward", {{"id", 1}}, "ABCD5678"},
        {"arrange.bringForward", {{"id", 8}, {"kind", "chart"}}, "ABCD5678"},
        {"arrange.bringForward", {{"id", 99}}, "ABCD5678"},
        {"arrange.bringForward", {{"id", 7}, {"kind", "chart"}}, "ABCD5687"},
        {"arrange.sendBackward", {{"id", 6}, {"kind", "image"}}, "ABCD6578"},
        {"arrange.bringForward", {{"id", 7}, {"kind", "Chart"}}, "ABCD5678"},
        {"arrange.bringForward", {{"id", 2}, {"kind", "image"}}, "ABCD5678"},
        {"arrange.bringForward", json::object(), missing_id},
        {"arrange.bringForward", {{"id", "3"}}, missing_id},
        {"arrange.sendBackward", {{"id", 2.0}}, missing_id},
        {"arrange.sendBackward", {{"id", -1}}, missing_id},
    };
    for (const auto& c : cases) {
        Session session = stacked();
        const std::string answer = exec(session, c.command, c.params);
        EXPECT_EQ(answer.starts_with("error") ? answer : stacking(session), c.expected)
            << c.command << " " << c.params.dump();
        if (!answer.starts_with("error")) {
            EXPECT_EQ(answer, "null");
        }
    }
}

TEST(Arrange, StackingIsOneUndoStep) {
    Session session = stacked();
    exec(session, "arrange.bringForward", {{"id", 1}, {"toFront", true}});
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Bring Forward");
    EXPECT_FALSE(exec(session, "edit.undo").starts_with("error"));
    EXPECT_EQ(stacking(session), "ABCD5678");
}

// Column B is 100 wide, so column C starts at 164. Shape 1 spans x 10..120 and
// y 25..55; shape 2 x 166..200 and y 40..90; shape 3 sits at A1 unlisted.
Session two_to_align() {
    auto book = book_of({"Sheet1"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.cols.make_mut()[1].size = 100.0f;
    sheet.shapes = {shape_of(1, anchor_at(1, 0, 10, 5, 110, 30)), shape_of(2, anchor_at(2, 2, 2, 0, 34, 50)),
                    shape_of(3, anchor_at(0, 0, 0, 0, 10, 10))};
    return session_with(std::move(book));
}

// Each shape's anchor as "cell dx,dy"; sizes never change here.
std::string positions(const Session& session) {
    std::ostringstream out;
    for (const Shape& s : sheet_at(session).shapes) {
        out << (s.id == 1 ? "" : " | ") << s.anchor.cell.a1() << " " << s.anchor.dx << "," << s.anchor.dy;
        EXPECT_EQ(s.anchor.width, s.id == 1 ? 110 : s.id == 2 ? 34 : 10);
    }
    return out.str();
}

TEST(Arrange, AlignLinesUpOneEdgeAndReexpressesTheAnchors) {
    const std::string unchanged = "A2 10,5 | C3 2,0 | A1 0,0";
    const json both = {1, 2};
    const struct {
        const char* command;
        json params;
        std::string expected;
    } cases[] = {
        {"arrange.align", {{"ids", both}, {"align", "right"}}, "B2 26,5 | C3 2,0 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "left"}}, "A2 10,5 | A3 10,0 | A1 0,0"},
        {"arrange.align", {{"ids", both}}, "A2 10,5 | A3 10,0 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "center"}}, "A2 50,5 | B3 24,0 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "top"}}, "A2 10,5 | C2 2,5 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "bottom"}}, "A4 10,0 | C3 2,0 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "middle"}}, "A3 10,2.5 | C2 2,12.5 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"align", "Left"}}, "A3 10,2.5 | C2 2,12.5 | A1 0,0"},
        {"arrange.align", {{"ids", both}, {"kind", "shape"}, {"align", 5}}, "A2 10,5 | A3 10,0 | A1 0,0"},
        // Ids are cut to their low 32 bits: 4294967297 is 1.
        {"arrange.align", {{"ids", json::parse("[4294967297, 2]")}, {"align", "right"}},
         "B2 26,5 | C3 2,0 | A1 0,0"},
        {"arrange.align", {{"ids", {1}}, {"align", "right"}}, unchanged},
        {"arrange.align", {{"ids", {1, 99}}, {"align", "right"}}, unchanged},
        {"arrange.align", {{"ids", json::parse(R"([1.0, -1, "1", 2])")}, {"align", "right"}}, unchanged},
        {"arrange.align", {{"ids", "1,2"}, {"align", "right"}}, unchanged},
        {"arrange.align", {{"ids", both}, {"kind", "chart"}, {"align", "right"}}, unchanged},
        {"arrange.group", {{"ids", both}, {"align", "top"}}, "A2 10,5 | A3 10,0 | A1 0,0"},
        {"arrange.group", {{"ids", both}, {"align", "right"}}, "A2 10,5 | A3 10,0 | A1 0,0"},
        {"arrange.group", json::array({1, 2}), unchanged},
    };
    for (const auto& c : cases) {
        Session session = two_to_align();
        EXPECT_EQ(exec(session, c.command, c.params), "null") << c.params.dump();
        EXPECT_EQ(positions(session), c.expected) << c.command << " " << c.params.dump();
    }
}

TEST(Arrange, GroupIsOneJournalEntryAndOneUndoStep) {
    Session session = two_to_align();
    exec(session, "arrange.group", {{"ids", {1, 2}}});
    ASSERT_EQ(session.journal.size(), 1u);
    EXPECT_EQ(session.journal[0].first, "arrange.group");
    ASSERT_EQ(session.active_doc()->undo.size(), 1u);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Group");
}

TEST(Arrange, AlignsChartsAndPicturesByTheirOwnLists) {
    auto book = book_of({"Sheet1"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.charts = {object_of<Chart>(1, anchor_at(0, 0, 0, 0, 100, 50)), object_of<Chart>(2, anchor_at(0, 3, 0, 0, 100, 50))};
    sheet.images = {object_of<Image>(3, anchor_at(4, 0, 0, 0, 10, 10)), object_of<Image>(4, anchor_at(9, 0, 0, 0, 10, 10))};
    Session session = session_with(std::move(book));
    exec(session, "arrange.align", {{"kind", "chart"}, {"ids", {1, 2}}, {"align", "right"}});
    exec(session, "arrange.align", {{"kind", "image"}, {"ids", {3, 4}}, {"align", "top"}});
    EXPECT_EQ(sheet_at(session).charts[0].anchor.cell.a1(), "D1");
    EXPECT_EQ(sheet_at(session).images[1].anchor.cell.a1(), "A5");
}

TEST(Arrange, ProtectedSheetsStillArrange) {
    auto book = book_of({"Sheet1"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.shapes = {shape_of(1, anchor_at(0, 0, 0, 0, 100, 40)), shape_of(2, anchor_at(5, 5, 0, 0, 10, 10))};
    sheet.protection = orlith_model::features::SheetProtection{};
    Session session = session_with(std::move(book));
    const struct {
        const char* command;
        json params;
    } steps[] = {
        {"arrange.align", {{"ids", {1, 2}}}},
        {"arrange.group", {{"ids", {1, 2}}}},
        {"arrange.bringForward", {{"id", 1}}},
        {"arrange.sendBackward", {{"id", 1}}},
        {"arrange.rotate", {{"id", 1}}},
        {"chart.shapeFill", {{"kind", "shape"}, {"color", "#C00000"}}},
        {"chart.shapeOutline", {{"color", "#C00000"}}},
    };
    for (const auto& step : steps) EXPECT_EQ(exec(session, step.command, step.params), "null") << step.command;
    EXPECT_EQ(session.active_doc()->undo.size(), std::size(steps));
    EXPECT_EQ(sheet_at(session).shapes[1].anchor.cell.a1(), "A6");
}

TEST(SelectionPane, ListsShapesPicturesAndChartsBackToFront) {
    auto book = book_of({"Sheet1", "Sheet2"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.shapes = {shape_of(2, anchor_at(2, 1, 0, 0, 10, 10)),
                    shape_of(7, anchor_at(0, 0, 0, 0, 10, 10, AnchorMode::MoveOnly), ShapeKind::TextBox)};
    sheet.images = {object_of<Image>(9, anchor_at(3, 27, 0, 0, 10, 10, AnchorMode::Absolute))};
    Chart titled = object_of<Chart>(6, anchor_at(1, 2, 0, 0, 10, 10));
    titled.title = "Sales";
    sheet.charts = {object_of<Chart>(5, anchor_at(1, 2, 0, 0, 10, 10)), titled};
    Session session = session_with(std::move(book));

    EXPECT_EQ(exec(session, "arrange.selectionPane"),
              R"([{"anchorMode":"moveAndSize","at":"B3","id":2,"kind":"shape","name":"Rectangle 2"},)"
              R"({"anchorMode":"moveOnly","at":"A1","id":7,"kind":"shape","name":"TextBox 7"},)"
              R"({"anchorMode":"absolute","at":"AB4","id":9,"kind":"image","name":"Picture 9"},)"
              R"({"anchorMode":"moveAndSize","at":"C2","id":5,"kind":"chart","name":"Chart 5","title":null},)"
              R"({"anchorMode":"moveAndSize","at":"C2","id":6,"kind":"chart","name":"Chart 6","title":"Sales"}])");
    EXPECT_TRUE(session.journal.empty());
    EXPECT_TRUE(session.active_doc()->undo.empty());

    session.active_doc()->wb.make_mut().active_sheet = 1;
    EXPECT_EQ(exec(session, "arrange.selectionPane"), "[]");
    session.active_doc()->wb.make_mut().active_sheet = 2;
    EXPECT_EQ(exec(session, "arrange.selectionPane"), "error: no workbook open");
}

// What the selection pane lists, back to front, as "kind id" words.
std::string listed(Session& session) {
    std::string out;
    for (const json& entry : json::parse(exec(session, "arrange.selectionPane")))
        out += (out.empty() ? "" : " ") + entry["kind"].get<std::string>() + " " + entry["id"].dump();
    return out;
}

TEST(Arrange, NewObjectsGoOnTopAndOneOrderTravelsThroughUndoAndSheetCopies) {
    auto book = book_of({"Sheet1"});
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(0, 0, orlith_core::value::Value::number(1));
    sheet.set_value(1, 0, orlith_core::value::Value::number(2));
    sheet.shapes = {shape_of(1)};
    sheet.stacking = {{ObjectKind::Shape, 1}};
    Session session = session_with(std::move(book));
    const json chart = json::parse(exec(session, "insert.chart", {{"range", "A1:A2"}, {"at", "C2"}}));
    const std::string png = orlith_engine::io::base64_encode(orlith_testing::png_file(2, 2));
    const json picture = json::parse(exec(session, "insert.picture", {{"base64", png}, {"at", "D4"}}));
    const std::string c = chart["chart"].dump(), p = picture["image"].dump();
    ASSERT_EQ(listed(session), "shape 1 chart " + c + " image " + p);

    exec(session, "arrange.sendBackward", {{"kind", "image"}, {"id", picture["image"]}});
    EXPECT_EQ(listed(session), "shape 1 image " + p + " chart " + c);
    const json text_box = json::parse(exec(session, "insert.textBox", {{"text", "Note"}}));
    const std::string t = text_box["shape"].dump();
    EXPECT_EQ(listed(session), "shape 1 image " + p + " chart " + c + " shape " + t);
    exec(session, "object.delete", {{"kind", "chart"}, {"id", chart["chart"]}});
    EXPECT_EQ(listed(session), "shape 1 image " + p + " shape " + t);
    exec(session, "edit.undo");
    exec(session, "edit.undo");
    exec(session, "edit.undo");
    EXPECT_EQ(listed(session), "shape 1 chart " + c + " image " + p);

    // The copy's objects take new ids and keep their places.
    exec(session, "arrange.bringForward", {{"id", 1}, {"toFront", true}});
    ASSERT_EQ(exec(session, "sheet.move", {{"to", 1}, {"copy", true}}), "null");
    const Sheet& twin = sheet_at(session, 1);
    ASSERT_EQ(twin.charts.size(), 1u);
    ASSERT_EQ(twin.images.size(), 1u);
    ASSERT_NE(twin.charts[0].id, chart["chart"].get<std::uint32_t>());
    session.active_doc()->wb.make_mut().active_sheet = 1;
    EXPECT_EQ(listed(session), "chart " + std::to_string(twin.charts[0].id) + " image " +
                                   std::to_string(twin.images[0].id) + " shape " + std::to_string(twin.shapes[0].id));
}

}  // namespace
