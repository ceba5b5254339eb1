#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/cond_format.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/out.h"

namespace orlith_xlsx::sheet_write {

// The format's one cfRule element at the given file priority; its look goes to the
// package's differential formats. `kept` gives its thresholds' attributes as read.
std::string cf_rule_xml(const orlith_model::features::CondFormat& format, std::uint32_t priority, write::Out& out,
                        const orlith_model::preserved::KeptThresholds* kept = nullptr);

// For each of the sheet's formats, the thresholds it kept for it, or null: each record
// goes to one format whose rule is still the one it was read with, first to one on the
// ranges it was read with, then to one that has moved.
std::vector<const orlith_model::preserved::KeptThresholds*> kept_thresholds(const orlith_model::sheet::Sheet& sheet);

// One cfvo element; `gte` false when a value must exceed the threshold.
std::string cfvo_xml(const orlith_model::features::CfValueKind& value, bool gte = true);

// The text as a formula string literal: "a""b".
std::string quote(std::string_view text);

// The attributes of a data bar extension's x14:cfvo element for the value.
std::string x14_cfvo_attrs(const orlith_model::features::CfValueKind& value);

// One x14:cfvo element of a data bar's extension, with the attributes given, else its own.
std::string x14_cfvo(const orlith_model::features::CfValueKind& value, const std::string* attrs = nullptr);

// The id that ties a solid data bar to its entry in the sheet's extension list.
std::string data_bar_id(std::uint32_t priority);

}  // namespace orlith_xlsx::sheet_write
