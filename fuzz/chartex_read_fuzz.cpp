// libFuzzer target: the extended chart part reader turns any XML into a chart or none,
// and the chart it gives writes a part that reads back into a chart which writes the
// same part (its data named by position in both).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fail.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/chartex/read.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/xml/parse.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace chartex = orlith_xlsx::chartex;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto root = orlith_xlsx::xml::parse(input, {.element_budget = 1 << 16});
    if (!root) return 0;
    const auto read = chartex::read_chartex(*root);
    if (!read) return 0;
    if (!chartex::is_extended(read->kind)) orlith_fuzz::fail("an extended chart part read as an ordinary kind", input);

    const auto book = orlith_model::workbook::Workbook::make();
    std::vector<std::string> formulas;
    const std::string written = chartex::write_chartex(book, 0, *read, formulas);
    const auto written_root = orlith_xlsx::xml::parse(written);
    if (!written_root) orlith_fuzz::fail("a written extended chart part that does not parse", written);
    const auto again = chartex::read_chartex(*written_root);
    if (!again) orlith_fuzz::fail("a written extended chart part that reads as no chart", written);
    std::vector<std::string> formulas_again;
    if (const std::string rewritten = chartex::write_chartex(book, 0, *again, formulas_again); rewritten != written) {
        orlith_fuzz::fail("an extended chart read back writes differently", written + "\n---\n" + rewritten);
    }
    return 0;
}
