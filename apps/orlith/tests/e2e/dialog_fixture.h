#pragma once

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

namespace orlith_e2e {

// The window driven as an agent drives a dialog: cells typed, values set and items clicked by label.
class DialogAgentTest : public OrlithTest {
protected:
    nlohmann::json ask(const std::string& method, const nlohmann::json& params = nlohmann::json::object()) {
        return agent->ask(method, params);
    }
    void cells(const nlohmann::json& inputs) {
        for (const auto& [cell, input] : inputs.items())
            ASSERT_EQ(ask("cell.set", {{"cell", cell}, {"input", input}})["ok"], true) << cell;
    }
    void set(const nlohmann::json& values) {
        for (const auto& [field, value] : values.items())
            ASSERT_EQ(ask("ui.dialog.set", {{"field", field}, {"value", value}})["ok"], true) << field;
    }
    // Clicks where the item is once the window stops fitting itself to what it shows.
    void click(const std::string& label) {
        const nlohmann::json dialog = settled_dialog(*agent);
        const nlohmann::json at = centre_of(dialog, label);
        ASSERT_FALSE(at.is_null()) << label << " in " << dialog;
        ask("ui.click", at);
    }
};

}  // namespace orlith_e2e
