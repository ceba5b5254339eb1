/*
 * Table-driven checks of the dialog model: how text reads as a number, how a changed value spreads
 * to others, and which parameters a command gets. Opening by kind follows, and then what `finish`
 * leaves open once a frame ends. No frame is drawn; a dialog is built, handed over by move, and
 * looked for afterwards in `app.dialog`, the one slot for the open dialog. The table loops share
 * one `app` from the fixture, so a case that depends on the slot or the message sets them anew
 * first.
 */
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/dialogs/dialog.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::Dialog;
using orlith_ui::dialogs::Flags;

TEST(DialogNumberFromText, ReadsDecimalsAndTheWordsOnly) {
    // Too large an exponent is not refused: "1e999" overflows a double and is expected to read as
    // infinity, the same as the word "inf".
    const double inf = INFINITY;
    const struct {
        const char* text;
        // Empty when the text must be refused as a whole. A partial read does not count: "5 " and
        // "1,5" give nothing, not 5 or 1.
        std::optional<double> number;
    } cases[] = {
        {"75", 75.0},     {"+5", 5.0},      {"-2.5e-1", -0.25}, {"1e3", 1000.0}, {"5.", 5.0},        {".5", 0.5},
        {"inf", inf},     {"-Infinity", -inf}, {"1e999", inf},  {"abc", {}},     {" 5", {}},         {"5 ", {}},
        {"", {}},         {".", {}},        {"1e", {}},         {"0x10", {}},    {"nan(1)", {}},     {"+-1", {}},
        {"1,5", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_ui::dialogs::number_from_text(c.text), c.number) << c.text;
    // NaN is unequal to itself, so it can't be a row of the table above, where EXPECT_EQ would
    // fail even on a correct result.
    const auto nan = orlith_ui::dialogs::number_from_text("NAN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
}

// Setting "preset" on a zoom dialog also writes "percent", but only from a string that reads as a
// number. "abc" and the JSON number 75 both leave the earlier 100 alone, while "preset" itself is
// stored in every row.
TEST(DialogSetValue, AZoomPresetSetsThePercentWhenItReads) {
    const struct {
        json preset;
        // JSON has no infinity or NaN, so "inf" and "NAN" must give null here, not keep the 100.
        json percent;  // after; 100 before
    } cases[] = {
        {"75", 75.0}, {"abc", 100}, {" 5", 100}, {"+5", 5.0}, {"1e3", 1000.0}, {"inf", nullptr}, {"NAN", nullptr},
        {75, 100},
    };
    for (const auto& c : cases) {
        Dialog zoom = Dialog::custom("zoom", "Zoom", {{"percent", 100}});
        zoom.set_value("preset", c.preset);
        EXPECT_EQ(zoom.values, json({{"percent", c.percent}, {"preset", c.preset}})) << c.preset;
    }
    Dialog other = Dialog::custom("series", "Series", json::object());
    other.set_value("preset", "75");
    EXPECT_EQ(other.values, json({{"preset", "75"}})) << "the rule is the zoom's alone";
}

// Covers the values derived only when parameters are built. Zoom fills in a missing "percent" from
// a preset string, falling back to 100 when it doesn't read; a percent already present wins, so
// preset "50" with percent 30 stays 30. "columnsText" is split at commas, trimmed and put in
// capitals: "a, b ,,c," gives A, B, an empty piece, C and a last empty piece. Only ASCII letters
// change, so "é" stays. Blank or non-string text adds no "columns", and "goTo" has neither rule.
TEST(DialogBuildParams, ZoomPercentAndColumnLists) {
    const struct {
        const char* kind;
        json values, params;
    } cases[] = {
        {"zoom", {{"preset", "75"}}, {{"percent", 75.0}, {"preset", "75"}}},
        {"zoom", {{"preset", "abc"}}, {{"percent", 100.0}, {"preset", "abc"}}},
        {"zoom", {{"preset", "inf"}}, {{"percent", nullptr}, {"preset", "inf"}}},
        {"zoom", {{"preset", "50"}, {"percent", 30}}, {{"percent", 30}, {"preset", "50"}}},
        {"zoom", {{"preset", 50}}, {{"preset", 50}}},
        {"subtotal",
         {{"columnsText", "a, b ,,c,"}},
         {{"columns", {"A", "B", "", "C", ""}}, {"columnsText", "a, b ,,c,"}}},
        {"removeDuplicates", {{"columnsText", "é,x"}}, {{"columns", {"é", "X"}}, {"columnsText", "é,x"}}},
        {"subtotal", {{"columnsText", "   "}}, {{"columnsText", "   "}}},
        {"subtotal", {{"columnsText", 3}}, {{"columnsText", 3}}},
        {"goTo", {{"columnsText", "a"}, {"preset", "5"}}, {{"columnsText", "a"}, {"preset", "5"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(orlith_ui::dialogs::build_params(Dialog::custom(c.kind, "", c.values)), c.params)
            << c.kind << " " << c.values;
}

// Keeps what `on_route` reports as arrays of route, id and parameters, in call order, so a test
// can compare a whole call as one JSON value.
class DialogOpen : public Controller {
protected:
    DialogOpen() {
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            routes.push_back(json::array({route, id, params}));
        };
    }
    json routes = json::array();
};

TEST_F(DialogOpen, KindsByExactName) {
    // 150 differs from both the usual 100 and the argument's 5, so the value found below can only
    // have come from the sheet.
    sheet().zoom = 150;
    auto zoom = Dialog::open(app, "zoom", {{"percent", 5}});
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->title, "Zoom");
    EXPECT_EQ(zoom->command, "view.zoom");
    EXPECT_EQ(zoom->fields.size(), 2u);
    EXPECT_EQ(zoom->values, json({{"percent", 150}})) << "the argument is not the zoom's";

    auto solver = Dialog::open(app, "solver", {{"cell", "B2"}});
    ASSERT_TRUE(solver);
    EXPECT_EQ(solver->title, "Solver Parameters");
    EXPECT_EQ(solver->command, "data.solver") << "the one custom kind bound to a command";
    EXPECT_FALSE(solver->values.contains("cell")) << "it takes no argument";

    // Neither another case, a prefix nor an empty name is matched to a kind; the result is then
    // empty and no dialog is made.
    for (const char* unknown : {"nope", "Zoom", "dialog:zoom", "", "note"})
        EXPECT_FALSE(Dialog::open(app, unknown, json::object())) << unknown;
}

TEST_F(DialogOpen, PaneKindsOpenPanesInstead) {
    const struct {
        const char* kind;
        std::optional<std::string> pane;
    } cases[] = {{"watch", "watch"}, {"formatChart", "formatChart"}, {"selectionPane", "selection"}};
    for (const auto& c : cases) {
        // The slot is filled before each kind so that the check below shows a pane closing the
        // open dialog, not just failing to open one.
        app.dialog = Dialog::custom("find", "Find and Replace", json::object());
        app.open_dialog(c.kind, json::object());
        EXPECT_EQ(app.open_pane, c.pane) << c.kind;
        EXPECT_FALSE(app.dialog) << c.kind;
    }
    routes = json::array();
    app.open_dialog("comments", json::object());
    // The last pass of the loop left "selection" open, so this also checks that showing comments
    // clears the pane.
    EXPECT_FALSE(app.open_pane);
    // Indexing a non-const JSON array past its end fills it with nulls, so if the second call
    // never came this comparison fails instead of reading out of bounds.
    EXPECT_EQ(routes[1], json::array({"run_command", "review.showComments", {{"on", true}}}));
    EXPECT_TRUE(app.session.show_comments);
    EXPECT_FALSE(app.message);
}

// One dialog through the end of a frame: the command's outcome fed in, then the slot.
class DialogFinish : public Controller {};

// A failure keeps the dialog and shows the error without its leading command text; a success
// closes it. A dialog opened meanwhile keeps the slot: it takes the finished one as parent if that
// is still open, or else inherits that one's own parent. So "sort" over an open "zoom" gets
// "zoom", but over a closed one gets "find".
TEST_F(DialogFinish, OutcomesAndTheParentRules) {
    using Outcome = orlith_core::Result<json>;
    const auto ok = [](json result) { return std::optional<Outcome>(Outcome(std::move(result))); };
    const auto error = [](std::string text) { return std::optional<Outcome>(Outcome(orlith_core::fail(text))); };
    const struct {
        const char* name;
        const char* kind;
        bool parent;                     // the dialog has a parent "find"
        const char* opened;              // a dialog opened during the frame, or null
        bool open;                       // the open flag
        std::optional<Outcome> outcome;  // when a command ran
        const char* slot;                // the kind then open, or null
        const char* slot_parent;         // its parent's kind, or null
        std::optional<std::pair<std::string, std::string>> message;
    } cases[] = {
        {"stays", "zoom", false, nullptr, true, {}, "zoom", nullptr, {}},
        {"a failure stays with a message", "zoom", false, nullptr, true,
         error("invalid parameters for `view.zoom`: missing `percent`"), "zoom", nullptr,
         std::pair<std::string, std::string>{"Zoom", "missing `percent`"}},
        {"success closes", "zoom", false, nullptr, true, ok(nullptr), nullptr, nullptr, {}},
        {"closing brings the parent back", "zoom", true, nullptr, false, {}, "find", nullptr, {}},
        {"success brings the parent back", "zoom", true, nullptr, true, ok(nullptr), "find", nullptr, {}},
        {"an open dialog becomes the parent", "zoom", true, "sort", true, {}, "sort", "zoom", {}},
        {"Go To is never a parent", "goTo", true, "sort", true, {}, "sort", "find", {}},
        {"a closed one hands its parent down", "zoom", true, "sort", false, {}, "sort", "find", {}},
        {"the tool asks to overwrite", "analysisToolPak", false, nullptr, true,
         error("data.analysis: D1:F9 already holds data"), "analysisToolPak", nullptr, {}},
        {"other tool failures show", "analysisToolPak", false, nullptr, true, error("bad range"), "analysisToolPak",
         nullptr, std::pair<std::string, std::string>{"Data Analysis", "bad range"}},
        {"solver results open", "solver", false, nullptr, true, ok({{"found", true}}), "solverResults", nullptr, {}},
    };
    for (const auto& c : cases) {
        app.dialog.reset();
        app.message.reset();
        auto dialog = Dialog::open(app, c.kind, json::object());
        ASSERT_TRUE(dialog) << c.name;
        if (c.parent) dialog->parent = std::make_unique<Dialog>(Dialog::custom("find", "Find and Replace", {}));
        // Copied before the dialog is moved into `finish`, since the moved-from object can't be
        // compared with afterwards.
        const json values = dialog->values;
        if (c.opened) app.dialog = Dialog::custom(c.opened, "", {});
        // A null outcome means that no command ran in the frame, which is different from a command
        // that succeeded with a null result.
        orlith_ui::dialogs::finish(app, std::move(*dialog), Flags{false, c.open}, c.outcome ? &*c.outcome : nullptr);
        // Must be an assertion that stops the test, because the lines below dereference the slot.
        ASSERT_EQ(app.dialog.has_value(), c.slot != nullptr) << c.name;
        EXPECT_EQ(app.message, c.message) << c.name;
        if (!c.slot) continue;
        EXPECT_EQ(app.dialog->kind, c.slot) << c.name;
        EXPECT_EQ(app.dialog->parent ? app.dialog->parent->kind : "", c.slot_parent ? c.slot_parent : "") << c.name;
        // Only a dialog that kept its place is compared. The "analysisToolPak" rows are left out,
        // so nothing here promises that its values stay the same.
        if (app.dialog->kind == c.kind && c.kind != std::string("analysisToolPak")) {
            EXPECT_EQ(app.dialog->values, values) << c.name << ": everything typed stays";
        }
    }
}

TEST_F(DialogFinish, PasswordsAndTheirOutcomes) {
    using Outcome = orlith_core::Result<json>;
    auto dialog = Dialog::open(app, "openPassword", {{"path", "/tmp/a.xlsx"}, {"password", "secret"}});
    ASSERT_TRUE(dialog);
    const Outcome failure(orlith_core::fail("file.open: wrong password"));
    orlith_ui::dialogs::finish(app, std::move(*dialog), Flags{}, &failure);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values["password"], "") << "the wrong password goes";
    EXPECT_TRUE(app.message);

    const Outcome success(json::object());
    // The exchange empties the slot before `finish` runs. A plain move would leave the optional
    // engaged, and the moved-from dialog would stand there like one opened during the frame.
    orlith_ui::dialogs::finish(app, std::move(*std::exchange(app.dialog, std::nullopt)), Flags{}, &success);
    EXPECT_FALSE(app.dialog);
    ASSERT_FALSE(app.state.recent.empty());
    // The result is an empty object, so the path can't have come from it; it is the one the dialog
    // was opened with.
    EXPECT_EQ(app.state.recent.front(), "/tmp/a.xlsx") << "opened like any file";
}

TEST_F(DialogFinish, WhatOkRuns) {
    using orlith_ui::dialogs::to_run;
    Flags idle;
    EXPECT_FALSE(to_run(app, *Dialog::open(app, "zoom", json::object()), idle));

    Flags ok{true, true};
    Dialog zoom = *Dialog::open(app, "zoom", json::object());
    // Opening put the sheet's zoom into "percent", which would win over the preset. With it
    // erased, the 50.0 below has to be derived from "50".
    zoom.values.erase("percent");
    zoom.values["preset"] = "50";
    const auto run = to_run(app, zoom, ok);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->first, "view.zoom");
    EXPECT_EQ(run->second, json({{"percent", 50.0}, {"preset", "50"}}));

    Flags custom{true, true};
    // With no command there is nothing to return, so the effect of OK shows only in the flags,
    // which `to_run` changes in place.
    EXPECT_FALSE(to_run(app, Dialog::custom("goTo", "Go To", {}), custom));
    EXPECT_FALSE(custom.open) << "OK closes a dialog without a command";

    Dialog picture = Dialog::custom("insertPicture", "Place Picture in Cell", {});
    // The uid is that of `doc()`, so it is the 1 in the second half that makes this origin differ
    // from where the user is now.
    picture.origin = std::pair<std::uint64_t, std::uint32_t>{doc().uid, 1};
    Flags elsewhere{true, true};
    EXPECT_FALSE(to_run(app, picture, elsewhere));
    // The request to close is withdrawn as well as the command held back; otherwise the picture's
    // dialog would be lost along with its origin.
    EXPECT_FALSE(elsewhere.close);
    EXPECT_TRUE(elsewhere.open) << "it stays for the user to go back";
    EXPECT_EQ(app.message, std::make_pair(std::string("Place Picture in Cell"),
                                          std::string("Return to the original worksheet to insert this picture, or "
                                                      "cancel and choose another cell.")));
}

}  // namespace
