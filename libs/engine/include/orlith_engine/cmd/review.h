#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/password.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::review {

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

inline constexpr std::string_view WRONG_PASSWORD = "The password you supplied is not correct.";
inline constexpr std::string_view NO_SALT = "Couldn't make a password salt; nothing was changed.";

// The rows of the Review tab commands, in table order.
std::vector<CommandSpec> specs();

// A fresh SHA-512 hash of the password over a random 16-byte salt; fails only
// when the system has no random bytes to give.
orlith_core::Result<orlith_model::password::PasswordHash, EngineError> new_password_hash(std::string_view password);
// The simple 64-bit sheet password form some documents carry.
std::uint64_t password_hash64(std::string_view password) noexcept;
// Nothing when the password opens what `hash` (else `hash64`) guards, or when
// neither is set; else the refusal.
orlith_core::Result<void, EngineError> check_password(const std::optional<orlith_model::password::PasswordHash>& hash,
                                                      std::optional<std::uint64_t> hash64,
                                                      std::string_view password);

CommandResult protect_sheet(Session& session, const nlohmann::json& params);
CommandResult unprotect_sheet(Session& session, const nlohmann::json& params);
CommandResult protect_workbook(Session& session, const nlohmann::json& params);
CommandResult show_comments(Session& session, const nlohmann::json& params);
CommandResult show_all_notes(Session& session, const nlohmann::json& params);

// "A1:B5,D2".
std::string range_text(std::span<const orlith_core::addr::RangeRef> ranges);
CommandResult allow_edit_ranges(Session& session, const nlohmann::json& params);

// (sheet index, cell) of every threaded comment on a visible sheet, sorted.
std::vector<std::pair<std::size_t, orlith_core::addr::CellRef>> comment_cells(
    const orlith_model::workbook::Workbook& wb);
// Availability: "no workbook open", then "there are no comments in this workbook".
std::optional<std::string> has_comments(const Session& session);
enum class Direction { Backwards, Forwards };
CommandResult step_comment(Session& session, Direction direction);
CommandResult convert_notes(Session& session, const nlohmann::json& params);

// The active sheet's and the workbook's counts; parameters are ignored.
CommandResult stats(Session& session, const nlohmann::json& params);
// Unlabelled pictures, merged cells and default sheet names, sheet by sheet.
CommandResult accessibility(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::review
