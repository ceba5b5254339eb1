/*
 * Checks the data validation dialog from its helper functions up to the running window. The kind
 * and the comparison in the values decide which rows the form shows, and a separate function cuts
 * the values down to what fits them before they are sent. The starting values come from the rule
 * that covers the active cell. The window tests set values between frames, watch the rows follow,
 * and then confirm with Enter to see the rule stored or the dialog kept open.
 */
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "dialog_frames.h"
#include "orlith_ui/dialogs/validation.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::CfOperator;
using orlith_model::features::ErrorStyle;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_ui::dialogs::data_validation_fields;
namespace field = orlith_ui::dialogs::field;

// "C:type=Allow T:formula1=Source: X:ignoreBlank=Ignore blank", in order.
std::string described(const std::vector<orlith_ui::dialogs::Field>& fields) {
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty()) out += ' ';
        // The visitor is compiled once for each field type. A note adds only its letter, while the
        // other kinds add a letter, the key and the label, so one text comparison covers kind,
        // order and wording.
        std::visit(
            [&out](const auto& one) {
                using T = std::decay_t<decltype(one)>;
                if constexpr (std::is_same_v<T, field::Note>) {
                    out += "N";
                } else {
                    // A field type not named here shows up as "?:", which makes the comparison
                    // fail visibly instead of passing for a known kind.
                    const char* letter = std::is_same_v<T, field::Text>     ? "T:"
                                         : std::is_same_v<T, field::Choice> ? "C:"
                                         : std::is_same_v<T, field::Check>  ? "X:"
                                                                            : "?:";
                    out += letter + std::string(one.key) + "=" + std::string(one.label);
                }
            },
            f);
    }
    return out;
}

