#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_pages/layout.h"
#include "orlith_pdf/doc.h"

namespace orlith_pages {

class CellSource;

struct RenderedPdf {
    std::vector<std::uint8_t> bytes;
    std::size_t pages = 0;  // pages the file holds
};

// The laid-out pages as one PDF document, not yet finished. `title` is the
// document's display title and `path` its file path (empty when never saved);
// both feed the Info entries and the header and footer fields; `cells` tells
// how cells read and look. Never fails:
// what cannot be drawn is left out.
orlith_pdf::PdfDoc render_document(const orlith_model::workbook::Workbook& book,
                                   const std::vector<SheetLayout>& layouts, std::string_view title,
                                   std::string_view path, const CellSource& cells);

// The pages render_document makes, each keeping its marks, for painting on screen.
std::vector<orlith_pdf::Page> render_marks(const orlith_model::workbook::Workbook& book,
                                           const std::vector<SheetLayout>& layouts, std::string_view title,
                                           std::string_view path, const CellSource& cells);

// render_document, finished.
RenderedPdf render_pdf(const orlith_model::workbook::Workbook& book, const std::vector<SheetLayout>& layouts,
                       std::string_view title, std::string_view path, const CellSource& cells);

}  // namespace orlith_pages
