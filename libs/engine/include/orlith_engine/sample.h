#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {
struct Session;
}

// The sample workbooks "file.new" can create. Each is built by a script of
// ordinary commands on a private scratch session, so a sample opens only when
// every command it uses works.
namespace orlith_engine::sample {

// The sample's workbook; none for a name that is no sample or a script with a
// failed command.
std::optional<orlith_model::workbook::Workbook> build(std::string_view name);
// The title of the sample's document; "Sample" for any other name.
std::string title(std::string_view name);

// A script of commands run on a session whose active document is the new sample.
using Script = bool (*)(Session&);
// What `build` does for a sample: the script run on a scratch session's fresh
// workbook whose one sheet has the name; the finished workbook with its first
// sheet active at A1, or none when the script failed. Nothing of the scratch
// session (journal, undo and redo) is kept.
std::optional<orlith_model::workbook::Workbook> build_from(std::string_view sheet_name, std::string doc_title,
                                                           Script script);

// Runs one command; a failure is logged as a warning and gives false.
bool run(Session& session, std::string_view id, nlohmann::json params);

// The scripts of "sales" and "budget", run on the session's active document;
// true when every command succeeded.
bool sales(Session& session);
bool budget(Session& session);

}  // namespace orlith_engine::sample
