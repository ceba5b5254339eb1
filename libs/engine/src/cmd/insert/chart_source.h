#pragma once

// What chart construction and the recommendations share: the block, its sheet
// and the series it gives.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/error.h"
#include "orlith_model/features/series.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_core/range_overlap.h"

namespace orlith_engine::cmd::insert {

// A chart's block holds at most this many cells.
inline constexpr std::uint64_t MAX_CHART_CELLS = 1'000'000;

// Series run along rows when the block has more columns than rows plus one.
constexpr bool runs_by_rows(const orlith_core::addr::RangeRef& range) noexcept {
    return std::uint64_t{range.end.col} - range.start.col > std::uint64_t{range.end.row} - range.start.row + 1;
}

// The refusal of a block above MAX_CHART_CELLS, naming the command.
EngineError too_large_for_chart(std::string_view command);

struct ChartSource {
    orlith_core::addr::RangeRef block;
    std::size_t sheet = 0;
    // The active document's workbook, borrowed until the document changes.
    const orlith_model::workbook::Workbook* wb = nullptr;
    bool by_rows = false;
    std::vector<orlith_model::features::Series> series;  // before any scatter X values
};

// The block of the parameters, its sheet ("sheet"), orientation and series.
orlith_core::Result<ChartSource, EngineError> chart_source(const Session& session, const nlohmann::json& params);

// The recommendations for a source's series.
orlith_core::Result<std::vector<Recommendation>, EngineError> recommend(const ChartSource& source);

}  // namespace orlith_engine::cmd::insert
