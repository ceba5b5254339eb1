/*
 * Opens form dialogs on a test session and checks the values they start with, the parameters they
 * would send and the keys they react to. Dialog::open fills a dialog's values from the document
 * and a JSON argument, and build_params turns those values into the command's parameters. The
 * defaults functions, which read selection, margins, widths and charts from the session, are also
 * called directly, with wrongly typed arguments and with no document open. The last tests feed key
 * events to an open dialog: first to before_frame alone, then through whole frames up to the
 * command that is sent.
 */
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "dialog_frames.h"
#include "orlith_ui/dialogs/defaults.h"
#include "orlith_ui/dialogs/dialog.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::build_params;
using orlith_ui::dialogs::Dialog;
namespace defaults = orlith_ui::dialogs::defaults;
namespace field = orlith_ui::dialogs::field;

class FormDialogs : public Controller {};

// Arguments of the wrong shape must not stop a dialog from opening. A numeric "sheet" is passed on
// to the command, while "sheets" given as a number is not. Unhide starts at the first name in its
// list, or at an empty name when there is none.
TEST_F(FormDialogs, UntouchedFormsSendTheirStartingValues) {
    const struct {
        const char* kind;
        json argument;
        const char* title;
        const char* command;
        json params;
    } cases[] = {
        {"series", json::object(), "Series", "edit.fillSeries",
         {{"dateUnit", "day"}, {"direction", "columns"}, {"step", 1}, {"type", "linear"}}},
        {"insertCells", json::object(), "Insert", "home.insertCells", {{"shift", "down"}}},
        {"insertPaste", json::object(), "Insert Paste", "home.insertCopiedCells", {{"shift", "down"}}},
        {"deleteCells", json::object(), "Delete", "home.deleteCells", {{"shift", "up"}}},
        {"rowHeight", json::object(), "Row Height", "home.rowHeight", {{"height", 20.0}}},
        {"columnWidth", json::object(), "Column Width", "home.columnWidth", {{"chars", 8.43}}},
        {"defaultWidth", json::object(), "Standard Width", "home.defaultWidth", {{"width", 64}}},
        {"renameSheet", json::object(), "Rename Sheet", "sheet.rename", {{"name", "Sheet1"}}},
        {"moveSheet", {{"sheet", 2}}, "Move or Copy", "sheet.move", {{"copy", false}, {"sheet", 2}, {"to", 0}}},
        {"moveSheet", {{"sheets", 2}}, "Move or Copy", "sheet.move", {{"copy", false}, {"to", 0}}},
        {"unhideSheet", {{"sheets", {"Q1", 7, "Q3"}}}, "Unhide", "sheet.unhide", {{"sheet", "Q1"}}},
        {"unhideSheet", json::object(), "Unhide", "sheet.unhide", {{"sheet", ""}}},
        {"pasteSpecial", json::object(), "Paste Special", "edit.pasteSpecial", {{"operation", "none"}, {"what", "all"}}},
        {"goToSpecial", json::object(), "Go To Special", "edit.goToSpecial", {{"kind", "blanks"}}},
    };
    for (const auto& c : cases) {
        const auto dialog = Dialog::open(app, c.kind, c.argument);
        ASSERT_TRUE(dialog) << c.kind;
        EXPECT_EQ(dialog->title, c.title);
        EXPECT_EQ(dialog->command, c.command);
        // The texts are compared, not the values, because nlohmann::json holds 20 and 20.0 equal
        // while dump() writes them differently. Keys are kept sorted, so their order in the table
        // does not matter.
        EXPECT_EQ(build_params(*dialog).dump(), c.params.dump()) << c.kind << " " << c.argument;
    }
}

TEST_F(FormDialogs, NotesListTheSheets) {
    // Returns the text of the first note. The fallback text matches no expectation, so a dialog
    // without a note fails with a readable message.
    const auto note_of = [](const Dialog& dialog) {
        for (const auto& f : dialog.fields)
            if (const auto* note = std::get_if<field::Note>(&f)) return note->text;
        return std::string("no note");
    };
    ASSERT_TRUE(app.session.run("home.insertSheet", json::object()).ok());
    EXPECT_EQ(note_of(*Dialog::open(app, "moveSheet", json::object())), "Sheets:\nSheet1, Sheet2");
    // The 7 is no name and is skipped. In the next check "sheets" is a string, not an array, and
    // the list comes out empty.
    EXPECT_EQ(note_of(*Dialog::open(app, "unhideSheet", {{"sheets", {"Q1", 7, "Q3"}}})), "Hidden:\nQ1, Q3");
    EXPECT_EQ(note_of(*Dialog::open(app, "unhideSheet", {{"sheets", "Q1"}})), "Hidden:\n");

    // With no document open the dialogs still open, using fixed values: height 20, width 8.43 and
    // a null name.
    app.session.docs.clear();
    EXPECT_EQ(note_of(*Dialog::open(app, "moveSheet", json::object())), "Sheets:\n");
    EXPECT_EQ(Dialog::open(app, "rowHeight", json::object())->values, json({{"height", 20}}));
    EXPECT_EQ(Dialog::open(app, "columnWidth", json::object())->values, json({{"chars", 8.43}}));
    EXPECT_EQ(Dialog::open(app, "renameSheet", json::object())->values, json({{"name", nullptr}}));
}

