/*
 * Sends object.move, object.delete and object.setAnchorMode through exec and checks the returned
 * text and the floating objects left on the sheet. A case starts from a new session with the same
 * four objects on Sheet1 and one on Sheet2, so it never sees the changes of an earlier case. For
 * moves, the anchors of Sheet1 are joined into one line of text, which shows an unwanted change to
 * a neighbour as well.
 */
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/insert.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::testing::book_of;
using orlith_engine::testing::cell;
using orlith_engine::testing::exec;
using orlith_engine::testing::session_with;
using orlith_engine::testing::sheet_at;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::sheet::Sheet;

template <typename T>
T placed(std::uint32_t id, const Anchor& anchor) {
    T object;
    object.id = id;
    object.anchor = anchor;
    return object;
}

// Sheet1 with chart 7, image 8, shape 9 and slicer 10, each at B2 (+3, +4) and 100 × 50,
// moving and sizing with the cells; Sheet2 with shape 11.
Session objects() {
    auto book = book_of({"Sheet1", "Sheet2"});
    Anchor anchor;
    anchor.cell = cell("B2");
    anchor.dx = 3;
    anchor.dy = 4;
    anchor.width = 100;
    anchor.height = 50;
    // The reference points into book, so all use of it has to come before book is moved into the
    // session below. Ids differ across both sheets, so nothing on Sheet1 carries the id 11 that a
    // case asks for.
    Sheet& sheet = *book.sheet_mut(0);
    sheet.charts.push_back(placed<orlith_model::features::Chart>(7, anchor));
    sheet.images.push_back(placed<orlith_model::features::Image>(8, anchor));
    sheet.shapes.push_back(placed<orlith_model::features::Shape>(9, anchor));
    sheet.slicers.push_back(placed<orlith_model::features::Slicer>(10, anchor));
    book.sheet_mut(1)->shapes.push_back(placed<orlith_model::features::Shape>(11, anchor));
    return session_with(std::move(book));
}

std::string anchor_text(const Anchor& a) {
    std::ostringstream out;
    // Indexed by the numeric value of AnchorMode, so the names must stay in the order of its
    // enumerators; a value of 3 or more would read past the end.
    const char* modes[] = {"MoveAndSize", "MoveOnly", "Absolute"};
    out << a.cell.a1() << " " << a.dx << "," << a.dy << " " << a.width << "x" << a.height << " "
        << modes[static_cast<int>(a.mode)];
    return out.str();
}

// Every object of Sheet1 as "kind id: anchor", in kind order.
std::string sheet_text(const Session& session) {
    const Sheet& sheet = sheet_at(session);
    std::string out;
    const auto add = [&out](const char* kind, std::uint32_t id, const Anchor& a) {
        out += std::string(kind) + " " + std::to_string(id) + ": " + anchor_text(a) + "; ";
    };
    for (const auto& o : sheet.charts) add("chart", o.id, o.anchor);
    for (const auto& o : sheet.images) add("image", o.id, o.anchor);
    for (const auto& o : sheet.shapes) add("shape", o.id, o.anchor);
    for (const auto& o : sheet.slicers) add("slicer", o.id, o.anchor);
    return out;
}

// The text anchor_text gives for the anchor set in objects(); the two have to change together, or
// the search for it in the move test finds nothing.
const std::string UNMOVED = "B2 3,4 100x50 MoveAndSize";

// Sizes out of range are pulled in, not refused: a shape's width 0 becomes 1, height -5 becomes 0
// and 20000 becomes 10000. Offsets are not held to that range; dx -10 stays and dy 1e300 ends at
// the largest float. A width of the wrong type or a null cell is ignored, while an unreadable cell
// name fails the command. The id must be an integer: 9.0 counts as absent, and 4294967296, one
// above the largest 32-bit value, matches nothing.
TEST(ObjectMove, MovesAndResizesOneObjectWithinBounds) {
    const std::string bad = "error: invalid parameters for `object.move`: ";
    const struct {
        json params;
        std::string result;
        std::string anchor;  // of the object named (or the shape, when the move fails)
    } cases[] = {
        {{{"kind", "shape"}, {"id", 9}, {"at", "D5"}}, "null", "D5 3,4 100x50 MoveAndSize"},
        {{{"kind", "shape"}, {"id", 9}, {"width", 300}}, "null", "B2 3,4 300x50 MoveAndSize"},
        {{{"kind", "shape"}, {"id", 9}, {"width", 0}, {"height", -5}}, "null", "B2 3,4 1x0 MoveAndSize"},
        {{{"kind", "shape"}, {"id", 9}, {"width", 20000}, {"height", 20000}}, "null", "B2 3,4 10000x10000 MoveAndSize"},
        {{{"kind", "shape"}, {"id", 9}, {"dx", -10}, {"dy", 1e300}}, "null", "B2 -10,3.40282e+38 100x50 MoveAndSize"},
        {{{"kind", "shape"}, {"id", 9}, {"width", "wide"}, {"at", nullptr}}, "null", UNMOVED},
        {{{"kind", "chart"}, {"id", 7}, {"width", 5}}, "null", "B2 3,4 5x50 MoveAndSize"},
        {{{"kind", "image"}, {"id", 8}, {"height", 0}}, "null", "B2 3,4 100x0 MoveAndSize"},
        {{{"kind", "slicer"}, {"id", 10}, {"at", "A9"}}, "null", "A9 3,4 100x50 MoveAndSize"},
        {{{"kind", "Chart"}, {"id", 7}}, bad + "no such object", UNMOVED},
        {{{"id", 9}}, bad + "no such object", UNMOVED},
        {{{"kind", "shape"}, {"id", 11}}, bad + "no such object", UNMOVED},  // another sheet's
        {{{"kind", "shape"}, {"id", 4294967296}}, bad + "no such object", UNMOVED},
        {{{"kind", "shape"}, {"id", 9.0}}, bad + "missing `id`", UNMOVED},
        {{{"kind", "shape"}, {"id", 9}, {"at", "Nowhere"}},
         "error: invalid parameters for `cell`: invalid cell reference `Nowhere` for `at`", UNMOVED},
    };
    for (const auto& c : cases) {
        Session session = objects();
        const std::string before = sheet_text(session);
        EXPECT_EQ(exec(session, "object.move", c.params), c.result) << c.params.dump();
        // A refused case may have no kind at all, and reading an absent key of a const json object
        // is undefined, so shape 9 is used then. Its expected anchor is UNMOVED, which makes the
        // replacement below change nothing and demands an untouched sheet.
        const std::string kind = c.result == "null" ? c.params["kind"].get<std::string>() : "shape";
        const std::string id = c.result == "null" ? c.params["id"].dump() : "9";
        std::string expected = before;
        const std::string key = kind + " " + id + ": " + UNMOVED;
        // Swaps one entry in the text taken before the call. For chart 7 with width 5, "chart 7:
        // B2 3,4 100x50 MoveAndSize" becomes "chart 7: B2 3,4 5x50 MoveAndSize" and the other
        // three entries stay. If the key were not found, replace would throw std::out_of_range.
        expected.replace(expected.find(key), key.size(), kind + " " + id + ": " + c.anchor);
        EXPECT_EQ(sheet_text(session), expected) << c.params.dump();
    }
}

