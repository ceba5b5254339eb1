/*
 * Checks home.formatCells, which lays a partial JSON style over the style of the target cells, and
 * merge_json, which does the laying over. A patch is merged into each target's own style, so cells
 * with different fonts keep them, and a merged result that is no valid style is refused with the
 * sheet unchanged. Without a style parameter the command changes nothing and queues a request for
 * the dialog in the session instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/format.h"
#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_engine::UiRequest;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace format = orlith_engine::cmd::format;

// Objects merge key by key at any depth; arrays and plain values are replaced whole. A null in the
// patch is stored as null and does not remove the key, unlike in a standard JSON merge patch. So
// {"b": null} over the base leaves "b" present and null.
TEST(MergeJson, MergesObjectsAndReplacesEverythingElse) {
    const json base = {{"a", 1}, {"b", {{"c", 2}, {"d", 3}}}};
    const struct {
        json base;
        json patch;
        json want;
    } cases[] = {
        {base, {{"b", {{"c", 5}}}, {"e", 6}}, {{"a", 1}, {"b", {{"c", 5}, {"d", 3}}}, {"e", 6}}},
        {base, {{"b", nullptr}}, {{"a", 1}, {"b", nullptr}}},
        {base, json::array({1}), json::array({1})},
        {7, {{"x", 1}}, {{"x", 1}}},
        {{{"a", json::array({1, 2})}}, {{"a", json::array({3})}}, {{"a", json::array({3})}}},
        {{{"a", 1}}, {{"b", {{"c", {{"d", 1}}}}}}, {{"a", 1}, {"b", {{"c", {{"d", 1}}}}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(format::merge_json(c.base, c.patch), c.want) << c.patch;
}

// A1 in Arial, themed text; B1 in Calibri.
void two_fonts(Workbook& book, Sheet& sheet) {
    Style arial;
    arial.font.name = "Arial";
    arial.font.color = Color::Theme(4, 0);
    sheet.set_style(0, 0, book.styles.intern(arial));
    // B1 gets a value but no style, so it exists as a cell and still has the default font.
    sheet.set_value(0, 1, orlith_core::value::Value::number(1));
}

// The patch names only bold. If one style were built from A1 and given to both cells, B1 would
// turn to Arial.
TEST(FormatCells, PatchesEachTargetsOwnStyle) {
    Session session = format_session(two_fonts);
    ASSERT_EQ(run_format(session, "home.formatCells", {{"range", "A1:B1"}, {"style", {{"font", {{"bold", true}}}}}}),
              "null");
    EXPECT_EQ(style_at(session, "A1").font.name.view(), "Arial");
    EXPECT_EQ(style_at(session, "B1").font.name.view(), "Calibri");
    EXPECT_TRUE(style_at(session, "A1").font.bold);
    EXPECT_TRUE(style_at(session, "B1").font.bold);

    // A tagged colour replaces a theme colour whole.
    ASSERT_EQ(run_format(session, "home.formatCells",
                         {{"range", "A1:B1"}, {"style", {{"font", {{"color", {{"Rgb", 255}}}}}}}}),
              "null");
    // 255 is 0x0000FF, the blue part of the colour. A1 held a theme colour before and B1 the
    // default, and both must end up equal.
    EXPECT_EQ(style_at(session, "A1").font.color, Color::Rgb(255));
    EXPECT_EQ(style_at(session, "B1").font.color, Color::Rgb(255));
    EXPECT_TRUE(style_at(session, "A1").font.bold);
}

TEST(FormatCells, NumberFormatUnderEitherKey) {
    for (const char* key : {"num_fmt", "numFmt"}) {
        Session session = format_session();
        ASSERT_EQ(run_format(session, "home.formatCells", {{"range", "A1"}, {"style", {{key, "0.00"}}}}), "null");
        EXPECT_EQ(style_at(session, "A1").num_fmt.code(), "0.00") << key;
    }
    // With both spellings in one patch the result must not depend on their order, so the test
    // fixes which one is used.
    Session both = format_session();
    ASSERT_EQ(run_format(both, "home.formatCells", {{"range", "A1"}, {"style", {{"num_fmt", "0"}, {"numFmt", "0.0"}}}}),
              "null");
    EXPECT_EQ(style_at(both, "A1").num_fmt.code(), "0") << "num_fmt wins";
}

TEST(FormatCells, RefusesPatchesThatMakeNoStyle) {
    // In turn: text instead of an object, an explicit null, a value of the wrong type, null for a
    // whole group, and an unknown word. An explicit null is an error here, whereas leaving the
    // style out asks for the dialog.
    const json patches[] = {"bold", nullptr, {{"font", {{"size", "big"}}}}, {{"fill", nullptr}},
                            {{"align", {{"h", "Sideways"}}}}};
    for (const json& patch : patches) {
        Session session = format_session(two_fonts);
        const Style before = style_at(session, "A1");
        const std::string got = run_format(session, "home.formatCells", {{"range", "A1:B1"}, {"style", patch}});
        // Only the prefix is compared, because the rest of the message differs from patch to
        // patch.
        EXPECT_TRUE(got.starts_with("error: invalid parameters for `home.formatCells`: ")) << got;
        EXPECT_EQ(style_at(session, "A1"), before) << patch;
        // B1 comes second in the range, so this also shows that no later target was written.
        EXPECT_EQ(style_at(session, "B1"), Style{}) << patch;
    }
    Session session = format_session();
    // One message is checked in full, with no range given, so the command works on the active
    // cell.
    EXPECT_EQ(run_format(session, "home.formatCells", {{"style", {{"fill", nullptr}}}}),
              "error: invalid parameters for `home.formatCells`: invalid type: null, expected struct Fill");
}

TEST(FormatCells, EmptyPatchChangesNothing) {
    Session session = format_session(two_fonts);
    const Style before = style_at(session, "A1");
    // An empty object is a valid patch: merged into a style, it gives that same style back.
    ASSERT_EQ(run_format(session, "home.formatCells", {{"range", "A1:B1"}, {"style", json::object()}}), "null");
    EXPECT_EQ(style_at(session, "A1"), before);
    EXPECT_EQ(style_at(session, "B1"), Style{});
}

TEST(FormatCells, WithoutAStyleAsksForTheDialog) {
    Session session = format_session(two_fonts);
    const auto wb = session.active_doc()->wb;
    // A range of the wrong type, or parameters that are no object at all, do not matter when there
    // is no style to apply.
    for (const json& params : {json{{"range", "A1:C3"}}, json{{"range", 5}}, json("text")}) {
        // Requests pile up in the session, so they are cleared to let the count below cover one
        // command.
        session.requests.clear();
        EXPECT_EQ(run_format(session, "home.formatCells", params), "null") << params;
        ASSERT_EQ(session.requests.size(), 1u) << params;
        const auto* open = std::get_if<UiRequest::OpenDialog>(&session.requests.front());
        // get_if gives null for another kind of request, so this must stop the test before the
        // pointer is used.
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(open->kind, "formatCells");
        // The range is not handed on to the dialog, even when one was given.
        EXPECT_EQ(open->params, json::object());
    }
    EXPECT_TRUE(session.active_doc()->wb.ptr_eq(wb)) << "the workbook is not touched";
}

TEST(FormatCells, ProtectedSheetWithoutFormatting) {
    Session session = format_session([](Workbook&, Sheet& sheet) {
        sheet.protection = orlith_model::features::SheetProtection{};
    });
    // Alignment is refused like other formatting, and the check below confirms that wrap stayed
    // off.
    EXPECT_EQ(run_format(session, "home.formatCells", {{"style", {{"align", {{"wrap", true}}}}}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_FALSE(style_at(session, "A1").align.wrap);
}

}  // namespace
