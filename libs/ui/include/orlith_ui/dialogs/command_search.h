#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/command_info.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/i18n/language.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// The command palette: any enabled command found by words of its label or identifier, and run.
namespace orlith_ui::dialogs::command_search {

inline constexpr std::size_t MAX_ROWS = 40;

struct Row {
    std::string id, label, path;  // the menu path joined by " › "
    std::string shortcut;         // in the platform's notation; empty for none
    bool operator==(const Row&) const = default;
};

std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// The first 40 enabled commands, in table order, whose label (in English or in
// `language`) or else whose identifier holds the query; ASCII letters compared
// in small letters, nothing trimmed.
std::vector<Row> results(std::span<const orlith_engine::cmd::CommandInfo> infos, std::string_view query,
                         i18n::Language language = {});

// A row's menu path with each step in `language`: "File › Export" is "Datei › Exportieren".
std::string shown_path(std::string_view path, i18n::Language language);

// The highlighted row after this frame's Down and Up presses, Down first.
std::uint32_t keys(std::uint32_t selected, std::size_t size, bool down, bool up);

}  // namespace orlith_ui::dialogs::command_search
