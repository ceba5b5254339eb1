// libFuzzer target: the workbook document reader turns any bytes into a workbook
// or a message, and what the writer then writes reads back and writes the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "orlith_model/doc/workbook.h"

namespace doc = orlith_model::doc;

namespace {

std::string written_text(const orlith_model::workbook::Workbook& book) {
    std::string text;
    if (auto written = doc::write(book, text); !written)
        orlith_fuzz::fail("a workbook read from a document cannot be written: " + written.error(), text);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto book = doc::open(text);
    if (!book) return 0;
    const std::string written = written_text(*book);
    auto again = doc::open(written);
    if (!again) orlith_fuzz::fail("written document does not read back: " + again.error(), written);
    if (written_text(*again) != written) orlith_fuzz::fail("written document writes differently when read back", written);
    return 0;
}
