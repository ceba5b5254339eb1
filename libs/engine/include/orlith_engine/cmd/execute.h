#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd {

// The journal keeps at most this many entries and drops the oldest TRIM at
// once, so trimming happens once per TRIM commands.
inline constexpr std::size_t JOURNAL_LIMIT = 10'000;
inline constexpr std::size_t JOURNAL_TRIM = 5'000;
// A document keeps at most this many undo entries.
inline constexpr std::size_t UNDO_LIMIT = 100;
// A recording keeps at most this many steps, and a replay looks at no more.
inline constexpr std::size_t SCRIPT_STEP_LIMIT = 100'000;
// Identifiers of the script commands begin so; they are never steps of a script.
inline constexpr std::string_view SCRIPT_PREFIX = "automate.";

// What `Session::execute` does, over any table: look the row up, test it, run
// it, then journal it (and, while recording, keep it as a step when no other
// command ran it) and record its undo entry. A handler that throws is an
// abort: the document gets back its workbook, selection and recalculation
// state, and the failure is Internal.
orlith_core::Result<nlohmann::json, EngineError> execute_with(std::span<const CommandSpec> table, Session& session,
                                                              std::string_view id, nlohmann::json params);

// What running `id` with `params` would have left in the journal and the
// active document's undo history, for a command whose handler did that work in
// a pass of its own: the journal entry and an undo entry that restores
// `before` (the workbook from before that handler ran).
void record_as_run(Session& session, std::string_view id, nlohmann::json params,
                   const orlith_core::Shared<orlith_model::workbook::Workbook>& before);

// The parameters as the journal keeps them: without the top-level keys that
// are "password" or end in "Password".
nlohmann::json journal_params(nlohmann::json params);

}  // namespace orlith_engine::cmd
