#pragma once

#include <cstddef>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {

// The active sheet of the active document; the no-workbook error without one.
inline orlith_core::Result<std::size_t, EngineError> active_sheet(const Session& session) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto index = (*doc)->wb->active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    return *index;
}

}  // namespace orlith_engine::cmd::data
