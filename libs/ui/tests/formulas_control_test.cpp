/*
 * Drives the formula commands through the control channel and reads the outcome back through the
 * same channel. A command should answer ok with a null result, after which ui.inspect must show an
 * open editor holding the offered text.
 */
#include <string>
#include <variant>

#include "controller_fixture.h"
#include "orlith_ui/control/handle.h"

namespace {

using nlohmann::json;

class FormulasControl : public Controller {
protected:
    orlith_ui::gui::Context ctx;

    // std::get throws if the handler answers with anything but JSON, so such a reply fails the
    // test at once.
    json ask(std::string_view method, const json& params = json::object()) {
        return std::get<json>(orlith_ui::control::handle(app, ctx, method, params));
    }
};

// Commands that offer a formula open the cell editor with it, through the control channel.
TEST_F(FormulasControl, AutoSumAndInsertFunctionOpenTheEditorWithTheirTexts) {
    struct Case {
        const char* method;
        json params;
        const char* text;
    };
    const Case cases[] = {
        {"formulas.autoSum", {{"range", "C3"}}, "=SUM()"},
        {"formulas.insertFunction", {{"name", "vlookup"}}, "=VLOOKUP("},
    };
    for (const Case& c : cases) {
        // Closes the editor left open by the case before, so the text read below comes from this
        // command.
        ask("ui.edit.cancel");
        const json answer = ask(c.method, c.params);
        EXPECT_EQ(answer, json({{"ok", true}, {"result", nullptr}})) << c.method;
        const json editor = ask("ui.inspect")["result"]["editor"];
        ASSERT_TRUE(editor.is_object()) << c.method;
        EXPECT_EQ(editor["text"], c.text) << c.method;
    }
    // Offering a formula must not count as an edit until it is entered.
    EXPECT_EQ(ask("ui.inspect")["result"]["documents"][0]["dirty"], false);
}

}  // namespace
