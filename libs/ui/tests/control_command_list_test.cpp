#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_engine/json_text.h"
#include "orlith_ui/control/command_list.h"

namespace {

using nlohmann::json;
using orlith_ui::control::command_list;
using orlith_ui::control::filter_commands;

std::vector<std::string> ids(const json& entries) {
    std::vector<std::string> out;
    for (const json& entry : entries) out.push_back(entry.contains("id") ? orlith_engine::json_text(entry["id"]) : "-");
    return out;
}

TEST(FilterCommands, MatchesIdThenLabelThenMenuIgnoringAsciiCase) {
    const json entries = json::parse(R"([
        {"id":"edit.copy","label":"Copy","menu":["Home","Clipboard"]},
        {"id":"view.zoom","label":"Zoom \u00c9tendu","menu":["View"]},
        {"id":5,"label":"Numbered","menu":"Clipboard"},
        {"label":"Nameless","menu":["Clip"]}
    ])");
    struct Case {
        const char* search;
        std::vector<std::string> kept;
    };
    const Case cases[] = {
        {"", {R"("edit.copy")", R"("view.zoom")", "5", "-"}},
        {"COPY", {R"("edit.copy")"}},
        {"clipboard", {R"("edit.copy")"}},  // a menu list only, never a menu text
        {"CLIP", {R"("edit.copy")", "-"}},
        {"numbered", {"5"}},                 // an id that is no text fails only its own test
        {"\u00e9tendu", {}},                 // only ASCII letters are lowered
        {"\u00c9TENDU", {R"("view.zoom")"}},
    };
    for (const Case& c : cases) EXPECT_EQ(ids(filter_commands(entries, c.search)), c.kept) << c.search;
}

TEST(CommandList, ListsTheEngineTableThenTheInterfaceCommands) {
    orlith_engine::Session session;
    const json list = command_list(session);
    const std::size_t engine_rows = session.commands().size();
    ASSERT_EQ(list.size(), engine_rows + 14);
    for (std::size_t i = 0; i < engine_rows; ++i) ASSERT_FALSE(list[i].contains("ui")) << list[i];
    EXPECT_EQ(list[engine_rows]["id"], "ui.ribbonTab");
    EXPECT_EQ(list.back()["id"], "app.language.japanese");
    EXPECT_EQ(orlith_engine::json_text(list[engine_rows + 6]),
              R"x({"enabled":true,"id":"view.interfaceScale","label":"Interface Size",)x"
              R"x("params":"{percent: 75–200 | \"auto\"} (100 = auto; clamped)","ui":true})x");
    EXPECT_EQ(filter_commands(list, "SELECTION"), filter_commands(list, "selection"));
    EXPECT_FALSE(filter_commands(list, "selection").empty());
}

}  // namespace
