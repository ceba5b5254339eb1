/*
 * Checks the back-to-front order of a sheet's shapes, pictures, charts and slicers. The stacking
 * list names objects by kind and id; objects it does not name lie above the named ones, kind by
 * kind. stacking_order() turns the list into places within each kind's own list, and key_of()
 * turns a place back into a name. put_on_top() and restack() rewrite the stored order, and the
 * last test sends it through JSON and back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_model/doc/sheet.h"
#include "orlith_model/sheet/stacking.h"

namespace {

namespace oj = orlith_core::json;
using orlith_model::features::Chart;
using orlith_model::features::Image;
using orlith_model::features::ObjectKey;
using orlith_model::features::ObjectKind;
using orlith_model::features::Shape;
using orlith_model::features::Slicer;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Stacked;
using orlith_model::testing::text_of;

template <class T>
T with_id(std::uint32_t id) {
    T object;
    object.id = id;
    return object;
}

// Shapes 1 and 2, picture 3, charts 4 and 5, slicer 6: all unnamed by the order.
Sheet four_kinds() {
    Sheet sheet = Sheet::make("S");
    sheet.shapes = {with_id<Shape>(1), with_id<Shape>(2)};
    sheet.images = {with_id<Image>(3)};
    sheet.charts = {with_id<Chart>(4), with_id<Chart>(5)};
    sheet.slicers = {with_id<Slicer>(6)};
    return sheet;
}

// The order back to front as "s1 i3 c4 ...".
std::string order_of(const Sheet& sheet) {
    std::string out;
    for (const Stacked& object : orlith_model::sheet::stacking_order(sheet)) {
        const ObjectKey key = orlith_model::sheet::key_of(sheet, object);
        // The letter is picked by the enum's value, so the string must follow the order Shape,
        // Image, Chart, Slicer.
        out += (out.empty() ? "" : " ") + std::string(1, "sicl"[static_cast<int>(key.kind)]) + std::to_string(key.id);
    }
    return out;
}

constexpr ObjectKey S1{ObjectKind::Shape, 1}, S2{ObjectKind::Shape, 2}, I3{ObjectKind::Image, 3},
    C4{ObjectKind::Chart, 4}, C5{ObjectKind::Chart, 5}, L6{ObjectKind::Slicer, 6};

// In the third case C5 and I3 come first as named, and the rest follow in the default order:
// shapes, pictures, charts, slicers.
TEST(Stacking, TheOrderNamesObjectsAcrossKindsAndTheUnnamedLieAbove) {
    const struct {
        std::vector<ObjectKey> stacking;
        std::string expected;
    } cases[] = {
        {{}, "s1 s2 i3 c4 c5 l6"},
        {{L6, C5, I3, S2, C4, S1}, "l6 c5 i3 s2 c4 s1"},
        {{C5, I3}, "c5 i3 s1 s2 c4 l6"},
        // Names of objects that are gone, named twice, or of another kind with that id are passed over.
        {{{ObjectKind::Chart, 9}, I3, I3, {ObjectKind::Image, 4}, C4}, "i3 c4 s1 s2 c5 l6"},
    };
    for (const auto& c : cases) {
        Sheet sheet = four_kinds();
        sheet.stacking = c.stacking;
        EXPECT_EQ(order_of(sheet), c.expected);
    }
}

TEST(Stacking, ObjectsThatShareAnIdAreToldApartByPlace) {
    Sheet sheet = four_kinds();
    sheet.shapes.push_back(with_id<Shape>(1));  // as a reader of a damaged file may leave
    sheet.stacking = {S1, C4};
    // S1 names only the first shape with id 1. The other, at place 2 in the list, counts as
    // unnamed and follows s2.
    ASSERT_EQ(order_of(sheet), "s1 c4 s2 s1 i3 c5 l6");
    EXPECT_EQ(orlith_model::sheet::stacking_order(sheet)[3], (Stacked{ObjectKind::Shape, 2}));
    orlith_model::sheet::put_on_top(sheet, S1);
    // The unnamed one of the two is the newer; it goes to the top.
    EXPECT_EQ(orlith_model::sheet::stacking_order(sheet).back(), (Stacked{ObjectKind::Shape, 2}));
    EXPECT_EQ(orlith_model::sheet::stacking_order(sheet).front(), (Stacked{ObjectKind::Shape, 0}));
}

TEST(Stacking, PutOnTopNamesEveryObjectAndRaisesOne) {
    Sheet sheet = four_kinds();
    sheet.stacking = {C5, {ObjectKind::Chart, 9}};
    // The list is rewritten in full: the name of the missing chart 9 goes, the unnamed objects get
    // names in their current order, and the picture moves to the end.
    orlith_model::sheet::put_on_top(sheet, I3);
    EXPECT_EQ(order_of(sheet), "c5 s1 s2 c4 l6 i3");
    EXPECT_EQ(sheet.stacking, (std::vector<ObjectKey>{C5, S1, S2, C4, L6, I3}));
    orlith_model::sheet::put_on_top(sheet, {ObjectKind::Image, 4});  // no such picture
    EXPECT_EQ(order_of(sheet), "c5 s1 s2 c4 l6 i3");
}

TEST(Stacking, RestackKeepsTheOrderThroughNewIds) {
    Sheet sheet = four_kinds();
    sheet.stacking = {C5, S1};
    // The order has to be taken before the ids change. It records places rather than ids, so it
    // still finds every object afterwards, as long as the lists themselves are not reordered in
    // between.
    const auto order = orlith_model::sheet::stacking_order(sheet);
    for (auto& chart : sheet.charts) chart.id += 100;
    for (auto& shape : sheet.shapes) shape.id += 100;
    orlith_model::sheet::restack(sheet, order);
    EXPECT_EQ(order_of(sheet), "c105 s101 s102 i3 c104 l6");
    // Each kind's list follows the order: its last object is its front-most.
    EXPECT_EQ(sheet.charts[0].id, 105u);
    EXPECT_EQ(sheet.charts[1].id, 104u);
    EXPECT_EQ(sheet.shapes[0].id, 101u);
}

TEST(Stacking, TheDocumentKeepsTheOrderAndLeavesOutAnEmptyOne) {
    Sheet sheet = four_kinds();
    // An empty list is the default, so the key is left out altogether.
    EXPECT_EQ(text_of(sheet).find("\"stacking\""), std::string::npos);
    sheet.stacking = {L6, C5, I3, S2};
    const std::string text = text_of(sheet);
    const auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc["stacking"][0], nlohmann::json({{"kind", "Slicer"}, {"id", 6}}));
    const auto back = oj::from_text<Sheet>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(back->stacking, sheet.stacking);
    // Shape 1 and chart 4 were never named, so they come out on top after reading too.
    EXPECT_EQ(order_of(*back), "l6 c5 i3 s2 s1 c4");
}

}  // namespace
