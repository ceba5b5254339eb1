// Kept package content on read: 100 embedded objects of 1 MiB each kept through a
// sheet's oleObjects element (argument 1) against the same package with the objects
// unreferenced (argument 0); and a million plain values, where the sheet scan is
// skipped, with keeping on (argument 1) and off for want of content types (argument 0).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/read_xlsx.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

constexpr const char* R_NS = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Packs the parts in the order given. The results of add are dropped, and a failed finish gives an
// empty vector, not an error. The archive may borrow each text until finish, so the parts have to
// stay alive through that call, which the caller's reference ensures.
std::vector<std::uint8_t> zipped(const Parts& parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) (void)zip.add(name, text);
    auto bytes = std::move(zip).finish();
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

// Pastes its arguments in unescaped, so they must hold no quotes, ampersands or angle brackets.
// Only the last segment of the type varies, after "urn:t/".
std::string rel(const std::string& id, const std::string& kind, const std::string& target) {
    return "<Relationship Id=\"" + id + "\" Type=\"urn:t/" + kind + "\" Target=\"" + target + "\"/>";
}

// Bytes that deflate only a little, so reading them costs real inflation.
std::string noise(std::size_t n, std::uint32_t seed) {
    std::string out(n, '\0');
    for (char& c : out) {
        // The unsigned product wraps modulo 2^32, so a seed gives the same bytes on each run.
        seed = seed * 1'664'525u + 1'013'904'223u;
        // The shift binds before the mask, so this keeps bits 24 to 29, a value from 0 to 63.
        // Starting from seed 0, the first state is 1,013,904,223, whose top byte is 60, and the
        // first character is '<'. Two bits of each byte stay zero, which is all the slack left for
        // deflate.
        c = char(seed >> 24 & 0x3F);
    }
    return out;
}

Parts book(const std::string& sheet_body, const std::string& sheet_rels, bool types) {
    Parts parts = {
        {"_rels/.rels", "<Relationships>" + rel("r1", "officeDocument", "xl/workbook.xml") + "</Relationships>"},
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"S\" r:id=\"rS\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships>" + rel("rS", "worksheet", "s.xml") + "</Relationships>"},
        {"xl/s.xml", "<worksheet xmlns:r=\"" + std::string(R_NS) + "\">" + sheet_body + "</worksheet>"},
        {"xl/_rels/s.xml.rels", "<Relationships>" + sheet_rels + "</Relationships>"},
    };
    // Defaults by extension cover the hundred .bin parts without an entry for each. Without this
    // part the archive still holds the same sheet.
    if (types) {
        parts.emplace_back("[Content_Types].xml",
                           "<Types><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                           "<Default Extension=\"bin\" ContentType=\"application/vnd.openxmlformats-officedocument."
                           "oleObject\"/></Types>");
    }
    return parts;
}

double peak_rss_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in KiB, so 524,288 becomes 512 MiB. It is a high-water mark of the
    // whole process and does not fall between benchmarks.
    return double(usage.ru_maxrss) / 1024.0;
}

void read_all(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
    for (auto _ : state) {
        auto read = orlith_xlsx::read::read_xlsx(bytes);
        if (!read) {
            state.SkipWithError(read.error().display().c_str());
            break;
        }
        benchmark::DoNotOptimize(read->workbook.sheets.size());
    }
    state.counters["peak_rss_MiB"] = peak_rss_mib();
}

void BM_HundredKeptEmbeddings(benchmark::State& state) {
    const bool kept = state.range(0) != 0;
    std::string objects = "<legacyDrawing r:id=\"rV\"/><oleObjects>";
    std::string rels = rel("rV", "vmlDrawing", "v.vml");
    Parts extra = {{"xl/v.vml", "<xml><v:shape id=\"o\"/></xml>"}};
    for (int i = 0; i < 100; ++i) {
        const std::string id = "rO" + std::to_string(i);
        const std::string target = "embeddings/o" + std::to_string(i) + ".bin";
        objects += "<oleObject r:id=\"" + id + "\"/>";
        // Without the relationship the oleObject element still names its id and the part is still
        // in the archive, so both arguments inflate from nearly the same package. For i = 7 the id
        // rO7 leads to embeddings/o7.bin, relative to xl/s.xml, hence the xl/ prefix on the part
        // name below.
        if (kept) rels += rel(id, "oleObject", target);
        extra.emplace_back("xl/" + target, noise(1 << 20, std::uint32_t(i)));
    }
    Parts parts = book(objects + "</oleObjects>", rels, true);
    parts.insert(parts.end(), extra.begin(), extra.end());
    read_all(state, zipped(parts));
}
BENCHMARK(BM_HundredKeptEmbeddings)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_MillionValuesNothingKept(benchmark::State& state) {
    std::string rows;
    for (int r = 1; r <= 1000; ++r) {
        rows += "<row r=\"" + std::to_string(r) + "\">";
        // 1,000 rows of 1,000 cells, holding 0 to 999 in each row.
        for (int c = 0; c < 1000; ++c) rows += "<c><v>" + std::to_string(c) + "</v></c>";
        rows += "</row>";
    }
    // The argument decides only whether the content types part is written; the sheet and its empty
    // relationships are the same in both runs.
    read_all(state, zipped(book("<sheetData>" + rows + "</sheetData>", "", state.range(0) != 0)));
}
BENCHMARK(BM_MillionValuesNothingKept)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
