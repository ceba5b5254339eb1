#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"
#include "screenshot.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// Ctrl as the host reports it on Linux, where it is also the command key.
const json CTRL = {{"ctrl", true}, {"cmd", true}};

// The formula bar driven as a new user would: clicks at points of the window, keys and text.
class FormulaBarUser {
public:
    explicit FormulaBarUser(Agent& agent) : agent_(agent) {
        const json seen = orlith_e2e::focus_grid(agent);
        gy = seen["grid"][1].get<double>();
        width = seen["window"][0].get<double>();
    }

    void click(double x, double y) { agent_.ask("ui.click", {{"x", x}, {"y", y}}); }
    void key(const std::string& name, const json& mods = json::object()) {
        json params = mods;
        params["key"] = name;
        agent_.ask("ui.key", params);
    }
    void text(const std::string& typed) { agent_.ask("ui.text", {{"text", typed}}); }
    void name_box(const std::string& typed) {
        click(67, gy - 36);
        key("A", CTRL);
        text(typed);
        key("Enter");
    }
    void formula_box() { click(300, gy - 36); }
    json command(const std::string& name, const json& params) {
        return agent_.ask("command", {{"command", name}, {"params", params}});
    }
    // Selects a cell by a click and waits until the click has been fed.
    void select(const std::string& cell) {
        agent_.ask("ui.cell.click", {{"cell", cell}});
        agent_.active_cell_until(cell);
    }
    json journal() { return agent_.ask("engine.journal")["result"]; }
    json editor_until(const std::function<bool(const json&)>& done) {
        return agent_.inspect_until([&](const json& s) { return done(s["editor"]); })["editor"];
    }

    double gy = 0, width = 0;

private:
    Agent& agent_;
};

bool journal_has(const json& journal, const std::string& command) {
    return std::ranges::any_of(journal, [&](const json& e) { return e["command"] == command; });
}

}  // namespace

class OrlithFormulaBar : public orlith_e2e::OrlithTest {};

TEST_F(OrlithFormulaBar, NameBoxButtonsAndTheFormulaBox) {
    FormulaBarUser user(*agent);

    // Go To through the name box; the Enter moves nothing further.
    user.name_box("B5");
    const json went = agent->ask_until("engine.journal", json::object(), [](const json& j) {
        return std::ranges::find(j, json{{"command", "edit.goTo"}, {"params", {{"reference", "B5"}}}}) != j.end();
    });
    EXPECT_TRUE(journal_has(went, "edit.goTo")) << went;
    EXPECT_EQ(agent->active_cell_until("B5"), "B5");

    // Blanks and the shown text run nothing; a later click shows the frames went by.
    const std::size_t before = user.journal().size();
    user.name_box("   ");
    user.name_box("B5");
    user.select("C3");
    const json after = user.journal();
    for (std::size_t i = before; i < after.size(); ++i)
        EXPECT_NE(after[i]["command"], "edit.goTo") << after[i];

    // Text that is no reference defines a name; a name the engine refuses shows its message.
    user.name_box("Totals");
    const json defined = agent->ask_until("engine.journal", json::object(),
                                         [](const json& j) { return journal_has(j, "formulas.defineName"); });
    EXPECT_TRUE(journal_has(defined, "formulas.defineName")) << defined;
    user.name_box("Net Sales");
    const json refused = agent->inspect_until([](const json& s) { return s["message"].is_object(); });
    ASSERT_TRUE(refused["message"].is_object()) << refused;
    EXPECT_EQ(refused["message"]["title"], "Plenara Zarara");
    agent->ask("ui.message.dismiss");

    // The expand button makes the bar 42 points taller.
    user.click(user.width - 18, user.gy - 36);
    const json expanded = agent->inspect_until([](const json& s) { return s["ui"]["formulaBarExpanded"] == true; });
    EXPECT_EQ(expanded["ui"]["formulaBarExpanded"], true);
    const double gy = user.gy;
    const json moved = agent->inspect_until([&](const json& s) { return s["grid"][1] == gy + 42; });
    EXPECT_EQ(moved["grid"][1], gy + 42);
    user.click(user.width - 18, gy - 36);
    EXPECT_EQ(agent->inspect_until([&](const json& s) { return s["grid"][1] == gy; })["grid"][1], gy);

    user.click(199, gy - 36);
    const json dialog = agent->inspect_until([](const json& s) { return s["dialog"].is_object(); });
    ASSERT_TRUE(dialog["dialog"].is_object()) << dialog;
    EXPECT_EQ(dialog["dialog"]["name"], "insertFunction");
    agent->ask("ui.dialog.cancel");

    // F4 in the formula bar's editor.
    user.command("cell.set", {{"cell", "C1"}, {"input", "=A1+B1"}});
    user.select("C1");
    user.formula_box();
    for (const char* k : {"Home", "Right", "Right", "F4"}) user.key(k);
    json editor = user.editor_until([](const json& e) { return e.is_object() && e["text"] == "=$A$1+B1"; });
    ASSERT_TRUE(editor.is_object());
    EXPECT_EQ(editor["formulaBar"], true);
    EXPECT_EQ(editor["text"], "=$A$1+B1");
    for (int i = 0; i < 3; ++i) user.key("F4");
    EXPECT_EQ(user.editor_until([](const json& e) { return e.is_object() && e["text"] == "=A1+B1"; })["text"], "=A1+B1");
    user.key("Escape");
    EXPECT_TRUE(user.editor_until([](const json& e) { return e.is_null(); }).is_null());
}