// Model names such as GreaterOrEqual become the option values of the form by changing their first
// character alone, so capitals further in remain. The work is done on whole characters, not bytes:
// the two-byte Ä changes correctly, and İ becomes an i followed by a combining dot. JSON that is
// not a text gives an empty name.
TEST(ValidationOptionName, LowerCasesOnlyTheFirstCharacterOfAText) {
    const struct {
        json name;
        const char* option;
    } cases[] = {
        {"Between", "between"},  {"TextLength", "textLength"}, {"GreaterOrEqual", "greaterOrEqual"},
        {"Information", "information"}, {"whole", "whole"}, {"W", "w"},
        {"ÄRGER", "äRGER"},  // a character of two bytes
        {"İx", "i\u0307x"},  // one character that lower-cases into two
        {"", ""},  {5, ""},  {nullptr, ""}, {json::array({"Whole"}), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(orlith_ui::dialogs::option_name(c.name), c.option) << c.name;
}

// The first row and the last three are the same for every kind, so the table lists only what
// stands between them. List and custom ignore the comparison, which is why "less" changes nothing
// for a list. The other listed kinds add the Data row, and only between and notBetween ask for a
// second formula. A "greater" comparison takes the lower label, a "less" one the upper label, and
// anything else, even the unknown "sideways", the neutral one.
TEST(ValidationFields, FollowTheKindAndTheComparison) {
    const std::string FIRST = "C:type=Allow";
    const std::string LAST = "T:inputMessage=Input message: C:errorStyle=Error style T:errorMessage=Error message:";
    const std::string DATA = "C:operator=Data ";
    const struct {
        const char* kind;
        const char* op;
        std::string middle;
    } cases[] = {
        {"list", "between", "T:formula1=Source: X:ignoreBlank=Ignore blank X:dropdown=In-cell dropdown"},
        {"list", "less", "T:formula1=Source: X:ignoreBlank=Ignore blank X:dropdown=In-cell dropdown"},
        {"custom", "between", "T:formula1=Formula: X:ignoreBlank=Ignore blank"},
        {"any", "between", ""},
        {"Whole", "between", ""},  // kinds are exact texts
        {"", "between", ""},
        {"whole", "between", DATA + "T:formula1=Minimum: T:formula2=Maximum: X:ignoreBlank=Ignore blank"},
        {"decimal", "notBetween", DATA + "T:formula1=Minimum: T:formula2=Maximum: X:ignoreBlank=Ignore blank"},
        {"textLength", "greater", DATA + "T:formula1=Minimum: X:ignoreBlank=Ignore blank"},
        {"whole", "greaterOrEqual", DATA + "T:formula1=Minimum: X:ignoreBlank=Ignore blank"},
        {"whole", "less", DATA + "T:formula1=Maximum: X:ignoreBlank=Ignore blank"},
        {"decimal", "lessOrEqual", DATA + "T:formula1=Maximum: X:ignoreBlank=Ignore blank"},
        {"whole", "equal", DATA + "T:formula1=Value: X:ignoreBlank=Ignore blank"},
        {"whole", "notEqual", DATA + "T:formula1=Value: X:ignoreBlank=Ignore blank"},
        {"whole", "sideways", DATA + "T:formula1=Value: X:ignoreBlank=Ignore blank"},
        {"date", "between", DATA + "T:formula1=Start date: T:formula2=End date: X:ignoreBlank=Ignore blank"},
        {"date", "greater", DATA + "T:formula1=Start date: X:ignoreBlank=Ignore blank"},
        {"date", "less", DATA + "T:formula1=End date: X:ignoreBlank=Ignore blank"},
        {"date", "equal", DATA + "T:formula1=Date: X:ignoreBlank=Ignore blank"},
        {"time", "notBetween", DATA + "T:formula1=Start time: T:formula2=End time: X:ignoreBlank=Ignore blank"},
        {"time", "greaterOrEqual", DATA + "T:formula1=Start time: X:ignoreBlank=Ignore blank"},
        {"time", "lessOrEqual", DATA + "T:formula1=End time: X:ignoreBlank=Ignore blank"},
        {"time", "notEqual", DATA + "T:formula1=Time: X:ignoreBlank=Ignore blank"},
    };
    for (const auto& c : cases) {
        // With an empty middle only one blank may separate the two fixed parts, because described
        // puts exactly one between fields.
        const std::string want = FIRST + " " + (c.middle.empty() ? "" : c.middle + " ") + LAST;
        EXPECT_EQ(described(data_validation_fields(c.kind, c.op)), want) << c.kind << " " << c.op;
    }
    const auto fields = data_validation_fields("whole", "between");
    // For a compared kind the Data row comes second, right after Allow, so index 1 holds the eight
    // comparisons. The option value is what gets stored, the label is only shown.
    const auto& ops = std::get<field::Choice>(fields[1]).options;
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[0].label, "between");
    EXPECT_EQ(ops[7].value, "lessOrEqual");
    EXPECT_EQ(ops[7].label, "less than or equal to");
    EXPECT_EQ(std::get<field::Choice>(fields[0]).options[6].label, "Text length");
}

// Starts from an object with every key filled and checks which ones survive. The function edits
// the object in place and only removes keys.
TEST(ValidationParams, KeepOnlyWhatFitsTheKindAndComparison) {
    const json all = {{"type", "whole"},         {"operator", "between"},  {"formula1", "1"},
                      {"formula2", "10"},        {"ignoreBlank", true},    {"dropdown", true},
                      {"inputTitle", ""},        {"inputMessage", "Hi"},   {"errorStyle", "warning"},
                      {"errorTitle", "T"},       {"errorMessage", ""}};
    // These keys are kept whatever the kind is, even for "any", whose form has no row for
    // ignoreBlank.
    const json kept = {{"ignoreBlank", true}, {"inputTitle", ""},  {"inputMessage", "Hi"}, {"errorStyle", "warning"},
                       {"errorTitle", "T"},   {"errorMessage", ""}};
    // Works on a copy of the common keys, so each expected object names only what its kind adds to
    // them.
    const auto with = [&](json extra) {
        json out = kept;
        out.update(extra);
        return out;
    };
    // The second formula goes with one-sided and equal comparisons, and dropdown stays only for a
    // list. An unknown text such as "Whole" is treated differently from a number: it keeps the
    // operator and both formulas, whereas 5 loses them. The operator 7 counts as between, so
    // formula2 remains beside it.
    const struct {
        json edits;
        json params;
    } cases[] = {
        {json::object(), with({{"type", "whole"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "10"}})},
        {{{"operator", "notBetween"}},
         with({{"type", "whole"}, {"operator", "notBetween"}, {"formula1", "1"}, {"formula2", "10"}})},
        {{{"operator", "less"}}, with({{"type", "whole"}, {"operator", "less"}, {"formula1", "1"}})},
        {{{"type", "date"}, {"operator", "equal"}}, with({{"type", "date"}, {"operator", "equal"}, {"formula1", "1"}})},
        {{{"type", "any"}}, with({{"type", "any"}})},
        {{{"type", "list"}}, with({{"type", "list"}, {"formula1", "1"}, {"dropdown", true}})},
        {{{"type", "custom"}}, with({{"type", "custom"}, {"formula1", "1"}})},
        // Wrong types read as "any" and "between" and go on as they are.
        {{{"type", 5}}, with({{"type", 5}})},
        {{{"operator", 7}}, with({{"type", "whole"}, {"operator", 7}, {"formula1", "1"}, {"formula2", "10"}})},
        {{{"type", "Whole"}}, with({{"type", "Whole"}, {"operator", "between"}, {"formula1", "1"}, {"formula2", "10"}})},
    };
    for (const auto& c : cases) {
        json params = all;
        // The edits replace single values in the full object, so stale ones are still present when
        // the function runs, as they are after a user switches the kind.
        params.update(c.edits);
        orlith_ui::dialogs::validation_params(params);
        EXPECT_EQ(params, c.params) << c.edits;
    }
    json bare = {{"type", "any"}};
    orlith_ui::dialogs::validation_params(bare);
    EXPECT_EQ(bare, json({{"type", "any"}})) << "absent keys stay absent";
}

class ValidationDefaults : public Controller {
protected:
    // Sets only the ranges and the kind. The other members keep the model's own defaults, and the
    // expected values below rely on them: blanks not ignored, no dropdown and the stop style.
    static Validation rule(ValidationKind kind, std::vector<RangeRef> ranges) {
        Validation v;
        v.ranges = std::move(ranges);
        v.kind = kind;
        return v;
    }
    json defaults() { return orlith_ui::dialogs::validation_defaults(app); }
    // Cells are counted from zero with the row first, so {2, 1} is B3. The old selection is
    // replaced, not extended.
    void at(CellRef cell) { doc().sel = orlith_engine::selection::Selection::at(cell); }
};

TEST_F(ValidationDefaults, TheFirstRuleCoveringTheActiveCellDecides) {
    // Without a covering rule only these five values exist. The formula and message keys are
    // absent rather than empty.
    const json none = {{"dropdown", true}, {"errorStyle", "stop"}, {"ignoreBlank", true}, {"operator", "between"},
                       {"type", "list"}};
    EXPECT_EQ(defaults(), none);

    // The first rule covers D1 and B2:B5, the second A1:C10. They overlap in B2:B5, where the
    // order of the list below has to decide.
    Validation whole = rule(ValidationKind::Whole, {RangeRef{{0, 3}, {0, 3}}, RangeRef{{1, 1}, {4, 1}}});
    whole.f1 = "1";
    whole.f2 = "10";
    whole.allow_blank = false;
    whole.input_message = "Between 1 and 10";
    whole.error_style = ErrorStyle::Warning;
    Validation text = rule(ValidationKind::TextLength, {RangeRef{{0, 0}, {9, 2}}});
    // Neither a second formula nor allow_blank is set for this rule, so formula2 must be missing
    // and ignoreBlank false in its defaults.
    text.op = CfOperator::GreaterOrEqual;
    text.f1 = "3";
    text.in_cell_dropdown = true;
    text.error_title = "Short";
    sheet().validations = {whole, text};

    at({2, 1});  // B3, in the whole-number rule's second range and in the text rule
    EXPECT_EQ(defaults(), json({{"dropdown", false},
                                {"errorMessage", ""},
                                {"errorStyle", "warning"},
                                {"errorTitle", ""},
                                {"formula1", "1"},
                                {"formula2", "10"},
                                {"ignoreBlank", false},
                                {"inputMessage", "Between 1 and 10"},
                                {"inputTitle", ""},
                                {"operator", "between"},
                                {"type", "whole"}}));
    at({5, 1});  // B6: past the second range, only the text rule
    EXPECT_EQ(defaults(), json({{"dropdown", true},
                                {"errorMessage", ""},
                                {"errorStyle", "stop"},
                                {"errorTitle", "Short"},
                                {"formula1", "3"},
                                {"ignoreBlank", false},
                                {"inputMessage", ""},
                                {"inputTitle", ""},
                                {"operator", "greaterOrEqual"},
                                {"type", "textLength"}}))
        << "no formula2 when the rule has none";
    at({4, 1});  // B5: the last row of the second range, bounds are inclusive
    EXPECT_EQ(defaults()["type"], "whole");
    // B11 is one row past the text rule's last row, so no rule applies and the plain defaults
    // return.
    at({10, 1});
    EXPECT_EQ(defaults(), none);

    // Stored as D5 to B2, the range has to be put in order before the test for C3, or no cell
    // would ever lie inside it. The rule has no first formula, and that shows as an empty text,
    // not as a missing key.
    sheet().validations = {rule(ValidationKind::List, {RangeRef{{4, 3}, {1, 1}}})};  // stored corners reversed
    at({2, 2});
    EXPECT_EQ(defaults()["type"], "list");
    EXPECT_EQ(defaults()["formula1"], "");

    // With no open document there is no active cell to look up, and the plain defaults must still
    // come back.
    app.session.docs.clear();
    EXPECT_EQ(defaults(), none);
}

// Right after opening, the fields are still those of "any" and "between" although the values
// already say "list". The rows catch up once frames are drawn, so code that reads the fields
// before that sees the short form.
TEST_F(ValidationDefaults, OpensAsTheFormOfItsKind) {
    auto dialog = orlith_ui::dialogs::Dialog::open(app, "dataValidation", {{"type", "any"}});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->title, "Data Validation");
    EXPECT_EQ(dialog->command, "data.validation");
    EXPECT_EQ(dialog->values["type"], "list") << "the argument is not read";
    EXPECT_EQ(described(dialog->fields), described(data_validation_fields("any", "between")));
}

