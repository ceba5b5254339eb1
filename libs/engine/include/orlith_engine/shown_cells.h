#pragma once

namespace orlith_pages {
class CellSource;
}

namespace orlith_engine {

// Cells as the grid shows them (display texts, table and conditional looks),
// for the page painter. Stateless, shared by every caller.
const orlith_pages::CellSource& shown_cells();

}  // namespace orlith_engine