TEST_F(OrlithFormulaBar, SuggestionsAndSpanishFormulas) {
    FormulaBarUser user(*agent);

    // Escape closes the list first, then cancels.
    user.select("B2");
    user.text("=su");
    user.editor_until([](const json& e) { return e.is_object() && e["text"] == "=su"; });
    user.key("Escape");
    user.text("(");
    EXPECT_EQ(user.editor_until([](const json& e) { return e.is_object() && e["text"] == "=su("; })["text"], "=su(")
        << "the first Escape only closes the list";
    user.key("Escape");
    EXPECT_TRUE(user.editor_until([](const json& e) { return e.is_null(); }).is_null());

    // Tab takes the first suggestion; Enter commits the typed text.
    user.text("=su");
    user.key("Tab");
    const json taken = user.editor_until([](const json& e) { return e.is_object() && e["text"] != "=su"; });
    ASSERT_TRUE(taken.is_object());
    EXPECT_TRUE(std::regex_match(taken["text"].get<std::string>(), std::regex(R"(=SU[A-Z0-9.]*\()"))) << taken;
    user.key("Escape");
    user.editor_until([](const json& e) { return e.is_null(); });
    user.text("=su");
    user.editor_until([](const json& e) { return e.is_object() && e["text"] == "=su"; });
    user.key("Enter");
    user.editor_until([](const json& e) { return e.is_null(); });
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "B2"}})["result"]["formula"], "=su");

    // A Spanish interface edits the formula in Spanish and stores it unchanged.
    user.command("cell.set", {{"cell", "A1"}, {"input", "=SUM(1.5,A2)"}});
    user.command("app.language.set", {{"language", "es"}});
    user.select("A1");
    user.formula_box();
    const json spanish = user.editor_until([](const json& e) { return e.is_object(); });
    EXPECT_EQ(spanish["text"], "=SUMA(1,5;A2)");
    user.key("Enter");
    user.editor_until([](const json& e) { return e.is_null(); });
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["formula"], "=SUM(1.5,A2)");
}

TEST_F(OrlithFormulaBar, TheCellShowsWhatIsTypedInTheBar) {
    FormulaBarUser user(*agent);
    const json seen = agent->inspect_until([](const json& s) { return s["grid"].is_array(); });
    // B3's inside at 100 %, clear of the selection's outline; default columns are 51.2 points, rows 16.
    const double x0 = seen["grid"][0].get<double>() + 51.2 + 4, y0 = seen["grid"][1].get<double>() + 2 * 16 + 3;
    const auto cell_inked = [&] {
        const orlith_e2e::Shot shot = orlith_e2e::screenshot(*agent);
        for (double y = y0; y < y0 + 10; ++y)
            if (shot.first_ink(x0, y, 40) >= 0) return true;
        return false;
    };
    const auto cell_inked_until = [&](bool want) {
        for (int tries = 0; tries < 50; ++tries)
            if (cell_inked() == want) return want;
        return !want;
    };

    user.select("B3");
    ASSERT_FALSE(cell_inked_until(false)) << "an empty cell";
    user.formula_box();
    user.text("WWWW");
    ASSERT_EQ(user.editor_until([](const json& e) { return e.is_object() && e["text"] == "WWWW"; })["formulaBar"], true);
    EXPECT_TRUE(cell_inked_until(true)) << "the text typed in the bar shows in B3";
    user.key("Escape");
    user.editor_until([](const json& e) { return e.is_null(); });
    EXPECT_FALSE(cell_inked_until(false)) << "cancelled, B3 is empty again";
}
