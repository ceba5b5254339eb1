#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace orlith_pdf_test {

// A written file taken apart through its cross-reference table: each object's
// text between "N 0 obj\n" and "\nendobj\n". Failures are reported to the test.
struct PdfFile {
    std::string bytes;
    std::map<std::uint64_t, std::string> objects;
};

PdfFile read_back(const std::vector<std::uint8_t>& file);

}  // namespace orlith_pdf_test