// The stop value is typed text, and it is sent only if the whole text is a number. A leading space
// or a trailing letter drops it, and so does a JSON number, since only strings are read.
TEST_F(FormDialogs, SeriesStopIsReadAsANumberOrDropped) {
    // "inf" does parse, so the key is sent, but JSON has no infinity and dump() writes null. The
    // table marks that with the string "null", as a real null there means that the key is absent.
    const struct {
        json stop;
        json sent;  // null: no "stop"
    } cases[] = {
        {"10", 10.0}, {"1e3", 1000.0}, {"inf", "null"}, {"", nullptr}, {" 5", nullptr}, {"5x", nullptr}, {7, nullptr},
    };
    for (const auto& c : cases) {
        // A copy of the opened dialog, so its values can be changed as if the user had typed.
        auto series = *Dialog::open(app, "series", json::object());
        series.values["stop"] = c.stop;
        const json params = build_params(series);
        if (c.sent.is_null()) {
            EXPECT_FALSE(params.contains("stop")) << c.stop;
        } else {
            ASSERT_TRUE(params.contains("stop")) << c.stop;
            EXPECT_EQ(params["stop"].dump(), c.sent == "null" ? "null" : c.sent.dump()) << c.stop;
        }
    }
}

TEST_F(FormDialogs, DefaultsReadFromTheDocument) {
    using orlith_core::addr::CellRef;
    using orlith_core::addr::RangeRef;
    // Cells are row then column, counted from zero: {4, 2} is row 5, column C.
    doc().sel.ranges = {RangeRef{{4, 2}, {4, 2}}};
    EXPECT_EQ(defaults::selection_reference(app.session), "=Sheet1!$C$5");
    EXPECT_EQ(defaults::selection_text(app.session), "C5");
    // Of the two ranges, the second is reported; it also holds the active cell. {2, 1} to {8, 3}
    // reads as B3:D9.
    doc().sel.ranges = {RangeRef{{0, 0}, {0, 0}}, RangeRef{{2, 1}, {8, 3}}};
    doc().sel.active = {2, 1};
    EXPECT_EQ(defaults::selection_reference(app.session), "=Sheet1!$B$3:$D$9");
    EXPECT_EQ(defaults::selection_text(app.session), "B3:D9");
    EXPECT_EQ(defaults::active_cell_text(app.session), "B3");
    doc().sel.ranges.clear();
    EXPECT_EQ(defaults::selection_text(app.session), "B3") << "the active cell without a range";

    // A sheet name with a space must be quoted in a reference, or the formula could not be read
    // back.
    sheet().name = "My Sheet";
    doc().sel = orlith_engine::selection::Selection::at({0, 0});
    EXPECT_EQ(defaults::selection_reference(app.session), "='My Sheet'!$A$1");

    EXPECT_EQ(defaults::comment_text(app.session), "");
    sheet().comments.make_mut()[CellRef{0, 0}].text = "check this";
    EXPECT_EQ(defaults::comment_text(app.session), "check this");

    // Margins are stored as floats, and 0.7f widened to double is about 0.699999988, not 0.7. The
    // exact comparison holds only if the conversion yields the short decimal, which is what a user
    // should see in the box.
    sheet().print.margins = {0.7f, 0.1f, 0.75f, 1.3f, 0.3f, 0.25f};
    EXPECT_EQ(defaults::margins(app.session), (std::array<double, 6>{0.7, 0.1, 0.75, 1.3, 0.3, 0.25}));

    app.session.docs.clear();
    // Without a document the reference is null, while the texts are empty strings and the margins
    // take fixed values.
    EXPECT_EQ(defaults::selection_reference(app.session), nullptr);
    EXPECT_EQ(defaults::selection_text(app.session), "");
    EXPECT_EQ(defaults::comment_text(app.session), "");
    EXPECT_EQ(defaults::margins(app.session), (std::array<double, 6>{0.7, 0.7, 0.75, 0.75, 0.3, 0.3}));
}

