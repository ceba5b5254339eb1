/*
 * Checks the dialogs that gather input for data, formula, formatting and insert commands: the
 * fields a kind shows, the values it starts with and the JSON that `build_params` makes of them.
 * The table tests open a dialog on a prepared app, lay typed values over the starting ones with
 * `set_value` and compare the outcome. The picture tests follow a file from a host thread through
 * a shared, mutex-guarded list into the dialog's values. The last fixture runs the built
 * parameters through the session's commands, so a key that a form and its command name differently
 * can show up as a failure.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "controller_fixture.h"
#include "answered_chooser.h"
#include "dialog_frames.h"
#include "orlith_engine/io/base64.h"
#include "orlith_ui/dialogs/cf_rules.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/dialogs/forms_data.h"

namespace {

using nlohmann::json;
using orlith_ui::dialogs::build_params;
using orlith_ui::dialogs::Dialog;
namespace field = orlith_ui::dialogs::field;
namespace forms_data = orlith_ui::dialogs::forms_data;

// The keys of the fields in order; a note shows as "note".
std::vector<std::string> keys_of(const Dialog& dialog) {
    std::vector<std::string> keys;
    for (const auto& f : dialog.fields)
        std::visit(
            [&](const auto& row) {
                // The `requires` test picks a branch at compile time for each alternative of the
                // field variant: a type with a `key` member gives its key, a type without one
                // falls to the placeholder. A new keyless field type would therefore also read as
                // "note".
                if constexpr (requires { row.key; }) {
                    keys.emplace_back(row.key);
                } else {
                    keys.emplace_back("note");
                }
            },
            f);
    return keys;
}

TEST(NewFormattingRule, TheFieldsFollowTheRuleTypeAndComparison) {
    using Keys = std::vector<std::string>;
    // The comparison matters for cellIs alone: between and notBetween add `value2`, while
    // containsText with "between" still gets its single text field. An empty type falls to the
    // formula field, as expression does.
    const struct {
        const char* type;
        const char* op;
        Keys fields;
    } cases[] = {
        {"cellIs", "greater", {"type", "operator", "value", "preset"}},
        {"cellIs", "between", {"type", "operator", "value", "value2", "preset"}},
        {"cellIs", "notBetween", {"type", "operator", "value", "value2", "preset"}},
        {"containsText", "between", {"type", "text", "preset"}},
        {"timePeriod", "", {"type", "period", "preset"}},
        {"aboveAverage", "", {"type", "below", "preset"}},
        {"duplicate", "", {"type", "preset"}},
        {"unique", "", {"type", "preset"}},
        {"expression", "", {"type", "formula", "preset"}},
        {"", "", {"type", "formula", "preset"}},
    };
    for (const auto& c : cases) {
        // The custom dialog is just a holder, so that `keys_of` can read a field list built
        // without an app.
        Dialog dialog = Dialog::custom("newFormattingRule", "", json::object());
        dialog.fields = orlith_ui::dialogs::cf_rules::new_rule_fields(c.type, c.op);
        EXPECT_EQ(keys_of(dialog), c.fields) << c.type << " " << c.op;
    }
}

class DataForms : public Controller {
protected:
    // B3 active on a sheet of that name, with B3:C5 selected.
    void select_on(const std::string& name) {
        sheet().name = name;
        // Rows and columns count from zero, row first: {2, 1} is B3 and {4, 2} is C5. The active
        // cell is the top left corner, so `at`, `destination` and `location` start as B3, while
        // values taken from the whole selection cover B3:C5.
        doc().sel.ranges = {orlith_core::addr::RangeRef{{2, 1}, {4, 2}}};
        doc().sel.active = {2, 1};
    }
};

TEST_F(DataForms, EachKindFillsItsFieldsAndSendsWhatItsCommandReads) {
    select_on("Sales");
    using Keys = std::vector<std::string>;
    // Two derived values need care. `delimiters` gathers the ticked characters in the order tab,
    // semicolon, comma, space and leaves out the free `other` character, which travels under its
    // own key. For defineName the scope "Workbook" counts as the default and isn't sent, but the
    // match is exact, so "workbook" is.
    const struct {
        const char* kind;
        // What the caller passes on opening. Values of the wrong JSON type are dropped or
        // replaced: a numeric `oldName` or `comment` isn't sent, a numeric cfQuick title gives way
        // to "Conditional Formatting", and a numeric openLink url becomes the empty string.
        json argument;
        json typed;  // set over the starting values before OK
        // The title can depend on the argument: a string `oldName` turns "New Name" into "Edit
        // Name". The placement "cell" gives the in-cell title, while "Cell" gets the one for
        // pictures over cells and is still sent as given.
        const char* title;
        const char* command;
        // The rows shown, not the values sent. insertPicture has no rows yet sends `at`, `path`
        // and `placement`, and cfQuick takes `type` and `operator` from the argument while its
        // rows hold the operand and the preset.
        Keys fields;
        // The exact JSON for OK. A plain field that was never set is left out, but one typed as
        // false or "" stays; a missing cfQuick operator goes as null. `columnsText` is sent as
        // typed beside a parsed `columns`: split at commas, trimmed and upper-cased with empty
        // pieces kept, so "c,d" gives ["C", "D"] and "A,,C" gives ["A", "", "C"].
        json params;
    } cases[] = {
        {"removeDuplicates", json::object(), json::object(), "Remove Duplicates", "data.removeDuplicates",
         Keys{"header", "columnsText"}, {{"header", true}}},
        {"removeDuplicates", json::object(), {{"columnsText", " A , C "}}, "Remove Duplicates",
         "data.removeDuplicates", Keys{"header", "columnsText"},
         {{"columns", {"A", "C"}}, {"columnsText", " A , C "}, {"header", true}}},
        {"removeDuplicates", json::object(), {{"columnsText", "A,,C"}}, "Remove Duplicates", "data.removeDuplicates",
         Keys{"header", "columnsText"}, {{"columns", {"A", "", "C"}}, {"columnsText", "A,,C"}, {"header", true}}},
        {"subtotal", json::object(), {{"columnsText", "c,d"}}, "Subtotal", "data.subtotal",
         Keys{"groupBy", "function", "columnsText"},
         {{"columns", {"C", "D"}}, {"columnsText", "c,d"}, {"function", "sum"}, {"groupBy", "A"}}},
        {"textToColumns", json::object(), json::object(), "Convert Text to Columns", "data.textToColumns",
         Keys{"tab", "semicolon", "comma", "space", "other", "treatConsecutive", "destination"},
         {{"comma", true}, {"delimiters", {"\t", ","}}, {"destination", "B3"}, {"tab", true}}},
        {"textToColumns", json::object(),
         {{"tab", false}, {"comma", false}, {"semicolon", false}, {"space", false}, {"other", "|"}},
         "Convert Text to Columns", "data.textToColumns",
         Keys{"tab", "semicolon", "comma", "space", "other", "treatConsecutive", "destination"},
         {{"comma", false}, {"delimiters", json::array()}, {"destination", "B3"}, {"other", "|"}, {"semicolon", false},
          {"space", false}, {"tab", false}}},
        {"textToColumns", json::object(), {{"space", true}, {"semicolon", true}}, "Convert Text to Columns",
         "data.textToColumns", Keys{"tab", "semicolon", "comma", "space", "other", "treatConsecutive", "destination"},
         {{"comma", true}, {"delimiters", {"\t", ";", ",", " "}}, {"destination", "B3"}, {"semicolon", true},
          {"space", true}, {"tab", true}}},
        {"forecastSheet", json::object(), json::object(), "Create Forecast Worksheet", "data.forecastSheet",
         Keys{"timeline", "values", "end", "forecastStart", "confidenceInterval", "confidence", "seasonality",
              "fillMissing", "aggregate", "statistics", "chart"},
         {{"aggregate", "average"}, {"chart", "line"}, {"confidence", "95"}, {"confidenceInterval", true},
          {"fillMissing", "interpolate"}, {"seasonality", "auto"}}},
        {"defineName", json::object(), {{"name", "Total"}}, "New Name", "formulas.defineName",
         Keys{"name", "scope", "comment", "refersTo"}, {{"name", "Total"}, {"refersTo", "=Sales!$B$3:$C$5"}}},
        {"defineName",
         {{"name", "Old"}, {"scope", "Workbook"}, {"oldName", "Old"}, {"oldScope", "Workbook"}, {"comment", 5}},
         json::object(), "Edit Name", "formulas.defineName", Keys{"name", "scope", "comment", "refersTo"},
         {{"name", "Old"}, {"oldName", "Old"}, {"refersTo", "=Sales!$B$3:$C$5"}}},
        {"defineName", {{"oldName", "Rate"}, {"oldScope", "Sales"}, {"refersTo", "=0.2"}}, {{"scope", "Sales"}},
         "Edit Name", "formulas.defineName", Keys{"name", "scope", "comment", "refersTo"},
         {{"oldName", "Rate"}, {"oldScope", "Sales"}, {"refersTo", "=0.2"}, {"scope", "Sales"}}},
        {"defineName", {{"oldName", 3}, {"scope", "workbook"}}, json::object(), "New Name", "formulas.defineName",
         Keys{"name", "scope", "comment", "refersTo"}, {{"refersTo", "=Sales!$B$3:$C$5"}, {"scope", "workbook"}}},
        {"pivotCalculatedField", {{"pivot", 2}, {"name", "Margin"}}, json::object(), "Insert Calculated Field",
         "pivot.calculatedField", Keys{"name", "formula"}, {{"formula", nullptr}, {"name", "Margin"}, {"pivot", 2}}},
        {"cfQuick", {{"type", "cellIs"}, {"operator", "between"}, {"title", "Between\u2026"}},
         {{"value", "1"}, {"value2", ""}}, "Between\u2026", "home.conditionalFormat", Keys{"value", "value2", "preset"},
         {{"rule",
           {{"operator", "between"}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", "cellIs"},
            {"value", "1"}, {"value2", ""}}}}},
        {"cfQuick", {{"type", "cellIs"}, {"operator", "greater"}}, json::object(), "Conditional Formatting",
         "home.conditionalFormat", Keys{"value", "preset"},
         {{"rule",
           {{"operator", "greater"}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", "cellIs"}}}}},
        {"cfQuick", json::object(), json::object(), "Conditional Formatting", "home.conditionalFormat",
         Keys{"value", "preset"},
         {{"rule", {{"operator", nullptr}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", "cellIs"}}}}},
        {"cfQuick", {{"type", "containsText"}, {"title", 7}}, json::object(), "Conditional Formatting",
         "home.conditionalFormat", Keys{"text", "preset"},
         {{"rule",
           {{"operator", nullptr}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"},
            {"type", "containsText"}}}}},
        {"cfQuick", {{"type", "timePeriod"}}, {{"period", "lastWeek"}}, "Conditional Formatting",
         "home.conditionalFormat", Keys{"period", "preset"},
         {{"rule",
           {{"operator", nullptr}, {"period", "lastWeek"}, {"preset", "lightRedFillDarkRedText"},
            {"type", "timePeriod"}}}}},
        {"cfQuick", {{"type", "expression"}}, json::object(), "Conditional Formatting", "home.conditionalFormat",
         Keys{"formula", "preset"},
         {{"rule",
           {{"operator", nullptr}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"},
            {"type", "expression"}}}}},
        {"newFormattingRule", json::object(), {{"value", "5"}}, "New Formatting Rule", "home.conditionalFormat",
         Keys{"type", "operator", "value", "preset"},
         {{"rule",
           {{"operator", "greater"}, {"period", "today"}, {"preset", "lightRedFillDarkRedText"}, {"type", "cellIs"},
            {"value", "5"}}}}},
        {"insertLink", json::object(), json::object(), "Insert Hyperlink", "insert.link",
         Keys{"text", "target", "tooltip"}, {{"target", "https://"}}},
        {"openLink", {{"url", "https://example.org"}}, json::object(), "Open Hyperlink", "link.open", Keys{"note"},
         {{"url", "https://example.org"}}},
        {"openLink", {{"url", 5}}, json::object(), "Open Hyperlink", "link.open", Keys{"note"}, {{"url", ""}}},
        {"insertPicture", {{"placement", "cell"}}, json::object(), "Place Picture in Cell", "insert.picture", Keys{},
         {{"at", "B3"}, {"path", ""}, {"placement", "cell"}}},
        {"insertPicture", json::object(), json::object(), "Place Picture over Cells", "insert.picture", Keys{},
         {{"at", "B3"}, {"path", ""}, {"placement", "overCells"}}},
        {"insertPicture", {{"placement", "Cell"}}, json::object(), "Place Picture over Cells", "insert.picture", Keys{},
         {{"at", "B3"}, {"path", ""}, {"placement", "Cell"}}},
        {"chartTitle", json::object(), {{"title", "Sales"}}, "Chart Title", "chart.set",
         Keys{"title", "xTitle", "yTitle"}, {{"chart", nullptr}, {"title", "Sales"}}},
        {"chartTitle", {{"chart", 4}}, json::object(), "Chart Title", "chart.set", Keys{"title", "xTitle", "yTitle"},
         {{"chart", 4}}},
        {"sparkline", {{"type", "winLoss"}}, json::object(), "Create Sparklines", "insert.sparkline",
         Keys{"range", "location", "markers"}, {{"location", "B3"}, {"range", "B3:C5"}, {"type", "winLoss"}}},
    };
    for (const auto& c : cases) {
        auto dialog = Dialog::open(app, c.kind, c.argument);
        // Ends the whole test, not just this row, because the checks below dereference the dialog.
        ASSERT_TRUE(dialog) << c.kind;
        EXPECT_EQ(dialog->title, c.title) << c.kind << " " << c.argument;
        EXPECT_EQ(dialog->command, c.command) << c.kind;
        EXPECT_EQ(keys_of(*dialog), c.fields) << c.kind << " " << c.argument;
        // nlohmann::json keeps object keys sorted, so the values are set in key order, whatever
        // order the table row lists them in.
        for (const auto& [key, value] : c.typed.items()) dialog->set_value(key, value);
        // Key order doesn't matter in this comparison, but arrays such as `delimiters` and
        // `columns` must match element by element.
        EXPECT_EQ(build_params(*dialog), c.params) << c.kind << " " << c.argument << " " << c.typed;
    }
}

TEST_F(DataForms, StartingValuesFollowTheSheetAndTheDocument) {
    select_on("My Sheet");
    // With no range selected, the active cell alone becomes the source, so `refersTo` is the
    // single cell B3. The space in the sheet name calls for the quotes that Sales did without.
    doc().sel.ranges.clear();
    EXPECT_EQ(Dialog::open(app, "defineName", json::object())->values["refersTo"], "='My Sheet'!$B$3");
    const auto link = Dialog::open(app, "openLink", {{"url", "https://a.example"}});
    ASSERT_EQ(link->fields.size(), 1u);
    // The address is part of the warning itself, so the user reads the full target before OK sends
    // it to `link.open`.
    EXPECT_EQ(std::get<field::Note>(link->fields[0]).text,
              "This workbook asks to open the address below.\nLinks can lead to harmful sites or start other programs: "
              "open it only if you trust the workbook.\n\nhttps://a.example");

    const auto picture = Dialog::open(app, "insertPicture", json::object());
    // The origin records which document was open when the dialog was made, as its uid and a second
    // number, 0 here.
    EXPECT_EQ(picture->origin, std::make_pair(doc().uid, std::uint32_t{0}));

    // With no document there is no selection to read, yet `open` must still give a dialog:
    // `refersTo` becomes null and the sparkline ranges become empty strings. `type` is null
    // because the argument names none.
    app.session.docs.clear();
    EXPECT_EQ(Dialog::open(app, "defineName", json::object())->values,
              json({{"refersTo", nullptr}, {"scope", "Workbook"}}));
    EXPECT_EQ(Dialog::open(app, "sparkline", json::object())->values,
              json({{"location", ""}, {"range", ""}, {"type", nullptr}}));
    EXPECT_FALSE(Dialog::open(app, "insertPicture", json::object())->origin) << "no document, no origin";
}

// A delayed chooser that keeps every list it is handed; a thread of the test plays the host.
class PictureChooser : public Controller {
protected:
    PictureChooser() {
        // Keeping the shared pointers leaves each list reachable after the dialog has let go of
        // it, which the test of a replaced list relies on.
        app.services.pick_picture_later = [this](std::shared_ptr<orlith_ui::IncomingFiles> list) {
            handed.push_back(std::move(list));
        };
        dialog = *Dialog::open(app, "insertPicture", json::object());
        // A marker: while it stands, no arriving file has touched the description.
        dialog.values["alt"] = "before";
    }

    // The host delivers a file to a list from its own thread.
    static void deliver(const std::shared_ptr<orlith_ui::IncomingFiles>& list, std::string name, std::size_t size) {
        // The push happens on another thread and under the lock, as with a real host, but the join
        // comes before the return. The file is thus in the list when the next `take_arrived` runs,
        // and the test needs no waiting.
        std::thread host([&] {
            const std::lock_guard lock(list->mutex);
            // The bytes are a plain fill and no image. That such files are accepted below shows
            // that `take_arrived` goes by size and doesn't decode the content.
            list->files.emplace_back(std::move(name), std::vector<std::uint8_t>(size, 0x89));
        });
        host.join();
    }

    // One entry per `browse`, in call order, so an index names the current list or one already
    // replaced.
    std::vector<std::shared_ptr<orlith_ui::IncomingFiles>> handed;
    Dialog dialog;
};

// Takes one dialog through waiting, refusal, replacement and two accepted files. Each step starts
// from the values and the `handed` count that the step before it left, so the order can't be
// changed freely.
TEST_F(PictureChooser, ArrivingFilesReplaceThePathOrAreRefused) {
    forms_data::browse(app, dialog);
    ASSERT_EQ(handed.size(), 1u);
    // Dialog and host hold the same list object; that is how a file arriving later finds its way
    // back.
    EXPECT_EQ(dialog.picked_files, handed[0]);
    forms_data::take_arrived(app, dialog);
    EXPECT_TRUE(dialog.picked_files) << "kept until a file comes";

    const json before = dialog.values;
    // One byte over the limit. The refusal sets `app.message` and leaves the values alone, but it
    // still drops the list, so another try needs a new `browse`.
    deliver(handed[0], "huge.png", forms_data::MAX_PICTURE_BYTES + 1);
    forms_data::take_arrived(app, dialog);
    EXPECT_EQ(app.message, std::make_pair(std::string("Place Picture over Cells"),
                                          std::string("Choose a PNG or JPEG no larger than 16 MB.")));
    EXPECT_EQ(dialog.values, before);
    EXPECT_FALSE(dialog.picked_files) << "the list goes with the file it brought";

    forms_data::browse(app, dialog);
    // The second call puts handed[2] in the place of handed[1]. The old list lives on through the
    // test's pointer, so a late file can still land there, but the dialog no longer looks at it.
    forms_data::browse(app, dialog);
    ASSERT_EQ(handed.size(), 3u);
    deliver(handed[1], "replaced.png", 10);
    forms_data::take_arrived(app, dialog);
    EXPECT_EQ(dialog.values, before) << "a file in a replaced list is dropped";

    // The same size and fill as `deliver` uses, so the expected base64 text can be computed here.
    const std::vector<std::uint8_t> png(1024, 0x89);
    deliver(handed[2], "shot.png", png.size());
    forms_data::take_arrived(app, dialog);
    // An accepted file travels as its bytes, so the starting `path` must go; otherwise OK would
    // send two sources for one picture. The file name also takes the place of the description.
    EXPECT_FALSE(dialog.values.contains("path"));
    EXPECT_EQ(dialog.values["alt"], "shot.png");
    EXPECT_EQ(dialog.values["base64"], orlith_engine::io::base64_encode(png));
    EXPECT_EQ(build_params(dialog),
              json({{"alt", "shot.png"}, {"at", "A1"}, {"base64", dialog.values["base64"]}, {"placement", "overCells"}}));

    forms_data::browse(app, dialog);
    // In UTF-8 the byte 0xE9 opens a three-byte sequence, but a dot follows, so the name is
    // invalid. nlohmann::json throws by default when it dumps such a string, so the name must not
    // reach the values; the bytes are still taken.
    deliver(handed[3], "caf\xe9.png", 16);
    forms_data::take_arrived(app, dialog);
    EXPECT_EQ(dialog.values["alt"], "shot.png") << "a name that is not UTF-8 leaves the description";
    EXPECT_EQ(dialog.values["base64"], orlith_engine::io::base64_encode(std::vector<std::uint8_t>(16, 0x89)));
}

TEST_F(PictureChooser, TheImmediateChooserSetsThePath) {
    // Without the delayed chooser, `browse` falls back to `pick_picture` and sets the values
    // before it returns, so no `take_arrived` follows.
    app.services.pick_picture_later = nullptr;
    std::optional<std::string> answer = "/home/u/Pictures/cat.jpg";
    // `answer` is captured by reference, so the reset further down changes what the next `browse`
    // receives.
    app.services.pick_picture = [&] { return answered_chooser(answer); };
    // Stands for a file delivered earlier. Choosing a path must remove it, the mirror of a
    // delivered file removing `path`.
    dialog.values["base64"] = "AAAA";
    forms_data::browse(app, dialog);
    EXPECT_EQ(dialog.values, json({{"alt", "cat.jpg"}, {"at", "A1"}, {"path", "/home/u/Pictures/cat.jpg"},
                                   {"placement", "overCells"}}));
    // An empty optional is the cancelled choice; path and description from the first choice stay.
    answer.reset();
    forms_data::browse(app, dialog);
    EXPECT_EQ(dialog.values["path"], "/home/u/Pictures/cat.jpg") << "a cancelled choice changes nothing";
    EXPECT_FALSE(dialog.picked_files);
}

TEST_F(DialogWindow, PictureBodyFollowsTheHostsChoosers) {
    std::vector<std::shared_ptr<orlith_ui::IncomingFiles>> handed;
    app.open_dialog("insertPicture", {{"placement", "cell"}});
    settle();
    EXPECT_EQ(labels("note"), (std::vector<std::string>{"Picture file path (PNG or JPEG):", "Description (optional):",
                                                        "Fits inside the selected cell and moves with its content."}));
    EXPECT_TRUE(labels("button") == (std::vector<std::string>{"OK", "Cancel"})) << "no chooser, no Browse";

    // The chooser is installed while the dialog is already open. The next frame shows the Browse
    // button, so the body must look at the services as it draws and not just on opening.
    app.services.pick_picture_later = [&](std::shared_ptr<orlith_ui::IncomingFiles> list) {
        handed.push_back(std::move(list));
    };
    dialog_frame();
    EXPECT_EQ(labels("note").front(), "No picture selected");
    click("Browse\u2026", "button");
    ASSERT_EQ(handed.size(), 1u);
    {
        // The list is guarded by its own mutex, so the test takes it just as a host thread would.
        const std::lock_guard lock(handed[0]->mutex);
        handed[0]->files.emplace_back("dog.png", std::vector<std::uint8_t>{1, 2, 3});
    }
    // `labels` reads what the last frame drew. With two frames, the name shows even if the first
    // one takes the file only after drawing its note.
    dialog_frame();
    dialog_frame();
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(labels("note").front(), "dog.png");
    // Bytes 1, 2, 3 regroup into the six-bit values 0, 16, 8, 3, which base64 writes as A, Q, I,
    // D.
    EXPECT_EQ(app.dialog->values["base64"], "AQID");
}

}  // namespace

namespace {

// OK's parameters go to the real commands: each takes the shape its form sends.
class DataFormsRun : public Controller {
protected:
    void put(const char* cell, const char* input) {
        // A failed ASSERT leaves this helper alone, not the test that called it: the failure is
        // recorded and the test goes on. The same holds for `select`.
        ASSERT_TRUE(app.session.run("cell.set", {{"cell", cell}, {"input", input}}).ok()) << cell;
    }
    void select(const char* range, const char* active) {
        ASSERT_TRUE(app.session.run("selection.set", {{"range", range}, {"active", active}}).ok()) << range;
    }
    // Opens the kind, types the values and runs what OK sends; the command's error, else "".
    std::string confirm(const char* kind, const json& argument, const json& typed = json::object()) {
        auto dialog = Dialog::open(app, kind, argument);
        // A missing dialog or command also comes back as text, so a caller's comparison with ""
        // fails instead of an empty optional being dereferenced.
        if (!dialog || !dialog->command) return "no form";
        for (const auto& [key, value] : typed.items()) dialog->set_value(key, value);
        auto outcome = app.session.run(*dialog->command, build_params(*dialog));
        return outcome ? std::string() : outcome.error();
    }
    json text_of(const char* cell) { return app.session.run("cell.get", {{"cell", cell}}).value()["value"]; }
    json inspect_sheet(const std::string& name) {
        const json book = app.session.run("document.inspect", json::object()).value();
        for (const json& sheet : book["sheets"])
            if (sheet["name"] == name) return sheet;
        // Looking up a key in this null result gives null again, so a caller's comparison with a
        // count or title fails as an ordinary expectation.
        return nullptr;
    }
};

TEST_F(DataFormsRun, CommandsTakeWhatTheFormsSend) {
    put("A1", "Name");
    put("A2", "x;y");
    put("A3", "x;y");
    put("A4", "z");
    select("A1:A4", "A1");
    // `header` starts as true, which keeps A1 out of the comparison. A2 and A3 are equal, so one
    // goes, z moves up and A4 ends empty. The lower-case "a" works because the form upper-cases
    // its columns.
    EXPECT_EQ(confirm("removeDuplicates", json::object(), {{"columnsText", "a"}}), "");
    EXPECT_EQ(text_of("A4"), nullptr) << "the second x;y went";

    // The destination starts as the active cell, so the pieces of "x;y" begin at A2 and y lands in
    // B2. Tab and comma stay ticked but don't occur in the text.
    select("A2", "A2");
    EXPECT_EQ(confirm("textToColumns", json::object(), {{"semicolon", true}}), "");
    EXPECT_EQ(text_of("B2"), "y");

    select("A1:B3", "A1");
    EXPECT_EQ(confirm("cfQuick", {{"type", "cellIs"}, {"operator", "between"}}, {{"value", "1"}, {"value2", "5"}}), "");
    EXPECT_EQ(confirm("cfQuick", {{"type", "containsText"}}, {{"text", "x"}}), "");
    // Nothing is typed: the starting period and preset must be enough for the command.
    EXPECT_EQ(confirm("cfQuick", {{"type", "timePeriod"}}), "");
    EXPECT_EQ(confirm("cfQuick", {{"type", "expression"}}, {{"formula", "=A1>1"}}), "");
    EXPECT_EQ(confirm("newFormattingRule", json::object(), {{"type", "aboveAverage"}, {"below", true}}), "");
    // Five forms confirmed on the same range leave five rules: a later rule joins the earlier ones
    // and replaces none.
    EXPECT_EQ(inspect_sheet("Sheet1")["conditionalFormats"], 5);

    select("C1", "C1");
    EXPECT_EQ(confirm("insertLink", json::object(), {{"target", "https://example.org"}, {"text", "site"}}), "");
    EXPECT_EQ(text_of("C1"), "site");

    put("D1", "1");
    put("E1", "3");
    put("F1", "2");
    select("D1:F1", "D1");
    // The location starts as the active cell D1, inside the data, so G1 is typed to put the
    // sparkline beside it.
    EXPECT_EQ(confirm("sparkline", json::object(), {{"location", "G1"}}), "") << "no type: the command's default";

    // The selection is still D1:F1, and that range becomes the `refersTo` checked at the end.
    EXPECT_EQ(confirm("defineName", json::object(), {{"name", "Revenue"}}), "");
    // With `oldName` set this is an edit: First takes the place of Revenue, so the manager lists
    // one name and not two. The argument has no `refersTo`, so the form fills it from the
    // selection again.
    EXPECT_EQ(confirm("defineName", {{"name", "Revenue"}, {"oldName", "Revenue"}, {"oldScope", "Workbook"}},
                      {{"name", "First"}}),
              "");
    const json names = app.session.run("formulas.nameManager", json::object()).value();
    ASSERT_EQ(names.size(), 1u) << names;
    EXPECT_EQ(names[0]["name"], "First");
    EXPECT_EQ(names[0]["refersTo"], "=Sheet1!$D$1:$F$1");
}

TEST_F(DataFormsRun, SubtotalsAndChartTitles) {
    put("A1", "Month");
    put("B1", "Sales");
    // Rows 2 to 13 get the months 1 to 12 and sales of 10 + row % 4: 12, 13, 10, 11 and then the
    // same again.
    for (int row = 2; row <= 13; ++row) {
        const std::string a = "A" + std::to_string(row), b = "B" + std::to_string(row);
        // The temporary strings live until the call ends, so the `c_str` pointers stay valid
        // inside `put`.
        put(a.c_str(), std::to_string(row - 1).c_str());
        put(b.c_str(), std::to_string(10 + row % 4).c_str());
    }
    select("A1:B13", "A1");
    ASSERT_TRUE(app.session.run("insert.chart", {{"type", "line"}}).ok());
    EXPECT_EQ(confirm("chartTitle", json::object(), {{"title", "Sales by month"}}), "") << "no chart: the last one";
    EXPECT_EQ(inspect_sheet("Sheet1")["charts"][0]["title"], "Sales by month");

    select("A1:B13", "A1");
    EXPECT_EQ(confirm("subtotal", json::object(), {{"columnsText", "b"}}), "");
    // Header and twelve months in two columns make 26 cells. Added subtotal rows must raise that
    // count; how many the command adds is left open.
    EXPECT_GT(inspect_sheet("Sheet1")["cells"], 26);
}

}  // namespace
