// libFuzzer target: the chart part reader turns any XML into a chart or none, and the
// chart it gives writes a part that reads back into a chart which writes the same part.
// Kept with the part, the chart given a new title writes a part that reads back as the
// chart with that title, unless the part could not be walked and the chart is written anew.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "fail.h"
#include "xml_text.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/preserved.h"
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

    auto titled = *read;
    titled.title = "New title";
    const std::string anew = chart::write_chart(book, 0, titled);
    titled.kept = std::make_shared<const orlith_model::preserved::KeptChart>(
        orlith_model::preserved::KeptChart{std::string(input), *read});
    const std::string spliced = chart::write_chart(book, 0, titled);
    if (spliced == anew) return 0;  // the kept part could not be walked
    const auto spliced_root = orlith_xlsx::xml::parse(spliced, {.element_budget = 1 << 16});
    auto back = spliced_root ? chart::read_chart(*spliced_root, {}) : std::nullopt;
    if (back) back->kept = titled.kept;
    if (back != titled) orlith_fuzz::fail("a kept chart given a new title reads back otherwise", spliced);
    return 0;
}
