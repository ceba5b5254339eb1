#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_model/sheet/workbook.h"

// The sample workbooks "file.new" can create.
namespace orlith_engine::sample {

// The sample's workbook; none for a name that is no sample or a script that failed.
std::optional<orlith_model::workbook::Workbook> build(std::string_view name);
// The title of the sample's document.
std::string title(std::string_view name);

}  // namespace orlith_engine::sample
