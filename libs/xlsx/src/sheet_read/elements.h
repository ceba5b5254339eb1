#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "orlith_model/features/autofilter.h"
#include "orlith_model/features/cf_operator.h"
#include "orlith_model/features/cf_value.h"
#include "orlith_model/features/validation.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/xml/el.h"

// Readers of single feature elements: each takes an element tree and returns a record,
// or none when the element is unusable. None of them fails.
namespace orlith_xlsx::sheet_read {

std::optional<orlith_model::features::AutoFilter> read_autofilter(read::Ctx& ctx, const xml::El& el);
// The main form or the extension form (sqref and formulas as child elements).
std::optional<orlith_model::features::Validation> read_validation(const xml::El& el);

orlith_model::features::CfValueKind cfvo(const xml::El& el);
// One value per child with the name; the extension form keeps the value in an `f` child.
std::vector<orlith_model::features::CfValueKind> cfvos(const xml::El& el, std::string_view child);
// The indexes of the `child` thresholds marked gte="0": a value must exceed them.
std::vector<std::uint32_t> exceeded(const xml::El& el, std::string_view child);
// The values paired in order with the element's colours, as many as the shorter list.
std::vector<orlith_model::features::ColorScaleStop> color_stops(std::vector<orlith_model::features::CfValueKind> values,
                                                                const xml::El& el, const read::Ctx& ctx);
// Words matched exactly; absent or unknown is Between.
orlith_model::features::CfOperator cf_op(std::optional<std::string_view> word);

}  // namespace orlith_xlsx::sheet_read
