#pragma once

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/write/sst.h"

// The texts of the workbook-level parts that do not depend on the sheets' layout.
namespace orlith_xlsx::write {

std::string shared_strings_xml(const Sst& sst);
std::string persons_xml(const std::vector<std::string>& persons);
std::string core_props_xml(const orlith_model::workbook::DocProps& props);
std::string app_props_xml(const orlith_model::workbook::DocProps& props);
// The one cell-metadata record that cm="1" refers to.
std::string dynamic_array_metadata_xml();
// The fixed chain of four bags that checkbox cell formats point into.
std::string checkbox_bags_xml();

}  // namespace orlith_xlsx::write
