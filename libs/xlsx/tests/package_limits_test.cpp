/*
 * Checks that a package refuses oversized content: parts over a per-part limit, reads over a
 * running package total, data past its declared size, and archives with too many entries. The
 * tables pair archives from forge_zip, some with false declared sizes, with a list of reads and
 * the text each must give. One loop sends each list through both the buffered and the streamed
 * path, so the two must agree on results, errors and the final total. Reads in a case share one
 * package and run in order, since earlier successes use up the budget of later ones.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "zip_fixtures.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::package;
using orlith_xlsx::testing::forge_zip;
using orlith_xlsx::testing::ForgedEntry;

namespace {

// One request and its outcome. Most rows leave out the limit and so ask for MAX_PART, which leaves
// the package's own limits to decide.
struct Read {
    std::string name;
    std::string want;  // "ok" and the byte count, or the error's display text
    std::uint64_t limit = MAX_PART;
};

struct Case {
    std::string what;
    Limits limits;
    std::vector<ForgedEntry> entries;
    std::vector<Read> reads;
    std::uint64_t total;  // read_total after the reads
};

// Gives a Zip error only up to the first ": " of its detail, or the whole detail if there is none;
// other kinds are compared in full.
std::string shown(const IoError& error) {
    // libzip's own wording is never pinned.
    if (error.kind == IoError::Kind::Zip) return "zip error of " + error.detail.substr(0, error.detail.find(": "));
    return error.display();
}

// The inner result is dereferenced unchecked, so each name in the table must exist in its archive.
std::string read_whole(Package& package, const Read& r) {
    const auto bytes = package.read_limited(r.name, r.limit);
    if (!bytes) return shown(bytes.error());
    return "ok " + std::to_string((*bytes)->size());
}

// An error may come from opening the stream or from a later read, and both become the same kind of
// text, so a row need not say when the refusal happens. A read of 0 bytes marks the end; a 10-byte
// part needs at least two reads before it.
std::string read_streamed(Package& package, const Read& r) {
    auto stream = package.read_stream(r.name, r.limit);
    if (!stream) return shown(stream.error());
    std::array<char, 7> chunk;  // small, so parts span many reads
    std::size_t size = 0;
    while (true) {
        const auto n = (*stream)->read(chunk);
        if (!n) return shown(n.error());
        if (*n == 0) return "ok " + std::to_string(size);
        size += *n;
    }
}

std::string data(std::size_t size) { return std::string(size, 'a'); }

}  // namespace

TEST(PackageLimits, PartAndPackageBounds) {
    const Limits small{.part = 500, .package = 1000};
    // In the budget case a and b bring the total to 800, c would make it 1200 and is refused, and
    // d then fits exactly at 1000. The refused reads in between add nothing, or d would no longer
    // fit.
    const Case cases[] = {
        {"a declared size past the part limit is refused before inflating",
         {},
         {{.name = "big.xml", .data = "0123456789", .declared_size = 600'000'000}},
         {{"big.xml", "the file is too large: big.xml expands to 600000000 bytes"}},
         0},
        {"the caller's smaller limit applies",
         {},
         {{.name = "x.xml", .data = "0123456789"}},
         {{"x.xml", "the file is too large: x.xml expands to 10 bytes", 5}, {"x.xml", "ok 10", 10}},
         10},
        {"a false declared size within the limit reserves no more than the data needs and fails at its end",
         {},
         {{.name = "big.xml", .data = "0123456789", .declared_size = 500'000'000}},
         {{"big.xml", "zip error of big.xml"}},
         0},
        {"data past its declared size stops one byte past that size, below any limit",
         {.part = 50},
         {{.name = "x.xml", .data = data(100), .declared_size = 10}, {.name = "y.xml", .data = data(50)}},
         {{"x.xml", "the file is too large: x.xml expands past the 10 bytes its archive entry declares"},
          {"x.xml", "the file is too large: x.xml expands past the 10 bytes its archive entry declares", 30},
          {"y.xml", "ok 50"}},
         50},
        {"the package budget counts every successful read",
         small,
         {{.name = "a.xml", .data = data(400)},
          {.name = "b.xml", .data = data(400)},
          {.name = "c.xml", .data = data(400)},
          {.name = "d.xml", .data = data(200)},
          {.name = "lying.xml", .data = data(600), .declared_size = 10}},
         {{"a.xml", "ok 400"},
          {"lying.xml", "the file is too large: lying.xml expands past the 10 bytes its archive entry declares"},
          {"b.xml", "ok 400"},
          {"c.xml", "the file is too large: package expands to more than 1 GB"},
          {"lying.xml", "the file is too large: lying.xml expands past the 10 bytes its archive entry declares"},
          {"d.xml", "ok 200"},
          {"A.xml", "the file is too large: package expands to more than 1 GB"}},
         1000},
        {"reading a part twice counts it twice",
         {},
         {{.name = "a.xml", .data = data(10)}},
         {{"a.xml", "ok 10"}, {"/A.XML", "ok 10"}},
         20},
    };
    for (const Case& c : cases) {
        const auto bytes = forge_zip(c.entries);
        for (const bool streamed : {false, true}) {
            // Each path gets a fresh package, because the total carries over from read to read and
            // would spoil the second run.
            auto package = Package::open(bytes, c.limits);
            ASSERT_TRUE(package) << package.error().display();
            for (const Read& r : c.reads) {
                const std::string got = streamed ? read_streamed(*package, r) : read_whole(*package, r);
                // A mismatch does not stop the loop, so the later reads and the total are still
                // reported.
                EXPECT_EQ(got, r.want) << c.what << (streamed ? " (streamed)" : "");
            }
            EXPECT_EQ(package->read_total(), c.total) << c.what << (streamed ? " (streamed)" : "");
        }
    }
}

// The bound is inclusive: 200,000 entries open and one more is refused. The names are distinct
// numbers, so no entry repeats another.
TEST(PackageLimits, EntryCount) {
    std::vector<ForgedEntry> entries(200'000);
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = std::to_string(i);
    const auto at_limit = forge_zip(entries);
    EXPECT_TRUE(Package::open(at_limit));

    entries.push_back({.name = "one more"});
    const auto past = forge_zip(entries);
    const auto refused = Package::open(past);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().display(), "the file is too large: 200001 zip entries");
}

// A part larger than the reserve outgrows its first buffer and is read in pieces
// that are joined at the end; every byte must come back in order.
TEST(PackageLimits, APartPastItsFirstBufferComesBackWhole) {
    std::string text(10'000, '\0');
    // The pattern repeats every 23 bytes, so a piece that is lost, doubled or joined out of place
    // shifts the letters and shows up, unless the shift is a multiple of 23.
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 23);
    const struct {
        std::string what;
        std::uint64_t reserve;
    } cases[] = {
        {"many pieces after a tiny first buffer", 10},
        {"pieces smaller than a probe", 100},
        {"one piece after the first buffer", 6000},
        {"within the reserve", 1 << 20},
    };
    for (const auto& c : cases) {
        const auto zip = forge_zip({{.name = "p.xml", .data = text}});
        // Only the reserve changes; the other limits keep their defaults, which 10,000 bytes do
        // not reach. With a reserve of 6000, 4000 bytes are left for after the first buffer.
        auto package = Package::open(zip, {.reserve = c.reserve});
        ASSERT_TRUE(package) << package.error().display();
        const auto as_text = package->read_limited("p.xml", MAX_PART);
        ASSERT_TRUE(as_text && *as_text) << c.what;
        EXPECT_EQ(**as_text, text) << c.what;
        // The byte form is read from the same package and must match too, so both return types are
        // covered for each reserve.
        const auto as_bytes = package->read_bytes("p.xml", MAX_PART);
        ASSERT_TRUE(as_bytes && *as_bytes) << c.what;
        EXPECT_EQ(std::string((*as_bytes)->begin(), (*as_bytes)->end()), text) << c.what;
    }
}
