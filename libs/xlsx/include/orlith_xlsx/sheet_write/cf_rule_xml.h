#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_model/features/cond_format.h"
#include "orlith_xlsx/write/out.h"

namespace orlith_xlsx::sheet_write {

// The format's one cfRule element at the given file priority; its look goes to the
// package's differential formats.
std::string cf_rule_xml(const orlith_model::features::CondFormat& format, std::uint32_t priority, write::Out& out);

// One cfvo element; `gte` false when a value must exceed the threshold.
std::string cfvo_xml(const orlith_model::features::CfValueKind& value, bool gte = true);

// The text as a formula string literal: "a""b".
std::string quote(std::string_view text);

// One x14:cfvo element of a data bar's extension.
std::string x14_cfvo(const orlith_model::features::CfValueKind& value);

// The id that ties a solid data bar to its entry in the sheet's extension list.
std::string data_bar_id(std::uint32_t priority);

}  // namespace orlith_xlsx::sheet_write
