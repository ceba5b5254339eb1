#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/dialogs/file_filters.h"

// The window's own file chooser, for hosts where no system chooser can start.
namespace orlith_ui::dialogs::file_chooser {

// What OK of the chooser runs, with the dialog's values.
inline constexpr std::string_view CHOOSE_COMMAND = "ui.chooseFile";

// Ends the refusal a save gives for a file that is there; the dialog then asks.
inline constexpr std::string_view ASK_REPLACE = "already exists. Do you want to replace it?";

// One folder as the chooser lists it: its sub-folders and the files the filter
// passes, each sorted; `problem` says why the folder could not be read.
struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::string problem;
};
Listing list_folder(const std::string& folder, const FileFilter& filter, bool hidden, i18n::Language language = {});

// The folders of the recent workbooks that are still there, most recent first, each once.
std::vector<std::string> recent_folders(const std::vector<std::string>& recent);

// A typed path made whole: "~" is the home folder, a relative path lies in `folder`.
std::string resolve(std::string_view typed, std::string_view folder);

// The value's text; empty when it is absent or not text.
std::string value_text(const nlohmann::json& values, std::string_view key);

// The filter the values name, else the mode's first.
const FileFilter& chosen_filter(const nlohmann::json& values);

// The filters the chooser offers in its mode: the kinds a save writes, or those the open path reads.
const std::vector<FileFilter>& filters_of(const nlohmann::json& values);

// Builds the "fileChooser" dialog. The argument's "mode" is "open" (the default)
// or "save"; "then" is what the chosen path is for: "open" opens it as a workbook,
// any other text is a command run with the path put into "params". A save
// proposes "suggested" as the name; "extension" replaces the chosen name's own.
std::optional<Dialog> open(SheetApp& app, const nlohmann::json& argument);

// The path field's text taken: a folder is listed, a file becomes the chosen
// name (true: choose it now); anything else leaves a "problem", in `language`, in the values.
bool take_typed_path(nlohmann::json& values, i18n::Language language = {});

// What OK runs: the chosen file checked and handed on to what it is for. A
// refusal is worded in the interface language; one that ends with ASK_REPLACE
// stays English, as the dialog reads it to ask.
orlith_core::Result<nlohmann::json> choose(SheetApp& app, const nlohmann::json& values);

}  // namespace orlith_ui::dialogs::file_chooser
