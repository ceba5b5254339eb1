#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/anchor.h"

namespace orlith_engine {
struct Session;
}

// The one way handlers read their parameters. A parameter value that is not a
// JSON object has no keys; keys match exactly. The typed readers never fail: a
// missing key, null or a value of another type reads as absent.
namespace orlith_engine::cmd {

// InvalidParams: `name` is the command's identifier, or "sheet", "range" or
// "cell" when a shared reader fails.
EngineError bad(std::string_view name, std::string message);
// `text` between backquotes, as messages quote keys and names.
std::string backquoted(std::string_view text);

// The value under `key` as it was given, for readers of their own; none when absent.
const nlohmann::json* param_value(const nlohmann::json& params, std::string_view key);
std::optional<bool> bool_param(const nlohmann::json& params, std::string_view key);
// Any JSON number.
std::optional<double> f64_param(const nlohmann::json& params, std::string_view key);
// A number typed as text: trimmed, every trailing "%" dropped (the number is not
// scaled), trimmed again and read as a plain decimal; none unless finite.
std::optional<double> percent_text_number(std::string_view text);
// Borrowed from `params`.
std::optional<std::string_view> str_param(const nlohmann::json& params, std::string_view key);
// A number written as a non-negative integer, at most 4294967295 (larger ones
// give that); "3.0", "1e3" and negatives are absent.
std::optional<std::uint32_t> u32_param(const nlohmann::json& params, std::string_view key);
// A number written as an integer that fits in 64 signed bits; fractions,
// exponents and larger integers are absent.
std::optional<std::int64_t> i64_param(const nlohmann::json& params, std::string_view key);

// A reference text split at its last "!".
struct SheetSplit {
    std::optional<std::string> sheet;  // unquoted: every outer apostrophe dropped, "''" read as "'"
    std::string_view rest;             // borrowed from the text
};
SheetSplit split_sheet(std::string_view text);

// The sheet a command works on: "sheet" (a name, ASCII case ignored, or an
// index), else the sheet named in "range" (or, without "range" text, "cell"),
// else the active sheet.
orlith_core::Result<std::size_t, EngineError> target_sheet(const Session& session, const nlohmann::json& params);
// The pieces of "range" (or "cell") in the order written, without their sheet
// part; without either, the active selection's ranges.
orlith_core::Result<std::vector<orlith_core::addr::RangeRef>, EngineError> target_ranges(
    const Session& session, const nlohmann::json& params);
// One A1 cell under `key`; a sheet-qualified cell must name `sheet`. Missing
// or null: absent.
orlith_core::Result<std::optional<orlith_core::addr::CellRef>, EngineError> cell_param_on(
    const Session& session, const nlohmann::json& params, std::string_view key, std::size_t sheet);
// The same on the active sheet of the active document.
orlith_core::Result<std::optional<orlith_core::addr::CellRef>, EngineError> cell_param(
    const Session& session, const nlohmann::json& params, std::string_view key);

// "mode", else "anchorMode": ASCII case, blanks, apostrophes, hyphens and
// underscores ignored ("Move And Size", "move_only", "twoCell").
std::optional<orlith_model::features::AnchorMode> anchor_mode_param(const nlohmann::json& params);

}  // namespace orlith_engine::cmd
