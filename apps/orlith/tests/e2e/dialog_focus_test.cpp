#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"
#include "user_input.h"

using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::centre_of;
using orlith_e2e::dialog_closed;

namespace {

// The dialog's first field that takes typing.
json first_field(const json& dialog) {
    for (const json& item : dialog["items"])
        if (item["role"] == "text" || item["role"] == "password" || item["role"] == "number") return item;
    return nullptr;
}

bool first_field_focused(const json& dialog, const std::string& kind) {
    if (!dialog.is_object() || dialog["name"] != kind) return false;
    const json field = first_field(dialog);
    return field.is_object() && field["on"] == true;
}

// The open dialog of that kind once its first field holds the keyboard; null when it never does.
json focused_dialog(Agent& agent, const std::string& kind) {
    const json seen = agent.inspect_until([&](const json& s) { return first_field_focused(s["dialog"], kind); });
    return first_field_focused(seen["dialog"], kind) ? seen["dialog"] : json();
}

json status_of(const json& dialog) {
    for (const json& item : dialog["items"])
        if (item["role"] == "status") return item["label"];
    return nullptr;
}

class OrlithDialogFocus : public orlith_e2e::OrlithTest {
protected:
    void key(const std::string& name, const json& mods = json::object()) { orlith_e2e::press_key(*agent, name, mods); }
    void text(const std::string& typed) { orlith_e2e::type_text(*agent, typed); }
    // The dialog's value at `pointer` once it is `awaited`.
    json value_until(const std::string& pointer, const json& awaited) {
        const json::json_pointer at(pointer);
        const auto value = [&](const json& s) {
            const json& values = s["dialog"].is_object() ? s["dialog"]["values"] : json();
            return values.is_object() && values.contains(at) ? values[at] : json();
        };
        return value(agent->inspect_until([&](const json& s) { return value(s) == awaited; }));
    }
    // The Find dialog once its status line says `said`.
    json find_status_until(const json& said) {
        return status_of(agent->inspect_until([&](const json& s) {
            return s["dialog"].is_object() && status_of(s["dialog"]) == said;
        })["dialog"]);
    }
};

}  // namespace

TEST_F(OrlithDialogFocus, EveryDialogTakesTypingInItsFirstFieldAtOnce) {
    focus_grid();
    // Sort names its columns from the data around the active cell.
    agent->ask("cell.set", {{"cell", "A1"}, {"input", "3"}});
    agent->ask("cell.set", {{"cell", "B1"}, {"input", "4"}});
    const struct {
        json key;     // the keys that open it, or null
        json dialog;  // else what "ui.dialog" opens
        std::string kind, value_at, typed;
        json value;
    } cases[] = {
        {{{"key", "F5"}}, nullptr, "goTo", "/reference", "C3", "C3"},
        {{{"key", "F5"}, {"shift", true}}, nullptr, "find", "/what", "apple", "apple"},
        {{{"key", "F2"}, {"shift", true}}, nullptr, "note", "/text", "remember", "remember"},
        {nullptr, {{"name", "comment"}}, "comment", "/text", "Looks right", "Looks right"},
        {nullptr, {{"name", "defineName"}}, "defineName", "/name", "Sales", "Sales"},
        {nullptr, {{"name", "headerFooter"}}, "headerFooter", "/header", "&P", "&P"},
        {nullptr, {{"name", "protectSheet"}}, "protectSheet", "/password", "secret", "********"},
        {nullptr, {{"name", "pageSetup"}}, "pageSetup", "/left", "1.25", 1.25},
        {nullptr, {{"name", "sort"}}, "sort", "/levels/0/column", "Column B", "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        if (c.key.is_object()) {
            agent->ask("ui.key", c.key);
        } else {
            agent->ask("ui.dialog", c.dialog);
        }
        ASSERT_TRUE(focused_dialog(*agent, c.kind).is_object()) << agent->ask("ui.inspect")["result"]["dialog"];
        text(c.typed);
        EXPECT_EQ(value_until(c.value_at, c.value), c.value);
        key("Escape");
        ASSERT_TRUE(dialog_closed(*agent));
    }

    // OK writes the note that was typed, not an empty one; in the note's lines OK is Ctrl+Enter.
    agent->ask("ui.cell.click", {{"cell", "B2"}});
    agent->active_cell_until("B2");
    key("F2", {{"shift", true}});
    focused_dialog(*agent, "note");
    text("remember");
    value_until("/text", "remember");
    key("Enter", {{"ctrl", true}});
    const json b2 = agent->ask_until("cell.get", {{"cell", "B2"}}, [](const json& got) { return got["comment"].is_object(); });
    EXPECT_EQ(b2["comment"]["text"], "remember");
}

TEST_F(OrlithDialogFocus, FindSaysWhenThereIsNothingToFindOrNoMatch) {
    focus_grid();
    agent->ask("cell.set", {{"cell", "B2"}, {"input", "apple"}});
    agent->ask("ui.dialog", {{"name", "find"}, {"replace", true}});
    ASSERT_TRUE(focused_dialog(*agent, "find").is_object());

    const auto click = [&](const char* button) {
        agent->ask("ui.click", centre_of(orlith_e2e::settled_dialog(*agent), button));
    };
    // Types over the whole box, which keeps the keyboard throughout.
    const auto search_for = [&](const std::string& what) {
        key("A", {{"ctrl", true}, {"cmd", true}});
        key("Backspace");
        text(what);
        value_until("/what", what);
    };

    // Find All: an empty "Find what" asks for the text; a text without a match says so.
    click("Find All");
    EXPECT_EQ(find_status_until("Type what to find."), "Type what to find.");
    search_for("pear");
    click("Find All");
    EXPECT_EQ(find_status_until("No cells match."), "No cells match.");

    // Replace All with the text cleared, then Find Next by Enter.
    search_for("");
    click("Replace All");
    EXPECT_EQ(find_status_until("Type what to find."), "Type what to find.");
    search_for("pear");
    key("Enter");
    EXPECT_EQ(find_status_until("No cells match."), "No cells match.");
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["message"].is_null()) << "no message box over the dialog";

    // A match clears the line.
    search_for("apple");
    click("Find All");
    const json found = agent->inspect_until([](const json& s) {
        return s["dialog"].is_object() && s["dialog"]["items"].dump().find("1 cell(s) found") != std::string::npos;
    });
    EXPECT_TRUE(status_of(found["dialog"]).is_null()) << found["dialog"];
}
