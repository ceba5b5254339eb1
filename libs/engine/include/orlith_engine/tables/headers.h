#pragma once

#include "orlith_engine/cmd/ctx.h"

namespace orlith_engine::tables {

// Makes the text of each header cell the transaction touched its table
// column's name (unique within the table, ignoring case; "Column3" for an
// empty one), turns a number or formula in a header into plain text, and
// rewrites the cell formulas naming a renamed column, asking for a full
// recalculation. Never fails.
void sync_headers(cmd::Ctx& ctx);

}  // namespace orlith_engine::tables
