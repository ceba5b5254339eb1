#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::spelling {

struct Dictionary;

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

inline constexpr std::string_view NO_DICTIONARY =
    "No dictionary is available on this system (Plenara Zarara uses the system word list).";
// A check stops after the cell that brings its issues to this many.
inline constexpr std::size_t ISSUE_LIMIT = 500;

// The rows of the spelling commands, in table order.
std::vector<CommandSpec> specs();

// The handlers that read the word list take it as a parameter; the rows pass `dictionary()`.
// {range?, sheet?} -> {"done", "issues": [{"cell", "suggestions", "word"}]}.
CommandResult spelling(Session& session, const nlohmann::json& params, const Dictionary& dict);
// {word} -> the dictionary words sharing its stem.
nlohmann::json thesaurus(const nlohmann::json& params, const Dictionary& dict);
// {cell, word, to, all?}: whole words only, in one cell or every text cell of the active sheet.
CommandResult change(Session& session, const nlohmann::json& params);
// {word} -> null; appended to the user dictionary unless it holds the word in any ASCII case.
CommandResult add_word(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::spelling
