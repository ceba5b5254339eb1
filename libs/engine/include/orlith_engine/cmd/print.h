#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"
#include "orlith_pages/layout.h"
#include "orlith_pages/render.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::print {

// The rows of the print and PDF commands, in table order.
std::vector<CommandSpec> specs();

// "sheets", "range" and "fitToPage"; an invalid value fails for `command`.
orlith_core::Result<orlith_pages::PrintOptions, EngineError> print_options(const nlohmann::json& params,
                                                                           std::string_view command);

// The PDF of the active document's sheets chosen by `params`; a parameter
// error names `command`.
orlith_core::Result<orlith_pages::RenderedPdf, EngineError> build_pdf(const Session& session, const nlohmann::json& params,
                                                        std::string_view command);

// The pages "file.printPreview" describes, drawn and keeping their marks.
orlith_core::Result<std::vector<orlith_pdf::Page>, EngineError> preview_marks(const Session& session,
                                                                             const nlohmann::json& params);

// The active document's sheets as a PDF, written to "path" or returned as base64.
orlith_core::Result<nlohmann::json, EngineError> export_pdf(Session& session, const nlohmann::json& params);
// The PDF for the print spooler as base64, also written to "path" when given.
orlith_core::Result<nlohmann::json, EngineError> print(Session& session, const nlohmann::json& params);
// The pages a print would make, described without drawing them.
orlith_core::Result<nlohmann::json, EngineError> print_preview(Session& session, const nlohmann::json& params);

// Changes any part of one sheet's page setup in one undoable edit; answers
// the sheet's whole setup, so a call without changes reads it.
orlith_core::Result<nlohmann::json, EngineError> page_setup(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::print