// The expected figures fit (width - 5) / 7, rounded to two places: 64 gives 59 / 7 = 8.43, and 13
// gives 8 / 7 = 1.14. Width 12 is exactly one character. Below that the scale differs: 6 gives 6 /
// 12 = 0.5. A hidden column reads as 0 whatever its stored size.
TEST_F(FormDialogs, ColumnWidthInCharacters) {
    const struct {
        float width;
        bool hidden;
        json chars;
    } cases[] = {
        {64, false, 8.43}, {64, true, 0.0}, {6, false, 0.5}, {12, false, 1.0}, {13, false, 1.14}, {100, false, 13.57},
    };
    for (const auto& c : cases) {
        // Indexing creates the record for column 0, and later rounds overwrite the same one.
        auto& line = sheet().cols.make_mut()[0];
        line.size = c.width;
        line.hidden = c.hidden;
        EXPECT_EQ(defaults::column_chars(app.session), c.chars) << c.width << " " << c.hidden;
    }
    // Column 5 was never given a record, so the sheet's default width is used and converted in the
    // same way.
    sheet().default_col_width = 64;
    doc().sel = orlith_engine::selection::Selection::at({0, 5});
    EXPECT_EQ(defaults::column_chars(app.session), 8.43) << "a column without a record";
}

TEST_F(FormDialogs, QueriesAndArguments) {
    // A line is built even from incomplete entries. A title that is not a string, or a missing
    // range, becomes empty text, hence the two spaces after "U:". Flags are listed only when true,
    // and the brackets are left out when no flag is set.
    EXPECT_EQ(defaults::edit_range_list(json::array({{{"title", "Budget"}, {"range", "A1:B2"}},
                                                     {{"title", "T"}, {"range", "C1"}, {"password", false},
                                                      {"unlocked", true}},
                                                     {{"title", "U"}, {"password", true}, {"unlocked", true}},
                                                     {{"title", 5}, {"range", "D1"}, {"password", true}}})),
              "Budget: A1:B2\nT: C1\nU:  (password, unlocked)\n: D1 (password)");
    for (const json& none : {json::array(), json::object(), json()})
        EXPECT_EQ(defaults::edit_range_list(none), "No ranges yet.");

    // Whether spelling data can be had depends on the machine, so only the shape of a failure is
    // checked: an "error" text and no other key.
    const json spelling = defaults::spelling_data(app.session);
    if (spelling.contains("error")) {
        EXPECT_EQ(spelling.size(), 1u) << "the failure alone";
        EXPECT_TRUE(spelling["error"].is_string());
    }

    EXPECT_EQ(defaults::hidden_sheets({{"sheets", {"A", 5, "B"}}}), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(defaults::hidden_sheets(json::array({"A"})).empty());
    // The requested tool goes into "pick", and "tool" starts empty. A request that is not a string
    // counts as none.
    EXPECT_EQ(defaults::toolpak_pick({{"tool", "histogram"}}), json({{"pick", "histogram"}, {"tool", ""}}));
    EXPECT_EQ(defaults::toolpak_pick({{"tool", 3}}), json({{"pick", ""}, {"tool", ""}}));
}

// nlohmann::json keeps signed, unsigned and floating numbers apart. json(3) is built from an int
// and is signed, so it is refused although chart 3 exists, while parsing the text 3 gives an
// unsigned number, which is accepted. json(4u) has the right type but matches no chart.
TEST_F(FormDialogs, ChartTextsNeedAnUnsignedIdentifier) {
    orlith_model::features::Chart chart;
    chart.id = 3;
    chart.source = "Sheet1!A1:B3";
    chart.series.emplace_back().categories = "Sheet1!$A$2:$A$3";
    sheet().charts.push_back(std::move(chart));
    for (const json& wrong : {json(3.0), json(-1), json("3"), json(4u), json(3)})
        EXPECT_FALSE(defaults::chart_texts(app.session, {{"chart", wrong}})) << wrong << " " << wrong.type_name();
    const auto texts = defaults::chart_texts(app.session, json::parse(R"({"chart": 3})"));
    ASSERT_TRUE(texts);
    EXPECT_EQ((*texts)["chart"], 3);
    // The stored source has no equals sign; the dialog shows it as a formula. The same text is
    // kept again as "range0", so both agree when the dialog opens.
    EXPECT_EQ((*texts)["range"], "=Sheet1!A1:B3");
    EXPECT_EQ((*texts)["range0"], "=Sheet1!A1:B3");
    EXPECT_EQ((*texts)["categories"], "=Sheet1!$A$2:$A$3");
    // One name for each series, and this chart has one.
    EXPECT_EQ((*texts)["names"].size(), 1u);
    EXPECT_EQ((*texts)["remove"], json::array());
}

}  // namespace

