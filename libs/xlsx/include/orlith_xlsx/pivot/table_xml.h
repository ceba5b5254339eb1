#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/cache.h"

// The texts of the pivot parts written at save time.
namespace orlith_xlsx::pivot {

// A pivot cache definition part; `records_id` names the records part, none without one.
std::string cache_definition_xml(const Cache& cache, orlith_core::date::DateSystem system,
                                 const std::optional<std::string>& records_id);
std::string cache_records_xml(const Cache& cache);

// A pivot table definition part for the table at `position` in its sheet's list.
std::string table_xml(const orlith_model::features::PivotTable& table, const Cache& cache, std::size_t position,
                      std::uint32_t cache_id, const std::map<std::string, std::uint32_t>& format_ids);

// A rowFields or colFields element; with `values`, the values field -2 stands before the
// field at `values_at`, or last when that is past the end. Nothing for an empty list.
void axis_fields_xml(std::string& out, std::string_view element, const std::vector<std::size_t>& fields, bool values,
                     std::size_t values_at);

}  // namespace orlith_xlsx::pivot
