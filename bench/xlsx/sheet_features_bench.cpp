// The sheet feature readers at scale: 100,000 conditional formats, half of them data
// bars tied to extension rules, and 100,000 notes with their drawing beside 10,000
// threaded comments of three replies each.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_xlsx/package/zip_out.h"
#include "orlith_xlsx/read/ctx.h"
#include "orlith_xlsx/sheet_read/read_sheet.h"

namespace {

using Parts = std::vector<std::pair<std::string, std::string>>;

// Packs the name and text pairs into an archive in memory. `finish` uses the archive up, hence the
// move; if it fails, the caller gets an empty vector.
std::vector<std::uint8_t> zipped(const Parts& parts) {
    auto zip = orlith_xlsx::package::ZipOut::make();
    for (const auto& [name, text] : parts) (void)zip.add(name, text);
    auto bytes = std::move(zip).finish();
    return bytes ? std::move(*bytes) : std::vector<std::uint8_t>();
}

// Turns a zero-based row into a cell reference: row 0 gives "A1", row 9 with 'B' gives "B10". The
// column is a single letter, so it reaches no further than Z.
std::string a1(std::uint32_t row, char col = 'A') { return std::string(1, col) + std::to_string(row + 1); }

// Shared driver for both benchmarks: the archive is built once, then each pass opens it and reads
// the sheet "s.xml". `count` is a plain function pointer, so callers can pass only lambdas that
// capture nothing.
void read_parts(benchmark::State& state, const Parts& parts, std::size_t (*count)(const orlith_model::sheet::Sheet&)) {
    const auto bytes = zipped(parts);
    std::size_t read_count = 0;
    for (auto _ : state) {
        auto package = orlith_xlsx::package::Package::open(bytes);
        if (!package) {
            state.SkipWithError(package.error().display().c_str());
            break;
        }
        orlith_xlsx::read::Ctx ctx(std::move(*package));
        // The sheet is read directly and the test packages hold no list of persons, so the one
        // that the threaded comments name by personId="p1" is entered by hand.
        ctx.persons = {{"p1", "Ann"}};
        auto sheet = orlith_xlsx::sheet_read::read_sheet(ctx, "s.xml", "S");
        if (!sheet) {
            state.SkipWithError(sheet.error().display().c_str());
            break;
        }
        // Taken from the last pass; if the first pass fails, the counter stays 0 beside the
        // reported error.
        read_count = count(*sheet);
    }
    state.counters["records"] = double(read_count);
}

void BM_ConditionalFormatsWithBarExtensions(benchmark::State& state) {
    constexpr std::uint32_t N = 100'000;
    std::string body = "<worksheet>";
    std::string extensions = "<extLst><ext><conditionalFormattings>";
    for (std::uint32_t i = 0; i < N; ++i) {
        body += R"(<conditionalFormatting sqref=")" + a1(i) + R"(">)";
        // Even rows get a data bar and odd rows a plain comparison, which makes 50,000 of each.
        if (i % 2 == 0) {
            // The id ties a rule to its extension, so the same text must go into both strings. The
            // large base keeps the number ten digits wide for each row: row 4 ends in 1000000004.
            const std::string id = "{00000000-0000-0000-0000-" + std::to_string(1'000'000'000 + i) + "}";
            body += R"(<cfRule type="dataBar" priority="1"><dataBar><cfvo type="min"/><cfvo type="max"/><color rgb="FF638EC6"/></dataBar>)"
                    R"(<extLst><ext><id>)" + id + "</id></ext></extLst></cfRule>";
            // Extension rules are gathered in a string of their own because their list comes once,
            // after the last conditional format of the sheet. They stand in the same order as the
            // rules they belong to.
            extensions += R"(<conditionalFormatting><cfRule type="dataBar" id=")" + id +
                          R"("><dataBar gradient="0"><cfvo type="autoMin"/><cfvo type="autoMax"/></dataBar></cfRule></conditionalFormatting>)";
        } else {
            body += R"(<cfRule type="cellIs" operator="greaterThan" priority="2"><formula>10</formula></cfRule>)";
        }
        body += "</conditionalFormatting>";
    }
    // Joins the two halves and closes the tags that `extensions` opened at its start.
    body += extensions + "</conditionalFormattings></ext></extLst></worksheet>";
    read_parts(state, {{"s.xml", body}}, [](const orlith_model::sheet::Sheet& s) { return s.cond_formats.size(); });
}
BENCHMARK(BM_ConditionalFormatsWithBarExtensions)->Unit(benchmark::kMillisecond);

void BM_NotesAndThreadedComments(benchmark::State& state) {
    constexpr std::uint32_t NOTES = 100'000;
    constexpr std::uint32_t THREADS = 10'000;
    std::string notes = "<comments><authors><author>Ann</author></authors><commentList>";
    std::string vml = "<xml>";
    for (std::uint32_t i = 0; i < NOTES; ++i) {
        notes += R"(<comment ref=")" + a1(i) + R"(" authorId="0"><text><r><t>Ann:</t></r><r><t>note</t></r></text></comment>)";
        // The drawing counts rows from zero while the note's reference counts from one: the first
        // note has ref "A1" here and Row 0 in its shape. Both must name the same cell for the
        // shape to belong to the note.
        vml += R"(<shape><ClientData ObjectType="Note"><Visible/><Row>)" + std::to_string(i) +
               "</Row><Column>0</Column></ClientData></shape>";
    }
    notes += "</commentList></comments>";
    vml += "</xml>";
    std::string threads = "<ThreadedComments>";
    // Threads go into column B and notes into column A, so no cell has both and the two kinds do
    // not replace each other.
    for (std::uint32_t i = 0; i < THREADS; ++i) {
        const std::string id = "{T" + std::to_string(i) + "}";
        threads += R"(<threadedComment ref=")" + a1(i, 'B') + R"(" id=")" + id +
                   R"(" personId="p1" dT="2024-01-01T00:00:00"><text>top</text></threadedComment>)";
        // Replies repeat the cell of the first comment and point to it through parentId; they have
        // no id of their own. With three replies a thread takes four elements, 40,000 in all.
        for (int r = 0; r < 3; ++r) {
            threads += R"(<threadedComment ref=")" + a1(i, 'B') + R"(" parentId=")" + id +
                       R"(" personId="p1" dT="2024-01-02T00:00:00"><text>reply</text></threadedComment>)";
        }
    }
    threads += "</ThreadedComments>";
    // The worksheet itself is empty, so what is counted comes in through the three relationships.
    // The relationship part must be named after the sheet, "_rels/s.xml.rels", or the link from
    // sheet to comments is lost.
    read_parts(state,
               {{"s.xml", "<worksheet/>"},
                {"_rels/s.xml.rels",
                 R"(<Relationships><Relationship Id="c" Type="urn:t/comments" Target="c.xml"/>)"
                 R"(<Relationship Id="t" Type="urn:t/threadedComment" Target="t.xml"/>)"
                 R"(<Relationship Id="v" Type="urn:t/vmlDrawing" Target="v.vml"/></Relationships>)"},
                {"c.xml", notes},
                {"t.xml", threads},
                {"v.vml", vml}},
               [](const orlith_model::sheet::Sheet& s) { return s.comments->size(); });
}
BENCHMARK(BM_NotesAndThreadedComments)->Unit(benchmark::kMillisecond);

}  // namespace
