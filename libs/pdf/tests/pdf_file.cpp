/*
 * Takes a written PDF apart the way a reader does: from the last startxref to the cross-reference
 * table, and from each offset there to its object. A broken start ends the reading early with no
 * objects, while a wrong offset skips just that object, so callers may get a partial map along
 * with the test failures.
 */
#include "pdf_file.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace orlith_pdf_test {

PdfFile read_back(const std::vector<std::uint8_t>& file) {
    PdfFile pdf;
    pdf.bytes.assign(file.begin(), file.end());
    const std::string& b = pdf.bytes;
    const std::size_t startxref = b.rfind("startxref\n");
    if (startxref == std::string::npos) {
        ADD_FAILURE() << "no startxref";
        return pdf;
    }
    const std::size_t xref = std::strtoull(b.c_str() + startxref + 10, nullptr, 10);
    if (b.compare(xref, 5, "xref\n") != 0) {
        ADD_FAILURE() << "startxref " << xref << " does not point at xref";
        return pdf;
    }
    std::size_t at = b.find('\n', xref + 5);
    // Skips "xref\n0 ", seven characters, to the entry count, which includes the free entry 0;
    // objects therefore run from 1 to count - 1.
    const std::size_t count = std::strtoull(b.c_str() + xref + 7, nullptr, 10);
    at += 1;
    EXPECT_EQ(b.substr(at, 20), "0000000000 65535 f \n");
    for (std::size_t number = 1; number < count; ++number) {
        const std::string line = b.substr(at + 20 * number, 20);
        EXPECT_EQ(line.substr(10), " 00000 n \n") << "xref line " << number;
        const std::size_t offset = std::strtoull(line.c_str(), nullptr, 10);
        const std::string head = std::to_string(number) + " 0 obj\n";
        if (b.compare(offset, head.size(), head) != 0) {
            ADD_FAILURE() << "object " << number << " is not at " << offset;
            continue;
        }
        const std::size_t end = b.find("\nendobj\n", offset);
        pdf.objects[number] = b.substr(offset + head.size(), end - offset - head.size());
    }
    EXPECT_EQ(b.compare(at + 20 * count, 8, "trailer\n"), 0) << "xref lines are not 20 bytes";
    return pdf;
}

}  // namespace orlith_pdf_test
