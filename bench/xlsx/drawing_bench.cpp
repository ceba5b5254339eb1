// The drawing part reader: a sheet whose drawing holds 10,000 text boxes with formatted
// text, read as a whole package; and a package with one 50 MB picture, where "peak_MiB"
// is the resident set the read added at its height, to show the picture's bytes are
// inflated once and moved into the model, never copied. The writer: a workbook of 100
// charts (4 series × 250 points over a 250-row data sheet, half lines, half columns)
// saved with deflation and read back, and one drawing part of 10,000 shapes with text.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "resident.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// The leading space lets this be appended straight to a tag name, as in "<xdr:wsDr" + NS.
// Declaring all three prefixes on the root lets the fragments from anchor and text_box use them
// without declarations of their own.
constexpr const char* NS = R"( xmlns:xdr="urn:xdr" xmlns:a="urn:a" xmlns:r="urn:r")";

// Packs the parts in the order given. If finish fails the result is an empty vector, so the
// failure only shows when a caller checks what read_xlsx made of it.
std::vector<std::uint8_t> zipped(const Parts& parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) (void)zip.add(name, text);
    // finish is called on an rvalue and uses the writer up, so every part has to be added before
    // this point.
    auto bytes = std::move(zip).finish();
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

// The arguments are pasted in without escaping, so they must hold no quotes, ampersands or angle
// brackets. Only the last segment of the type is passed: "image" becomes "urn:t/image".
std::string rel(const std::string& id, const std::string& kind, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"urn:t/" + kind + "\" Target=\"" + target + "\"/>";
}

// One sheet whose drawing part holds the anchors, with the drawing's relationships.
Parts sheet_with_drawing(const std::string& anchors, const std::string& drawing_rels) {
    // The parts form one chain of ids that must agree: r1 leads to the workbook, rS to the sheet,
    // rD to the drawing. Targets are relative to the folder of the part that owns the
    // relationships, so "s.xml" beside xl/workbook.xml means xl/s.xml.
    return {
        {"_rels/.rels", "<Relationships>" + rel("r1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", "<Relationships>" + rel("rS", "worksheet", "s.xml") + "</Relationships>"},
        {"xl/s.xml", R"(<worksheet xmlns:r="urn:r"><sheetData/><drawing r:id="rD"/></worksheet>)"},
        {"xl/_rels/s.xml.rels", "<Relationships>" + rel("rD", "drawing", "drawings/drawing1.xml") + "</Relationships>"},
        {"xl/drawings/drawing1.xml", std::string("<xdr:wsDr") + NS + ">" + anchors + "</xdr:wsDr>"},
        {"xl/drawings/_rels/drawing1.xml.rels", "<Relationships>" + drawing_rels + "</Relationships>"},
    };
}

// Lays objects out 50 to a band, each band four rows below the last. The division comes before the
// multiplication and drops the remainder: n = 123 gives column 23 and row 123 / 50 * 4 = 8.
std::string anchor(int n, const std::string& object) {
    const std::string col = std::to_string(n % 50);
    const std::string row = std::to_string(n / 50 * 4);
    // Both corners name the same cell, so the offsets alone set the size. In EMU, at 9525 to the
    // pixel, the object is (952500 - 9525) / 9525 = 99 pixels wide and 381000 / 9525 = 40 high.
    return "<xdr:twoCellAnchor><xdr:from><xdr:col>" + col + "</xdr:col><xdr:colOff>9525</xdr:colOff><xdr:row>" +
           row + "</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>" + col +
           "</xdr:col><xdr:colOff>952500</xdr:colOff><xdr:row>" + row +
           "</xdr:row><xdr:rowOff>381000</xdr:rowOff></xdr:to>" + object + "<xdr:clientData/></xdr:twoCellAnchor>";
}

// A text box as spreadsheet programs write one: fill, outline, two formatted paragraphs.
std::string text_box(int n) {
    // The number n goes into both the id and the first paragraph, so no two boxes in a drawing are
    // identical. Font sizes are in hundredths of a point: sz="1400" is 14 points.
    return R"(<xdr:sp macro="" textlink=""><xdr:nvSpPr><xdr:cNvPr id=")" + std::to_string(n + 2) +
           R"(" name="TextBox"/><xdr:cNvSpPr txBox="1"/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x="0" y="0"/>)"
           R"(<a:ext cx="952500" cy="381000"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom>)"
           R"(<a:solidFill><a:srgbClr val="FFFF00"/></a:solidFill><a:ln w="9525"><a:solidFill>)"
           R"(<a:schemeClr val="accent1"/></a:solidFill></a:ln></xdr:spPr><xdr:txBody>)"
           R"(<a:bodyPr wrap="square" anchor="ctr"/><a:lstStyle/><a:p><a:pPr algn="ctr"/><a:r>)"
           R"(<a:rPr lang="en-US" sz="1400" b="1"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill>)"
           R"(<a:latin typeface="Arial"/></a:rPr><a:t>Box )" +
           std::to_string(n) +
           R"(</a:t></a:r></a:p><a:p><a:r><a:rPr lang="en-US" sz="1100"/><a:t>Second line of text</a:t></a:r></a:p>)"
           R"(</xdr:txBody></xdr:sp>)";
}

