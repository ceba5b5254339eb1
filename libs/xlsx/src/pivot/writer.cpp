#include "orlith_xlsx/pivot/writer.h"

namespace orlith_xlsx::pivot {

void PivotWriter::add_sheet(const orlith_model::workbook::Workbook&, std::size_t, write::Out&, write::Rels&) {}

std::string PivotWriter::workbook_xml(write::Rels&) { return {}; }

std::vector<std::string> PivotWriter::number_formats(const orlith_model::workbook::Workbook&) const { return {}; }

void PivotWriter::finish(const orlith_model::workbook::Workbook&, write::Out&,
                         const std::map<std::string, std::uint32_t>&) && {}

}  // namespace orlith_xlsx::pivot
