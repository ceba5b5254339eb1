// libFuzzer target: the chart part reader turns any XML into a chart or none, and the
// chart it gives writes a part that reads back into a chart which writes the same part.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fail.h"
#include "xml_text.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/xml/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace chart = orlith_xlsx::chart;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (orlith_fuzz::holds_control_characters(input)) return 0;
    const auto root = orlith_xlsx::xml::parse(input, {.element_budget = 1 << 16});
    if (!root) return 0;
    const auto read = chart::read_chart(*root, {});
    if (!read) return 0;

    const auto book = orlith_model::workbook::Workbook::make();
    const std::string written = chart::write_chart(book, 0, *read);
    const auto written_root = orlith_xlsx::xml::parse(written);
    if (!written_root) orlith_fuzz::fail("a written chart part that does not parse", written);
    const auto again = chart::read_chart(*written_root, {});
    if (!again) orlith_fuzz::fail("a written chart part that reads as no chart", written);
    if (const std::string rewritten = chart::write_chart(book, 0, *again); rewritten != written) {
        orlith_fuzz::fail("a chart read back writes differently", written + "\n---\n" + rewritten);
    }
    return 0;
}