// Building and zipping the package happens before the loop, so only read_xlsx and the check on its
// result are timed.
void BM_ReadTenThousandTextBoxes(benchmark::State& state) {
    std::string anchors;
    for (int n = 0; n < 10'000; ++n) anchors += anchor(n, text_box(n));
    const auto bytes = zipped(sheet_with_drawing(anchors, ""));
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(bytes);
        // Counting the shapes keeps a read that dropped some of them from passing as a fast one.
        if (!read || read->workbook.sheets[0]->shapes.size() != 10'000) {
            state.SkipWithError("the drawing did not read whole");
            break;
        }
        benchmark::DoNotOptimize(read->workbook.sheets.size());
    }
    // This is the size of the zipped package in units of 1,000,000 bytes, not that of the drawing
    // XML inside it.
    state.counters["package_MB"] = double(bytes.size()) / 1e6;
}
BENCHMARK(BM_ReadTenThousandTextBoxes)->Unit(benchmark::kMillisecond);

// Bytes that deflate only a little, as a photograph's do.
std::string noise(std::size_t n) {
    std::string out(n, '\0');
    std::uint32_t seed = 7;
    for (char& c : out) {
        // A linear congruential step that relies on unsigned wrap-around at 32 bits. The low bits
        // of such a generator repeat after very short periods, which deflate could exploit, so the
        // next line keeps only the top byte. The fixed seed gives the same picture on each run.
        seed = seed * 1'664'525u + 1'013'904'223u;
        c = char(seed >> 24);
    }
    return out;
}

void BM_ReadFiftyMegabytePicture(benchmark::State& state) {
    constexpr std::size_t PICTURE = 50'000'000;
    const std::string picture = R"(<xdr:pic><xdr:nvPicPr><xdr:cNvPr id="2" name="P"/></xdr:nvPicPr><xdr:blipFill>)"
                                R"(<a:blip r:embed="rP"/></xdr:blipFill><xdr:spPr/></xdr:pic>)";
    // The rP in the blip is resolved through the drawing's relationships, and "../media" climbs
    // out of xl/drawings to reach xl/media/image1.png, the part added next.
    Parts parts = sheet_with_drawing(anchor(0, picture), rel("rP", "image", "../media/image1.png"));
    parts.emplace_back("xl/media/image1.png", noise(PICTURE));
    const auto bytes = zipped(parts);
    // Frees the uncompressed 50 MB before any baseline is taken; only the zipped bytes are needed
    // from here on.
    parts.clear();
    parts.shrink_to_fit();
    long peak = 0;
    for (auto _ : state) {
        // The order matters: the peak is reset first, so that memory used while building the
        // package no longer counts, then the baseline is taken, and only then does the read begin.
        orlith_bench::reset_peak();
        const long start = orlith_bench::status_kib("VmRSS");
        {
            // The result lives in an inner block so that the model is freed before the next pass
            // takes its baseline. A picture still held would raise that baseline and hide part of
            // the cost.
            auto read = orlith_xlsx::read::read_xlsx(bytes);
            if (!read || read->workbook.sheets[0]->images.size() != 1) {
                state.SkipWithError("the picture did not read");
                break;
            }
            benchmark::DoNotOptimize(read->workbook.sheets[0]->images[0].data.size());
        }
        // The high-water mark does not fall when the model is freed, so it can still be read after
        // the block. The largest of the passes is kept.
        peak = std::max(peak, orlith_bench::status_kib("VmHWM") - start);
    }
    // Reported beside peak_MiB in the same unit for comparison: 50,000,000 bytes are about 47.7
    // MiB, so a second full copy alive at the same time would add about that much again.
    state.counters["picture_MiB"] = double(PICTURE) / (1024.0 * 1024.0);
    state.counters["peak_MiB"] = double(peak) / 1024.0;
}
BENCHMARK(BM_ReadFiftyMegabytePicture)->Unit(benchmark::kMillisecond)->Iterations(3);

