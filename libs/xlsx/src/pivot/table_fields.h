#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "orlith_model/features/pivot.h"
#include "orlith_xlsx/pivot/cache.h"

namespace orlith_xlsx::pivot {

// Where a pivot table's fields, values and filters land among its cache's fields.
struct TableFields {
    std::vector<std::size_t> rows;  // cache indexes of the row fields with one
    std::vector<std::size_t> cols;
    std::vector<std::pair<std::size_t, const orlith_model::features::PivotValue*>> data;
    std::map<std::size_t, const orlith_model::features::PivotFilter*> filter_by_field;
    std::vector<std::pair<std::size_t, const orlith_model::features::PivotFilter*>> pages;
    bool values_on_rows = false;  // with two data fields or more
    bool values_on_cols = false;
    std::size_t values_at = 0;  // the position of -2 in its list

    // The first row or column field standing for cache field `index`.
    const orlith_model::features::PivotField* axis_field(std::size_t index) const;

    static TableFields make(const orlith_model::features::PivotTable& table, const Cache& cache);

private:
    std::vector<std::pair<std::size_t, const orlith_model::features::PivotField*>> axis_fields_;
};

}  // namespace orlith_xlsx::pivot
