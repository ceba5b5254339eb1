#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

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

// What `Session::execute` does, over any table: look the row up, test it, run
// it, then journal it and record its undo entry. A handler that throws is an
// abort: the document gets back its workbook, selection and recalculation
// state, and the failure is Internal.
orlith_core::Result<nlohmann::json, EngineError> execute_with(std::span<const CommandSpec> table, Session& session,
                                                              std::string_view id, nlohmann::json params);

// The parameters as the journal keeps them: without the top-level keys that
// are "password" or end in "Password".
nlohmann::json journal_params(const nlohmann::json& params);

}  // namespace orlith_engine::cmd
