// libFuzzer target: the extended chart part reader turns any XML into a chart or none,
// and the chart it gives writes a part that reads back, its "_xlchart.v1.N" names taken
// as the N-th written formula as a package's hidden names make them, into a chart which
// writes the same part and formulas.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "fail.h"
#include "xml_text.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/chartex/read.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/xml/parse.h"

namespace {

void name_formulas(orlith_model::features::Chart& chart, const std::vector<std::string>& formulas) {
    const auto replace = [&](std::string& text) {
        constexpr std::string_view PREFIX = "_xlchart.v1.";
        if (!text.starts_with(PREFIX)) return;
        std::size_t n = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data() + PREFIX.size(), end, n);
        if (error == std::errc{} && at == end && n < formulas.size()) text = formulas[n];
    };
    for (auto& series : chart.series) {
        replace(series.values);
        if (series.categories) replace(*series.categories);
        if (series.name) replace(*series.name);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace chartex = orlith_xlsx::chartex;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (orlith_fuzz::holds_control_characters(input)) return 0;
    const auto root = orlith_xlsx::xml::parse(input, {.element_budget = 1 << 16});
    if (!root) return 0;
    const auto read = chartex::read_chartex(*root, {});
    if (!read) return 0;
    if (!chartex::is_extended(read->kind)) orlith_fuzz::fail("an extended chart part read as an ordinary kind", input);

    const auto book = orlith_model::workbook::Workbook::make();
    std::vector<std::string> formulas;
    const std::string written = chartex::write_chartex(book, 0, *read, formulas);
    const auto written_root = orlith_xlsx::xml::parse(written);
    if (!written_root) orlith_fuzz::fail("a written extended chart part that does not parse", written);
    auto again = chartex::read_chartex(*written_root, {});
    if (!again) orlith_fuzz::fail("a written extended chart part that reads as no chart", written);
    name_formulas(*again, formulas);
    std::vector<std::string> formulas_again;
    if (const std::string rewritten = chartex::write_chartex(book, 0, *again, formulas_again); rewritten != written) {
        orlith_fuzz::fail("an extended chart read back writes differently", written + "\n---\n" + rewritten);
    }
    if (formulas_again != formulas) orlith_fuzz::fail("an extended chart read back writes other formulas", written);
    return 0;
}
