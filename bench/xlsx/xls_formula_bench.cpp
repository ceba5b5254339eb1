// Excel 97-2003 formulas: decoding and printing 1,000,000 typical formulas (a mix of
// references, arithmetic, function calls and 3-D references, up to 40 tokens).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_formula/printer.h"
#include "orlith_xlsx/xls/formula/decode.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace orlith_xlsx::xls::formula;

// Builds the four token streams once. Each is in postfix order, operands before the operator or
// function that uses them, so the pieces must be appended in just that order.
const std::vector<Bytes>& formulas() {
    static const std::vector<Bytes> all = [] {
        // `ref` and `area` are the building blocks for C5 and B1:B100 in the formulas noted below.
        const Bytes ref{0x24, 4, 0, 2, 0xC0};
        const Bytes area{0x25, 0, 0, 99, 0, 1, 0xC0, 1, 0xC0};
        std::vector<Bytes> out;
        // =SUM(B1:B100)
        out.push_back(area), out.back().insert(out.back().end(), {0x19, 0x10, 0, 0});
        // =C5*1.5+Sheet2!A1-2
        out.push_back(ref);
        out.back().insert(out.back().end(), {0x1F, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0x05, 0x3A, 0, 0, 0, 0, 0, 0xC0,
                                             0x03, 0x1E, 2, 0, 0x04});
        // =IF(C5>0,VLOOKUP(C5,B1:B100,2,FALSE),"none")
        Bytes f = ref;
        f.insert(f.end(), {0x1E, 0, 0, 0x0D});
        f.insert(f.end(), ref.begin(), ref.end());
        f.insert(f.end(), area.begin(), area.end());
        f.insert(f.end(), {0x1E, 2, 0, 0x1D, 0, 0x22, 4, 102, 0, 0x17, 4, 0, 'n', 'o', 'n', 'e', 0x22, 3, 1, 0});
        out.push_back(f);
        // =ROUND(AVERAGE(B1:B100)/C5,2)
        f = area;
        // `f` can be reused because `push_back` stored a copy of the formula before.
        f.insert(f.end(), {0x22, 1, 5, 0});
        f.insert(f.end(), ref.begin(), ref.end());
        f.insert(f.end(), {0x06, 0x1E, 2, 0, 0x21, 27, 0});
        out.push_back(f);
        return out;
    }();
    return all;
}

void BM_XlsDecodeAndPrint(benchmark::State& state) {
    Links links;
    links.sheets = {"Sheet1", "Sheet2"};
    links.supbooks = {{Links::Book::Self, {}}};
    // The 3-D reference goes through this entry: it names book 0, the workbook itself, and sheets
    // 1 to 1, counted from zero, which is Sheet2. Without it that formula has no sheet to point
    // to.
    links.extern_sheets = {{0, 1, 1}};
    const auto& all = formulas();
    for (auto _ : state) {
        std::size_t chars = 0;
        for (int i = 0; i < 1'000'000; ++i) {
            // Takes the four formulas in turn, so each is decoded 250,000 times per pass, always
            // with the same position and context.
            const auto tree = decode(all[static_cast<std::size_t>(i) % all.size()], {}, 9, 3, Context::Cell, links);
            // A formula that fails to decode adds nothing and raises no error. Adding up the
            // printed lengths gives the loop a result that depends on each printed text.
            if (tree) chars += orlith_formula::printer::print(*tree).size();
        }
        benchmark::DoNotOptimize(chars);
    }
}
BENCHMARK(BM_XlsDecodeAndPrint)->Unit(benchmark::kMillisecond);

}  // namespace
