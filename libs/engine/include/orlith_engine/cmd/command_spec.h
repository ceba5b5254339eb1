#pragma once

#include <array>
#include <cstdint>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_info.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd {

// Whether a command can run now: nothing, or the reason it cannot. Never changes the session.
using EnabledFn = std::optional<std::string> (*)(const Session&);
// How a command meets a calculation still going on in its document: execute
// brings the values it reads up to date before the handler runs.
enum class Reads : std::uint8_t {
    Nothing,  // formulas, formats or nothing of the cells
    Values,   // the calculation ends first; a stop cancels the command
    // The same, only when the parameters look in values (`lookIn`: "values").
    ValuesLookedIn,
    // The calculation ends first within an agent's wait; a reply before the end
    // says so ("calculating") and how many cells are left ("cellsLeft").
    Answer,
};

// A command's handler.
using RunFn = orlith_core::Result<nlohmann::json, EngineError> (*)(Session&, const nlohmann::json&);

// A menu path of up to four levels, written as a braced list of texts.
class MenuPath {
public:
    static constexpr std::size_t MAX_LEVELS = 4;

    constexpr MenuPath() = default;
    // consteval: a path too deep for the row stops the build, never the program.
    consteval MenuPath(std::initializer_list<std::string_view> levels) {
        if (levels.size() > MAX_LEVELS) throw "a menu path has at most four levels";
        for (std::string_view level : levels) levels_[size_++] = level;
    }

    constexpr std::span<const std::string_view> levels() const { return {levels_.data(), size_}; }

private:
    std::array<std::string_view, MAX_LEVELS> levels_{};
    std::size_t size_ = 0;
};

// One row of the command table: constant texts and two functions; nothing is owned.
struct CommandSpec {
    std::string_view id{};  // unique in the table
    std::string_view label{};
    MenuPath menu{};  // empty: no menu entry
    std::optional<std::string_view> shortcut{};
    std::string_view params{};  // the parameter summary for agents
    EnabledFn enabled = nullptr;
    RunFn run = nullptr;
    bool journaled = false;  // a successful run is journaled
    bool undoable = false;   // a run that changes the workbook records an undo step
    Reads reads = Reads::Nothing;

    // The row described against the session as it is now.
    CommandInfo info(const Session& session) const;
};

}  // namespace orlith_engine::cmd