class ValidationWindow : public DialogWindow {
protected:
    // The settling frames bring the rows in line with the values. Clearing routes afterwards lets
    // the tests count only the commands that their own input causes.
    void open() {
        app.open_dialog("dataValidation", json::object());
        settle();
        routes = json::array();
    }
    std::vector<std::string> texts() const { return labels("text"); }
};

// Walks one open dialog through several kinds without closing it, so each step also shows what the
// earlier values leave behind.
TEST_F(ValidationWindow, FieldsFollowTheValuesFromFrameToFrame) {
    open();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Source:", "Input message:", "Error message:"}));
    EXPECT_EQ(labels("check"), (std::vector<std::string>{"Ignore blank", "In-cell dropdown"}));
    // Both boxes start ticked because the defaults without a rule set ignoreBlank and dropdown to
    // true.
    for (const auto& item : app.dialog->items)
        if (item.role == "check") {
            EXPECT_TRUE(item.on) << item.label;
        }
    EXPECT_EQ(labels("combo"), (std::vector<std::string>{"Allow", "Error style"}));

    // As an agent sets them: the rows change on the next frame.
    app.dialog->set_value("type", "whole");
    dialog_frame();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Minimum:", "Maximum:", "Input message:", "Error message:"}));
    EXPECT_EQ(labels("combo"), (std::vector<std::string>{"Allow", "Data", "Error style"}));
    app.dialog->set_value("formula1", "1");
    app.dialog->set_value("formula2", "10");
    // The operator is now "less", so the second formula has no row and the first is labelled as
    // the maximum.
    app.dialog->set_value("operator", "less");
    dialog_frame();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Maximum:", "Input message:", "Error message:"}));
    // The operator stays "less" across the change of kind, so the single date box asks for the end
    // date.
    app.dialog->set_value("type", "date");
    dialog_frame();
    EXPECT_EQ(texts(), (std::vector<std::string>{"End date:", "Input message:", "Error message:"}));
    // A number in place of a kind counts as "any", and the rows between Allow and the messages
    // disappear.
    app.dialog->set_value("type", 5);
    dialog_frame();
    EXPECT_EQ(texts(), (std::vector<std::string>{"Input message:", "Error message:"}));
    EXPECT_EQ(app.dialog->values["formula2"], "10") << "a value whose row went stays";

    app.dialog->set_value("type", "whole");
    // No frame is drawn between the change of kind and Enter, so what is sent depends on the
    // values at that moment and not on the rows last drawn.
    dialog_frame({press(Key::Enter)});
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_EQ(routes[0][1], "data.validation");
    // The values still hold formula2 and dropdown, but neither fits a whole number with "less", so
    // both are cut before sending. The message keys were never set and stay out.
    EXPECT_EQ(routes[0][2], json({{"errorStyle", "stop"},
                                  {"formula1", "1"},
                                  {"ignoreBlank", true},
                                  {"operator", "less"},
                                  {"type", "whole"}}));
    EXPECT_FALSE(app.dialog) << (app.message ? app.message->second : "");
    // Looks past the recorded command at the sheet itself: the option texts "whole" and "less"
    // have to arrive as the matching model kinds.
    const auto& rules = app.session.active_doc()->wb->sheet(0)->validations;
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0].kind, ValidationKind::Whole);
    EXPECT_EQ(rules[0].op, CfOperator::Less);
    EXPECT_EQ(rules[0].f1, "1");
}

TEST_F(ValidationWindow, AFailureKeepsTheDialogAndEverythingTyped) {
    open();
    app.dialog->set_value("type", "whole");
    // The second corner is no cell, so the command fails after the dialog has accepted the values.
    app.dialog->set_value("range", "B2:nowhere");  // an agent's key, sent as it is
    app.dialog->set_value("formula1", "7");
    dialog_frame();
    dialog_frame({press(Key::Enter)});
    ASSERT_TRUE(app.dialog);
    EXPECT_EQ(app.dialog->values["formula1"], "7");
    ASSERT_TRUE(app.message);
    EXPECT_EQ(app.message->first, "Data Validation");
    // The failed command must leave no partly built rule on the sheet.
    EXPECT_TRUE(app.session.active_doc()->wb->sheet(0)->validations.empty());
}

}  // namespace
