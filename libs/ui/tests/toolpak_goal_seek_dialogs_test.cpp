/*
 * Checks the analysis tool and Goal Seek dialogs on two levels. The plain tests call functions
 * that work on one JSON object of dialog values, so they need no window. The fixture tests then
 * feed keys and clicks to drawn frames and compare that same object, the drawn items and the
 * commands recorded in routes. Control runs from the tool list to the tool's form and, when the
 * output would hit existing data, to an overwrite question. Goal Seek has no such stages and
 * closes after one run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "controller_fixture.h"
#include "dialog_sheet_frames.h"
#include "orlith_ui/dialogs/analysis.h"

namespace {

using nlohmann::json;
using orlith_ui::gui::Key;
namespace dialogs = orlith_ui::dialogs;
namespace analysis = orlith_ui::dialogs::analysis;
using analysis::Stage;

// The requires test picks the branch at compile time for each field type: one with a key member
// gives its key, one without gives its text. A new field type therefore needs at least one of the
// two to compile here.
std::string key_of(const dialogs::Field& field) {
    return std::visit(
        [](const auto& f) -> std::string {
            if constexpr (requires { f.key; }) {
                return std::string(f.key);
            } else {
                return f.text;
            }
        },
        field);
}

// Joining the keys into one string lets a single comparison catch a missing, extra or misplaced
// field, and a failure prints the whole order. An empty list gives an empty string.
std::string keys_of(const std::vector<dialogs::Field>& fields) {
    std::string keys;
    for (const auto& field : fields) keys += (keys.empty() ? "" : ",") + key_of(field);
    return keys;
}

// The table fixes ids, labels, field keys and their order together, so adding a tool or moving a
// field means editing its row here as well.
TEST(AnalysisTools, ThirteenToolsWithTheirFieldsInListOrder) {
    const struct {
        const char* id;
        const char* label;
        const char* keys;
    } cases[] = {
        {"anovaSingle", "Anova: Single Factor", "range,groupedBy,labels,alpha"},
        {"correlation", "Correlation", "range,groupedBy,labels"},
        {"covariance", "Covariance", "range,groupedBy,labels"},
        {"descriptive", "Descriptive Statistics", "range,groupedBy,labels,summary,confidence,kthLargest,kthSmallest"},
        {"exponentialSmoothing", "Exponential Smoothing", "range,labels,damping,standardErrors"},
        {"fTest", "F-Test Two-Sample for Variances", "range1,range2,labels,alpha"},
        {"histogram", "Histogram", "range,bins,labels,pareto,cumulative"},
        {"movingAverage", "Moving Average", "range,labels,interval,standardErrors"},
        {"rankPercentile", "Rank and Percentile", "range,groupedBy,labels"},
        {"regression", "Regression",
         "inputY,inputX,labels,constantZero,confidence,residuals,standardizedResiduals,normalProbability"},
        {"tTestPaired", "t-Test: Paired Two Sample for Means", "range1,range2,hypothesizedDifference,labels,alpha"},
        {"tTestEqual", "t-Test: Two-Sample Assuming Equal Variances",
         "range1,range2,hypothesizedDifference,labels,alpha"},
        {"tTestUnequal", "t-Test: Two-Sample Assuming Unequal Variances",
         "range1,range2,hypothesizedDifference,labels,alpha"},
    };
    const auto tools = analysis::tools();
    // The size check must stop the test on a mismatch, because the loop uses one index for both
    // lists and would otherwise read past the end of the table.
    ASSERT_EQ(tools.size(), std::size(cases));
    for (std::size_t i = 0; i < tools.size(); ++i) {
        EXPECT_EQ(tools[i].id, cases[i].id);
        EXPECT_EQ(tools[i].label, cases[i].label);
        EXPECT_EQ(keys_of(tools[i].fields), cases[i].keys) << cases[i].id;
        // Each box and choice of the form starts from a default; checks may start unset.
        const json defaults = dialogs::toolpak_defaults("A1", tools[i].id);
        // Checks are skipped because some of them, such as pareto and cumulative, have no entry in
        // the defaults at all. A text box or choice without an entry fails here, with the tool id
        // and the key in the output.
        for (const auto& field : tools[i].fields) {
            if (std::holds_alternative<dialogs::field::Check>(field)) continue;
            EXPECT_TRUE(defaults.contains(key_of(field))) << cases[i].id << " " << key_of(field);
        }
    }
    // Index 4 is the confidence box in both tools: range, groupedBy, labels and summary come
    // before it in one, inputY, inputX, labels and constantZero in the other. The key is shared
    // but the label is not, since a blank level is offered only for descriptive statistics.
    const auto& descriptive = std::get<dialogs::field::Text>(analysis::find_tool("descriptive")->fields[4]);
    const auto& regression = std::get<dialogs::field::Text>(analysis::find_tool("regression")->fields[4]);
    EXPECT_EQ(descriptive.label, "Confidence Level for Mean (%), blank for none:");
    EXPECT_EQ(regression.label, "Confidence Level (%):");
    // Index 1 is groupedBy, right after range. std::get throws if the field is no longer a Choice,
    // so a changed field type also fails the test.
    const auto& grouped = std::get<dialogs::field::Choice>(analysis::find_tool("anovaSingle")->fields[1]);
    EXPECT_EQ(grouped.label, "Grouped By:");
    ASSERT_EQ(grouped.options.size(), 2u);
    EXPECT_EQ(grouped.options[1].value, "rows");
    EXPECT_EQ(grouped.options[1].label, "Rows");
}

TEST(AnalysisTools, OnlyAListedIdNamesATool) {
    // The lookup takes raw JSON and compares exactly. A capital letter, a trailing blank, an empty
    // text, a number and null each give a null pointer, which callers have to check before they
    // read the tool.
    for (const json& id : {json("Regression"), json("regression "), json(""), json(3), json(nullptr)})
        EXPECT_EQ(analysis::find_tool(id), nullptr) << id;
    EXPECT_EQ(analysis::find_tool("fTest")->label, "F-Test Two-Sample for Variances");
}

TEST(ToolpakDefaults, EveryValueATextButTheTwoChecks) {
    const json histogram = dialogs::toolpak_defaults("B2:C9", "histogram");
    // Comparing the whole object also catches keys that should not be there. One set of defaults
    // serves every tool: the histogram values carry regression and t-test keys too, and numbers
    // such as 0.05 are kept as text because they fill text boxes.
    EXPECT_EQ(histogram, json({{"alpha", "0.05"},
                               {"bins", ""},
                               {"confidence", ""},
                               {"damping", "0.3"},
                               {"groupedBy", "columns"},
                               {"hypothesizedDifference", "0"},
                               {"inputX", ""},
                               {"inputY", ""},
                               {"interval", "3"},
                               {"kthLargest", ""},
                               {"kthSmallest", ""},
                               {"labels", false},
                               {"newSheet", ""},
                               {"output", ""},
                               {"outputTo", "newSheet"},
                               {"range", "B2:C9"},
                               {"range1", "B2:C9"},
                               {"range2", ""},
                               {"summary", true},
                               {"tool", "histogram"}}));
    // Regression puts the selection in inputY as well as in range and range1, and starts with a
    // confidence of 95. Setting those two values and the tool id back to the histogram ones must
    // give an identical object, which proves that nothing else depends on the tool.
    json regression = dialogs::toolpak_defaults("B2:C9", "regression");
    EXPECT_EQ(regression["inputY"], "B2:C9");
    EXPECT_EQ(regression["confidence"], "95");
    regression["inputY"] = "";
    regression["confidence"] = "";
    regression["tool"] = "histogram";
    EXPECT_EQ(regression, histogram) << "regression differs in those two alone";
    EXPECT_EQ(dialogs::toolpak_defaults("", "correlation")["range"], "");
}

// The stage is derived from the values each time, not stored beside them. A tool counts only if
// its id is listed, so a pick, a wrongly cased id or the number 7 leaves the list showing. The
// question needs askOverwrite to be the boolean true, so the text "yes" stays on the form. That
// flag is looked at first: it gives the question even with no tool set.
TEST(AnalysisStages, TheValuesAloneChooseTheStage) {
    const struct {
        json values;
        Stage stage;
    } cases[] = {
        {json::object(), Stage::List},
        {{{"pick", "histogram"}, {"tool", ""}}, Stage::List},
        {{{"tool", "Histogram"}}, Stage::List},
        {{{"tool", 7}}, Stage::List},
        {{{"tool", "histogram"}}, Stage::Form},
        {{{"tool", "histogram"}, {"askOverwrite", false}}, Stage::Form},
        {{{"tool", "histogram"}, {"askOverwrite", "yes"}}, Stage::Form},
        {{{"tool", "histogram"}, {"askOverwrite", true}}, Stage::Question},
        {{{"askOverwrite", true}}, Stage::Question},
    };
    for (const auto& c : cases) EXPECT_EQ(analysis::stage(c.values), c.stage) << c.values;
}

// A pick that is empty, unlisted, not a text or absent returns false and must leave the values
// exactly as they were. The copy taken before the call is what proves it.
TEST(AnalysisStages, ConfirmingAListedPickReplacesEveryValue) {
    const json untouched[] = {{{"pick", ""}, {"tool", ""}}, {{"pick", "Regression"}, {"tool", ""}},
                              {{"pick", 2}, {"tool", ""}}, {{"tool", ""}}};
    for (const json& before : untouched) {
        json values = before;
        EXPECT_FALSE(analysis::confirm_pick(values, "A1"));
        EXPECT_EQ(values, before);
    }
    // On success the object is replaced rather than merged. The stray key is there to show the
    // difference, since a merge would carry it into the form and on into the command.
    json values = {{"pick", "regression"}, {"tool", ""}, {"stray", 1}};
    EXPECT_TRUE(analysis::confirm_pick(values, "A1:B10"));
    EXPECT_EQ(values, dialogs::toolpak_defaults("A1:B10", "regression")) << "the pick and the stray key are gone";
}

// Both buttons remove askOverwrite, which brings the stage back to the form, and both keep typed
// values such as bins. Replace also sets overwrite to true, so that the next run may write over
// the data.
TEST(AnalysisStages, TheQuestionsButtonsAndTheOutputRows) {
    json values = {{"tool", "histogram"}, {"askOverwrite", true}, {"bins", "C1:C4"}};
    analysis::overwrite_cancel(values);
    EXPECT_EQ(values, json({{"tool", "histogram"}, {"bins", "C1:C4"}}));
    values["askOverwrite"] = true;
    analysis::overwrite_replace(values);
    EXPECT_EQ(values, json({{"tool", "histogram"}, {"bins", "C1:C4"}, {"overwrite", true}}));

    // Editing a row stores its text and chooses that row in one step. The "range" row keeps its
    // text under the key output, while the "newSheet" row uses its own name as the key.
    analysis::output_edit(values, "range", "E1");
    EXPECT_EQ(values["output"], "E1");
    EXPECT_EQ(values["outputTo"], "range");
    analysis::output_edit(values, "newSheet", "Report");
    EXPECT_EQ(values["newSheet"], "Report");
    EXPECT_EQ(values["outputTo"], "newSheet");
    EXPECT_EQ(values["output"], "E1") << "the other row's text stays";

    const struct {
        json output_to;
        bool range, new_sheet;
    } cases[] = {{"range", true, false}, {"newSheet", false, true}, {nullptr, false, true},
                 {3, false, true},       {"other", false, false}};
    // A null in the table stands for an absent outputTo, so it is turned into an empty object
    // first. An absent or non-text value falls back to the new sheet, but an unknown text such as
    // "other" chooses neither row.
    for (const auto& c : cases) {
        const json chosen = c.output_to.is_null() ? json::object() : json({{"outputTo", c.output_to}});
        EXPECT_EQ(analysis::output_chosen(chosen, "range"), c.range) << c.output_to;
        EXPECT_EQ(analysis::output_chosen(chosen, "newSheet"), c.new_sheet) << c.output_to;
    }
}

// The target is typed as text and sent as a number. The whole text has to parse: "-2.5e1" gives
// -25.0, while "abc", an empty text and " 5" with its leading blank give 0.0. Infinity, NaN and
// the overflowing "1e999" are sent as null, since JSON has no such numbers. A value that is
// already a number is not a text and also gives 0.0.
TEST(GoalSeekParams, TheTargetReadsAsANumberOrZero) {
    const struct {
        json to;
        json sent;
    } cases[] = {
        {"10", 10.0},     {"-2.5e1", -25.0}, {"abc", 0.0},     {"", 0.0},         {" 5", 0.0},
        {"inf", nullptr}, {"-inf", nullptr}, {"nan", nullptr}, {"1e999", nullptr}, {5, 0.0},
    };
    for (const auto& c : cases) {
        const json params = analysis::goal_seek_params({{"set", "B1"}, {"to", c.to}, {"changing", "A1"}});
        EXPECT_EQ(params, json({{"changing", "A1"}, {"set", "B1"}, {"to", c.sent}})) << c.to;
    }
    // With no values at all the three keys are still sent, with empty texts for the cells and zero
    // for the target.
    EXPECT_EQ(analysis::goal_seek_params(json::object()), json({{"changing", ""}, {"set", ""}, {"to", 0.0}}));
}

class GoalSeekOutcome : public Controller {};

// The toast shows the value as JSON text, so 4.0 keeps its decimal and a missing value reads as
// null, the same as a stored null. The converged flag is not needed for the toast to appear.
TEST_F(GoalSeekOutcome, AToastWithTheValueOrAMessage) {
    using Outcome = orlith_core::Result<json>;
    const struct {
        json result;
        const char* toast;
    } cases[] = {
        {{{"value", 4.0}, {"converged", true}}, "Goal Seeking found a solution: 4.0"},
        {{{"value", nullptr}}, "Goal Seeking found a solution: null"},
        {json::object(), "Goal Seeking found a solution: null"},
    };
    for (const auto& c : cases) {
        // Clearing the toast first makes sure that the one found below comes from this case and
        // not from the case before it.
        app.toast.reset();
        analysis::goal_seek_outcome(app, Outcome(c.result));
        ASSERT_TRUE(app.toast) << c.result;
        EXPECT_EQ(app.toast->text, c.toast);
        EXPECT_GT(app.toast->time_ms, 0);
        EXPECT_FALSE(app.message);
    }
    app.toast.reset();
    // A failure opens a message instead of a toast. The part up to and including the command name
    // is cut off, so the user reads only the sentence about the cell.
    analysis::goal_seek_outcome(
        app, Outcome(orlith_core::fail("invalid parameters for `data.goalSeek`: Cell must contain a formula.")));
    EXPECT_EQ(app.message, (std::pair<std::string, std::string>{"Goal Seek", "Cell must contain a formula."}));
    EXPECT_FALSE(app.toast);
}

class AnalysisWindow : public DialogSheetWindow {
protected:
    // The focus request gets a frame of its own before the text event is sent. Sent together, the
    // text could arrive before the box has the focus.
    void type_into(const std::string& box, const char* text) {
        ctx.request_focus(box);
        dialog_frame();
        dialog_frame({orlith_ui::gui::event::Text{text}});
    }

    std::string field_keys() const { return keys_of(app.dialog->fields); }

    // A failed read gives JSON null, so callers that need a number check is_number before they
    // convert the value.
    json value_at(const char* cell) {
        const auto got = app.session.run("cell.get", {{"cell", cell}});
        return got ? got.value()["value"] : json();
    }
};

// Follows the shortest way through the list. One double-click both picks the tool and confirms it,
// so the values jump straight to the full defaults for the selected cell A1.
TEST_F(AnalysisWindow, TheListThenADoubleClickShowsTheToolsForm) {
    open("analysisToolPak", json::object());
    EXPECT_EQ(app.dialog->values, json({{"pick", ""}, {"tool", ""}}));
    EXPECT_EQ(app.dialog->command, "data.analysisToolPak");
    const auto buttons = labels("button");
    // The drawn order is the list order, with the tools at 0 to 12 and OK and Cancel behind them.
    ASSERT_EQ(buttons.size(), 15u) << "thirteen tools, OK and Cancel";
    EXPECT_EQ(buttons.front(), "Anova: Single Factor");
    EXPECT_EQ(buttons[12], "t-Test: Two-Sample Assuming Unequal Variances");

    // ImGui counts two clicks as a double-click only within this many seconds, so the test sets
    // the limit itself.
    ImGui::GetIO().MouseDoubleClickTime = 0.3f;
    click_nth("Histogram", 0, 2);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values, dialogs::toolpak_defaults("A1", "histogram"));
    EXPECT_TRUE(routes.empty()) << "nothing runs before the form";
    // The values change at once, but the title and the items come from drawing. The labels are
    // read only after more frames have replaced the list with the form.
    settle();
    EXPECT_EQ(app.dialog->title, "Histogram");
    EXPECT_EQ(field_keys(), "range,bins,labels,pareto,cumulative");
    // The two output rows are not in the tool's own fields, yet they are drawn below them. Each
    // shows its label twice, once as a text box and once as a radio button, which is why the lists
    // are compared by role.
    EXPECT_EQ(labels("text"), (std::vector<std::string>{"Input Range:", "Bin Range (blank for automatic bins):",
                                                        "Output Range:", "New Worksheet Ply:"}));
    EXPECT_EQ(labels("check"), (std::vector<std::string>{"Labels in first row", "Pareto (sorted histogram)",
                                                         "Cumulative Percentage"}));
    EXPECT_EQ(labels("radio"), (std::vector<std::string>{"Output Range:", "New Worksheet Ply:"}));
    EXPECT_EQ(labels("label"), std::vector<std::string>{"Output options"});
}

// Opening with an id that is not listed keeps it as the pick and leaves the tool blank, so the
// list shows. Enter acts as OK there, and an unlisted pick must change nothing.
TEST_F(AnalysisWindow, OkOnTheListOnlyMovesToTheForm) {
    open("analysisToolPak", {{"tool", "Regression"}});
    EXPECT_EQ(app.dialog->values, json({{"pick", "Regression"}, {"tool", ""}}));
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog) << "an invalid pick does nothing";
    EXPECT_EQ(app.dialog->values, json({{"pick", "Regression"}, {"tool", ""}}));
    EXPECT_TRUE(routes.empty());

    // A single click only sets the pick. OK then makes it the tool, and routes must still be empty
    // because the first confirmation never runs a command.
    click_nth("Correlation", 0);
    EXPECT_EQ(app.dialog->values["pick"], "correlation");
    click_nth("OK", 0);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values["tool"], "correlation");
    EXPECT_TRUE(routes.empty()) << "OK moved on without running the tool";
    settle();
    EXPECT_EQ(app.dialog->title, "Correlation");

    // The trailing blank makes the id unlisted, so the dialog opens on the list again and its
    // Cancel button can be tried there.
    open("analysisToolPak", {{"tool", "histogram "}});
    click_nth("Cancel", 0);
    EXPECT_FALSE(app.dialog) << "Cancel on the list closes";
    EXPECT_TRUE(routes.empty());

    // The window's close control, at the right end of its title bar.
    open("analysisToolPak", json::object());
    // ImGui draws the close control as a square of the font size, inset by the frame padding from
    // the top right corner, so half a font size further in is its centre. With a padding of 4 and
    // a font size of 13, x is 10.5 left of the window's right edge.
    const auto window = *app.dialog->window;
    const ImGuiStyle& style = ImGui::GetStyle();
    const float x = window.max.x - style.FramePadding.x - ImGui::GetFontSize() / 2;
    const float y = window.min.y + style.FramePadding.y + ImGui::GetFontSize() / 2;
    namespace event = orlith_ui::gui::event;
    // Press and release go into separate frames because an ImGui button acts when the mouse is
    // released over it, after a press it has already seen.
    pointer(x, y, true);
    dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
    pointer(x, y, false);
    dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, false, {}}});
    EXPECT_FALSE(app.dialog) << "closed from the title bar while the list shows";
}

// A listed tool id skips the list and opens the form directly, with the selection as inputY.
// Typing into the output box must also switch outputTo, as the user would otherwise have to choose
// the row by hand. Choosing the other row afterwards changes outputTo alone and keeps the typed
// E1.
TEST_F(AnalysisWindow, ATypedOutputRangeChoosesItsRow) {
    select("A1:B10");
    open("analysisToolPak", {{"tool", "regression"}});
    EXPECT_EQ(app.dialog->title, "Regression");
    EXPECT_EQ(app.dialog->values["inputY"], "A1:B10");
    EXPECT_EQ(app.dialog->values["confidence"], "95");
    EXPECT_EQ(app.dialog->values["outputTo"], "newSheet");
    EXPECT_EQ(field_keys(),
              "inputY,inputX,labels,constantZero,confidence,residuals,standardizedResiduals,normalProbability");
    type_into("dialog/analysisToolPak/output", "E1");
    EXPECT_EQ(app.dialog->values["output"], "E1");
    EXPECT_EQ(app.dialog->values["outputTo"], "range");
    click_nth("New Worksheet Ply:", 0);
    EXPECT_EQ(app.dialog->values["outputTo"], "newSheet");
    EXPECT_EQ(app.dialog->values["output"], "E1");
}

// The report starts at E1 and runs down beside five input rows, so the text in E2 lies in its way.
// That clash is the one failure that turns into a question in the same dialog instead of a
// message.
TEST_F(AnalysisWindow, ADataClashAsksAndReplaceRunsAgainWithOverwrite) {
    cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"A5", "5"}, {"E2", "keep?"}});
    select("A1:A5");
    open("analysisToolPak", {{"tool", "movingAverage"}});
    app.dialog->values["outputTo"] = "range";
    app.dialog->values["output"] = "E1";
    // Taken after the direct edits and before the run, this copy is the reference for both later
    // checks: Cancel has to restore it exactly, and Replace has to send it with one key added.
    const json typed = app.dialog->values;
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    // The streamed text is evaluated only when the check fails, and in that case the message
    // exists, so reading it is valid.
    EXPECT_FALSE(app.message) << app.message->second;
    EXPECT_EQ(app.dialog->values["askOverwrite"], true);
    settle();
    EXPECT_EQ(labels("button"), (std::vector<std::string>{"Replace", "Cancel"})) << "no OK in the question";

    click_nth("Cancel", 0);
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values, typed) << "back on the form with every value";
    // The first Enter is the one recorded run. Answering the question with Cancel sends nothing.
    EXPECT_EQ(routes.size(), 1u);

    dialog_frame({press(Key::Enter)});
    settle();
    click_nth("Replace", 0);
    EXPECT_FALSE(app.dialog);
    EXPECT_FALSE(app.message) << app.message->second;
    // The three runs are the first Enter, the second Enter, which met the same clash, and Replace.
    ASSERT_EQ(routes.size(), 3u);
    // The arguments are the typed values plus overwrite. The askOverwrite flag only steers the
    // dialog and must not reach the command.
    json again = typed;
    again["overwrite"] = true;
    EXPECT_EQ(routes[2], json::array({"run_command", "data.analysisToolPak", again}));
    EXPECT_NE(value_at("E2"), "keep?") << "the report replaced the text";
    // The interval starts at 3, so the third output row is the first with a full window: (1 + 2 +
    // 3) / 3 = 2.
    EXPECT_EQ(value_at("E3"), 2.0) << "the average of the first three";
}

// An empty input range makes the run fail for a reason other than a clash. The values must come
// back unchanged, without askOverwrite, so that the form stays up and the user can correct the
// range and try again.
TEST_F(AnalysisWindow, AnotherFailureShowsUnderTheToolsTitleAndKeepsTheForm) {
    open("analysisToolPak", {{"tool", "histogram"}});
    app.dialog->values["range"] = "";
    const json typed = app.dialog->values;
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Histogram");
    EXPECT_EQ(app.dialog->values, typed);
    EXPECT_EQ(app.dialog->title, "Histogram");
}

// Goal Seek starts with the active cell B3 as the cell to set. It names no command on the dialog,
// because its result goes to a toast or message of its own and the dialog closes even when the
// search fails.
TEST_F(AnalysisWindow, GoalSeekRunsTheSearchAndClosesEitherWay) {
    cells({{"A1", "1"}, {"B1", "=A1*2"}});
    select("B3");
    open("goalSeek", json::object());
    EXPECT_EQ(app.dialog->values, json({{"changing", ""}, {"set", "B3"}, {"to", "0"}}));
    EXPECT_FALSE(app.dialog->command);
    app.dialog->values = {{"changing", "A1"}, {"set", "B1"}, {"to", "10"}};
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    // The typed "10" arrives in the command as the number 10.0, so the conversion took place
    // between the form and the run.
    EXPECT_EQ(routes, json::array({json::array({"run_command", "data.goalSeek",
                                                {{"changing", "A1"}, {"set", "B1"}, {"to", 10.0}}})}));
    ASSERT_TRUE(app.toast);
    EXPECT_TRUE(app.toast->text.starts_with("Goal Seeking found a solution: ")) << app.toast->text;
    ASSERT_TRUE(value_at("A1").is_number());
    // B1 is twice A1, so a target of 10 needs A1 = 5. The search approaches the answer
    // numerically, hence a tolerance instead of an exact comparison.
    EXPECT_NEAR(value_at("A1").get<double>(), 5.0, 1e-6);

    app.toast.reset();
    open("goalSeek", json::object());
    // The cells are swapped: A1 holds a plain number and no formula, so the search is refused. The
    // target "abc" does not cause the failure, since it is simply sent as zero.
    app.dialog->values = {{"changing", "B1"}, {"set", "A1"}, {"to", "abc"}};
    dialog_frame({press(Key::Enter)});
    EXPECT_FALSE(app.dialog);
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Goal Seek");
    EXPECT_FALSE(app.toast);

    app.message.reset();
    open("goalSeek", json::object());
    click_nth("Cancel", 0);
    EXPECT_FALSE(app.dialog);
    // Opening starts routes afresh, so an empty list here means that Cancel itself sent nothing.
    EXPECT_TRUE(routes.empty());
}

}  // namespace
