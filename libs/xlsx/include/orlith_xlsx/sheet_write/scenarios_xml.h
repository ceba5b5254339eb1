#pragma once

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"

// The workbook's scenarios go to the sheets they name, as each sheet's scenarios
// element; only those whose sheet is gone stay in the hidden name.
namespace orlith_xlsx::sheet_write {

void scenarios_xml(std::string& out, const orlith_model::workbook::Workbook& book,
                   const orlith_model::sheet::Sheet& sheet);

// The workbook's names as the file holds them: the scenario list cut to the
// scenarios no sheet takes.
std::vector<orlith_model::workbook::DefinedName> names_to_write(const orlith_model::workbook::Workbook& book);

}  // namespace orlith_xlsx::sheet_write