// Data in rows 2 to 251 of columns A to E; the charts on a sheet of their own.
orlith_model::workbook::Workbook hundred_charts() {
    using namespace orlith_model::features;
    using orlith_model::cell::Cell;
    auto book = orlith_model::workbook::Workbook::make();
    auto& data = *book.sheet_mut(0);
    // The series built below refer to this sheet by name in their formulas, so the two must stay
    // in step.
    data.name = "Data";
    // Row indexes count from zero, so r = 1 is row 2 and r = 250 is row 251, the range the series
    // name. For r = 2 and c = 3, cell D3 holds 2 * 1.25 + 3 = 5.5.
    for (std::uint32_t r = 1; r <= 250; ++r) {
        data.cells.set(r, 0, Cell{orlith_core::value::Value::from("Item " + std::to_string(r)), {}, 0});
        for (std::uint32_t c = 1; c <= 4; ++c) {
            data.cells.set(r, c, Cell{orlith_core::value::Value::number(r * 1.25 + c), {}, 0});
        }
    }
    // The charts sheet takes index 1, where BM_ReadHundredCharts looks for it.
    book.sheets.push_back(
        orlith_model::workbook::SheetHandle(orlith_model::sheet::Sheet::make("Charts")));
    auto& sheet = *book.sheet_mut(1);
    for (std::uint32_t i = 0; i < 100; ++i) {
        Chart chart;
        chart.kind = i % 2 == 0 ? ChartKind::Line : ChartKind::ColumnClustered;
        // Four charts to a band, 16 rows and 8 columns apart: chart i = 6 starts at row 16, column
        // 16.
        chart.anchor.cell = {i / 4 * 16, i % 4 * 8};
        chart.anchor.width = 480;
        chart.anchor.height = 288;
        chart.title = "Chart " + std::to_string(i + 1);
        chart.legend = LegendPos::Bottom;
        for (const char column : {'B', 'C', 'D', 'E'}) {
            Series series;
            // The std::string must come first: adding a char to a bare literal would move the
            // pointer instead of appending the letter.
            series.name = std::string("Data!$") + column + "$1";
            series.categories = "Data!$A$2:$A$251";
            series.values = std::string("Data!$") + column + "$2:$" + column + "$251";
            chart.series.push_back(std::move(series));
        }
        sheet.charts.push_back(std::move(chart));
    }
    return book;
}

void BM_SaveHundredCharts(benchmark::State& state) {
    const auto book = hundred_charts();
    std::size_t size = 0;
    for (auto _ : state) {
        const auto bytes = orlith_xlsx::write::write_xlsx(book, orlith_xlsx::XlsxKind::Xlsx);
        if (!bytes) {
            state.SkipWithError("the workbook did not save");
            break;
        }
        size = bytes->size();
    }
    state.counters["package_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_SaveHundredCharts)->Unit(benchmark::kMillisecond);

void BM_ReadHundredCharts(benchmark::State& state) {
    // The workbook is built and saved once, outside the timing, so the loop measures reading
    // alone.
    const auto bytes = orlith_xlsx::write::write_xlsx(hundred_charts(), orlith_xlsx::XlsxKind::Xlsx);
    if (!bytes) {
        state.SkipWithError("the workbook did not save");
        return;
    }
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(*bytes);
        if (!read || read->workbook.sheets[1]->charts.size() != 100) {
            state.SkipWithError("the charts did not read back");
            break;
        }
        benchmark::DoNotOptimize(read->workbook.sheets.size());
    }
}
BENCHMARK(BM_ReadHundredCharts)->Unit(benchmark::kMillisecond);

// Text boxes with formatted two-line text, and rectangles with a fill and an outline.
void BM_WriteTenThousandShapes(benchmark::State& state) {
    using namespace orlith_model::features;
    // Supplies only the sheet and theme that write_drawing asks for; the shapes are passed
    // separately and never placed on the sheet.
    const auto book = orlith_model::workbook::Workbook::make();
    std::vector<orlith_xlsx::drawing::Obj> objects;
    for (std::uint32_t n = 0; n < 10'000; ++n) {
        Shape shape;
        // Only the kind alternates; both kinds get the same fill, outline, text and formatting.
        shape.kind = n % 2 == 0 ? ShapeKind::TextBox : ShapeKind::Rectangle;
        // The same grid as anchor uses, with the row first: n = 123 gives row 8, column 23.
        shape.anchor.cell = {n / 50 * 4, n % 50};
        shape.anchor.dx = 1;
        shape.anchor.width = 100;
        shape.anchor.height = 40;
        shape.fill = orlith_model::style::Color::Theme(4, -250);
        shape.line = orlith_model::style::Color::Rgb(0x0000FF);
        shape.text = "Box " + std::to_string(n) + "\nSecond line of text";
        shape.format.font_size = 14;
        shape.format.bold = true;
        shape.format.font = "Arial";
        shape.format.text_color = orlith_model::style::Color::Rgb(0xFF0000);
        shape.format.anchor = ShapeTextAnchor::Middle;
        objects.push_back({orlith_xlsx::drawing::Obj::Kind::Shape, std::move(shape), "", ""});
    }
    std::size_t size = 0;
    for (auto _ : state) {
        const auto part = orlith_xlsx::drawing::write_drawing(*book.sheet(0), book.theme, objects);
        // The size of the part's XML before any compression, since nothing is zipped here.
        size = part.size();
        benchmark::DoNotOptimize(part.data());
    }
    state.counters["part_MB"] = double(size) / 1e6;
}
BENCHMARK(BM_WriteTenThousandShapes)->Unit(benchmark::kMillisecond);

}  // namespace