// Deleting an id that is not there still returns null and removes nothing, and a kind such as
// "table" is treated like an absent one.
TEST(ObjectDelete, RemovesEveryObjectOfTheKindWithTheIdShapesByDefault) {
    const struct {
        json params;
        std::vector<std::size_t> counts;  // charts, images, shapes, slicers afterwards
    } cases[] = {
        {{{"kind", "chart"}, {"id", 7}}, {0, 1, 1, 1}},
        {{{"kind", "image"}, {"id", 8}}, {1, 0, 1, 1}},
        {{{"kind", "slicer"}, {"id", 10}}, {1, 1, 1, 0}},
        {{{"kind", "shape"}, {"id", 9}}, {1, 1, 0, 1}},
        {{{"id", 9}}, {1, 1, 0, 1}},
        {{{"kind", "table"}, {"id", 9}}, {1, 1, 0, 1}},
        {{{"id", 7}}, {1, 1, 1, 1}},  // 7 is a chart: only shapes are looked at
        {{{"kind", "image"}, {"id", 99}}, {1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        Session session = objects();
        EXPECT_EQ(exec(session, "object.delete", c.params), "null") << c.params.dump();
        const Sheet& sheet = sheet_at(session);
        EXPECT_EQ((std::vector<std::size_t>{sheet.charts.size(), sheet.images.size(), sheet.shapes.size(),
                                            sheet.slicers.size()}),
                  c.counts)
            << c.params.dump();
    }
    // A negative id is an error, unlike 99 above, which is a usable id that matches no object.
    Session session = objects();
    EXPECT_EQ(exec(session, "object.delete", {{"id", -1}}), "error: invalid parameters for `object.delete`: missing `id`");
}

// Different case, separators and whole phrases are accepted for the mode, under the key mode or
// anchorMode, and the reply gives one canonical spelling. Slicers are refused here although
// object.move accepts them.
TEST(ObjectSetAnchorMode, ReadsTheModeLooselyAndTheKindExactly) {
    const std::string bad = "error: invalid parameters for `object.setAnchorMode`: ";
    const struct {
        json params;
        std::string result;
    } cases[] = {
        {{{"kind", "shape"}, {"id", 9}, {"mode", "Move but don't size with cells"}}, R"({"mode":"moveOnly"})"},
        {{{"kind", "image"}, {"id", 8}, {"mode", "one-cell"}}, R"({"mode":"moveOnly"})"},
        {{{"kind", "chart"}, {"id", 7}, {"mode", "TWO_CELL"}}, R"({"mode":"moveAndSize"})"},
        {{{"kind", "shape"}, {"id", 9}, {"mode", "Don't move or size with cells"}}, R"({"mode":"absolute"})"},
        {{{"kind", "shape"}, {"id", 9}, {"anchorMode", "absolute"}}, R"({"mode":"absolute"})"},
        {{{"kind", "slicer"}, {"id", 10}, {"mode", "absolute"}}, bad + "kind must be chart, image or shape"},
        {{{"id", 9}, {"mode", "absolute"}}, bad + "kind must be chart, image or shape"},
        {{{"kind", "shape"}, {"id", 9}, {"mode", "sideways"}}, bad + "mode must be moveAndSize, moveOnly or absolute"},
        {{{"kind", "shape"}, {"mode", "absolute"}}, bad + "missing `id`"},
        {{{"kind", "image"}, {"id", 9}, {"mode", "absolute"}}, bad + "no such object"},
    };
    for (const auto& c : cases) {
        Session session = objects();
        EXPECT_EQ(exec(session, "object.setAnchorMode", c.params), c.result) << c.params.dump();
    }
    Session session = objects();
    exec(session, "object.setAnchorMode", {{"kind", "image"}, {"id", 8}, {"mode", "absolute"}});
    EXPECT_EQ(sheet_at(session).images[0].anchor.mode, AnchorMode::Absolute);
    EXPECT_EQ(sheet_at(session).shapes[0].anchor.mode, AnchorMode::MoveAndSize);
    EXPECT_EQ(session.active_doc()->undo.back().label, "Object Properties");
}

}  // namespace
