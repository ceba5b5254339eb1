#pragma once

#include <string>

namespace orlith_bench {

// A file written by bench/xlsx/make_workbooks.py under the build folder ("values_1m.xlsx",
// "values_1m_sheet1.xml", …), made on first use.
std::string workbook_file(const std::string& name);

}  // namespace orlith_bench