namespace {

using orlith_ui::gui::Key;
namespace event = orlith_ui::gui::event;

// Builds a key-down event. Typed characters arrive as separate Text events, so a test that wants
// both must list both.
event::KeyEvent key_press(Key key, orlith_ui::gui::Modifiers modifiers = {}, bool repeat = false) {
    return event::KeyEvent{.key = key, .pressed = true, .repeat = repeat, .modifiers = modifiers, .physical = {}};
}

// The letters act only when no widget has the focus and none of Control, Command or Alt is held;
// Shift makes no difference. Of two choices the later wins, so C then T ends at formats. E toggles
// transpose: once gives true, twice leaves the key in place as false. A held-down E must not
// toggle again, but its repeat is still taken out of the events.
TEST_F(DialogWindow, PasteSpecialLettersPickWhatToPaste) {
    using Events = std::vector<orlith_ui::gui::Event>;
    const json all = {{"operation", "none"}, {"what", "all"}};
    const struct {
        const char* name;
        Events events;
        json values;
        const char* focus = "";
    } cases[] = {
        {"V picks values", {key_press(Key::V), event::Text{"v"}}, {{"operation", "none"}, {"what", "values"}}},
        {"Shift does not matter", {key_press(Key::F, {.shift = true}), event::Text{"F"}},
         {{"operation", "none"}, {"what", "formulas"}}},
        {"C and T", {key_press(Key::C), key_press(Key::T)}, {{"operation", "none"}, {"what", "formats"}}},
        {"E twice", {key_press(Key::E), key_press(Key::E)}, {{"operation", "none"}, {"transpose", false}, {"what", "all"}}},
        {"a repeat is eaten but acts not", {key_press(Key::E), key_press(Key::E, {}, true)},
         {{"operation", "none"}, {"transpose", true}, {"what", "all"}}},
        {"Control", {key_press(Key::V, {.ctrl = true, .command = true})}, all},
        {"Command", {key_press(Key::V, {.mac_cmd = true})}, all},
        {"Alt", {key_press(Key::V, {.alt = true})}, all},
        {"other letters", {key_press(Key::A), event::Text{"a"}}, all},
        {"a box holds the keyboard", {key_press(Key::V), event::Text{"v"}}, all, "dialog/box"},
    };
    for (const auto& c : cases) {
        app.open_dialog("pasteSpecial", json::object());
        settle();
        // The focus is set after settling, so that the frames drawn before cannot change it.
        ctx.focus = c.focus;
        ctx.input.events = c.events;
        // Called alone, without drawing a frame, so the events left over can still be inspected.
        orlith_ui::dialogs::before_frame(app, ctx);
        ASSERT_TRUE(app.dialog) << c.name;
        EXPECT_EQ(app.dialog->values, c.values) << c.name;
        // Letters that did nothing must stay in the events, for the focused box or for other
        // shortcuts.
        const bool eaten = c.values != all || std::string_view(c.name) == "E twice";
        EXPECT_EQ(ctx.input.events.empty(), eaten) << c.name << ": the letters leave the events with their text";
        // The next round opens a fresh dialog; a focus or a choice left behind would change its
        // result.
        ctx.focus.clear();
        app.dialog.reset();
        settle();
    }
}

TEST_F(DialogWindow, PasteSpecialLetterThenEnterSendsIt) {
    app.open_dialog("pasteSpecial", json::object());
    settle();
    // Forgets the calls recorded while the dialog opened, so that the first entry is the one Enter
    // causes.
    routes = json::array();
    // The letter and Enter come in separate frames, which shows that the choice is kept in the
    // dialog from one frame to the next.
    dialog_frame({key_press(Key::V), event::Text{"v"}});
    dialog_frame({press(Key::Enter)});
    ASSERT_FALSE(routes.empty()) << "nothing was copied, so the command fails; it ran with the letter's choice";
    EXPECT_EQ(routes[0], json::array({"run_command", "edit.pasteSpecial", {{"operation", "none"}, {"what", "values"}}}));
}

}  // namespace
