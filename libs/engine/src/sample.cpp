#include "orlith_engine/sample.h"

namespace orlith_engine::sample {

// No sample script exists yet, so every name is unknown.
std::optional<orlith_model::workbook::Workbook> build(std::string_view) { return std::nullopt; }

std::string title(std::string_view) { return "Sample"; }

}  // namespace orlith_engine::sample
