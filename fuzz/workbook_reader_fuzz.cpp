// libFuzzer target: the workbook document reader turns any bytes into a workbook
// or a message, and what the writer then writes reads back and writes the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_model/workbook_json.h"

namespace workbook_json = orlith_model::workbook_json;

namespace {

// The document as the open path reads it and the save path writes it.
std::string reopened(orlith_model::workbook::Workbook& book) {
    book.styles.rebuild_index();
    std::string text;
    workbook_json::write(book, text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto book = workbook_json::read(text);
    if (!book) return 0;
    const std::string written = reopened(*book);
    auto again = workbook_json::read(written);
    if (!again) orlith_fuzz::fail("written document does not read back: " + again.error(), written);
    if (reopened(*again) != written) orlith_fuzz::fail("written document writes differently when read back", written);
    return 0;
}
