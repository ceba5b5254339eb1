/*
 * Checks the low-level steps of reading an XLS stream, from raw bytes up to strings and formula
 * tokens. Records cuts a stream into records and joins CONTINUE bodies to them as pieces; a Cursor
 * reads numbers and strings over such pieces, and shared_strings and parsed do their work through
 * a Cursor. The inputs are short byte lists written out by hand, so that a piece can end in the
 * middle of a value. Failures come back as results that hold an IoError, which the tests compare
 * by its text or as a whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "orlith_xlsx/xls/budget.h"
#include "orlith_xlsx/xls/parsed.h"
#include "orlith_xlsx/xls/records.h"
#include "orlith_xlsx/xls/shared_strings.h"

using namespace orlith_xlsx::xls;
using orlith_xlsx::IoError;
using records::Bytes;
using records::Cursor;
using records::Records;

namespace {

using Body = std::vector<std::uint8_t>;

// A record header and body as they lie in a stream.
void put(Body& stream, std::uint16_t id, const Body& body) {
    // Id and size go out low byte first, so 0x0809 becomes 09 08. The size field has 16 bits, so a
    // body has to stay below 65,536 bytes to be described correctly.
    stream.insert(stream.end(), {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8),
                                 static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size() >> 8)});
    stream.insert(stream.end(), body.begin(), body.end());
}

std::vector<Bytes> pieces(const std::vector<Body>& bodies) { return {bodies.begin(), bodies.end()}; }

// Success reads as "ok", so a comparison with an expected message fails readably instead of asking
// a good result for its error.
std::string error_of(const auto& result) { return result ? std::string("ok") : result.error().detail; }

TEST(XlsRecords, StreamEndsCleanlyOrFailsOnACutRecord) {
    struct Case {
        const char* name;
        std::size_t cut;  // bytes dropped from the end of two 3-byte records
        const char* second;
    };
    // Each record takes 4 header bytes and 3 body bytes, 14 in all. Dropping 1 leaves the second
    // body a byte short; dropping 6 leaves 8, so just one byte of the second header remains.
    for (const Case c : {Case{"whole", 0, "end"}, Case{"body cut", 1, "XLS: truncated record"},
                         Case{"header cut", 6, "XLS: truncated record header"}}) {
        Body stream;
        put(stream, 0x0809, {1, 2, 3});
        put(stream, 0x0085, {4, 5, 6});
        stream.resize(stream.size() - c.cut);
        Records reader(stream);
        const auto first = reader.next_record();
        ASSERT_TRUE(first && *first) << c.name;
        EXPECT_EQ((*first)->id, 0x0809);
        const auto second = reader.next_record();
        if (c.cut == 0) {
            ASSERT_TRUE(second && *second);
            const auto end = reader.next_record();
            ASSERT_TRUE(end);
            // The end of the stream is a success that holds no record, which keeps it apart from a
            // cut record.
            EXPECT_FALSE(*end) << c.name;
        } else {
            ASSERT_FALSE(second) << c.name;
            EXPECT_EQ(second.error().detail, c.second) << c.name;
            EXPECT_EQ(second.error().kind, IoError::Kind::Invalid);
        }
    }
}

TEST(XlsRecords, JoinsAtMost65536PiecesAndLeavesTheNextContinueAsItsOwnRecord) {
    Body stream;
    put(stream, 0x00FC, {7});
    // The 0x00FC body and the first 65,535 empty CONTINUE bodies make 65,536 pieces. The CONTINUE
    // with i at 65,535 is one too many, and its 9 identifies it below.
    for (int i = 0; i < 65'536; ++i) put(stream, records::CONTINUE, i == 65'535 ? Body{9} : Body{});
    put(stream, 0x000A, {});
    Records reader(stream);
    const auto sst = reader.next_record();
    ASSERT_TRUE(sst && *sst);
    EXPECT_EQ((*sst)->id, 0x00FC);
    EXPECT_EQ((*sst)->pieces().size(), 65'536u);
    const auto left = reader.next_record();
    ASSERT_TRUE(left && *left);
    EXPECT_EQ((*left)->id, records::CONTINUE);
    ASSERT_EQ((*left)->pieces().size(), 1u);
    EXPECT_EQ((*left)->pieces()[0][0], 9);
    const auto eof = reader.next_record();
    ASSERT_TRUE(eof && *eof);
    EXPECT_EQ((*eof)->id, 0x000A);
}

TEST(XlsCursor, NumbersContinueAcrossPiecesAndEmptyPiecesAreSkipped) {
    // The u16 takes 0x34 and 0x12 from either side of the empty piece. The u32 takes 78 56 from
    // the third piece and 34 12 from the fourth, which leaves the eight bytes of 1.0.
    const std::vector<Body> bodies{{0x34}, {}, {0x12, 0x78, 0x56}, {0x34, 0x12, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F}};
    const auto p = pieces(bodies);
    Cursor c(p);
    EXPECT_EQ(c.remaining(), 14u);
    EXPECT_EQ(*c.u16(), 0x1234);
    EXPECT_EQ(*c.u32(), 0x12345678u);
    ASSERT_TRUE(c.skip(0));
    EXPECT_EQ(*c.f64(), 1.0);
    EXPECT_EQ(c.remaining(), 0u);
    const auto past = c.u8();
    EXPECT_EQ(error_of(past), "XLS: record is shorter than its contents");
}

TEST(XlsCursor, ReadsStringsInEveryForm) {
    struct Case {
        const char* name;
        std::vector<Body> bodies;
        bool is_short;
        std::string want;
    };
    // A 16-bit character count, or an 8-bit one in the short form, is followed by a flags byte
    // whose lowest bit selects 16-bit characters. A piece that resumes the characters opens with a
    // new flags byte, so {1, 'b', 0, 0xE9, 0} adds two 16-bit characters and {0, 'b'} one 8-bit
    // character.
    const std::vector<Case> cases{
        {"8-bit is Latin-1 whatever the code page", {{2, 0, 0, 'a', 0xE9}}, false, "a\xC3\xA9"},
        {"16-bit", {{1, 0, 1, 0xAC, 0x20}}, false, "\xE2\x82\xAC"},
        {"short form", {{2, 0, 'h', 'i'}}, true, "hi"},
        {"continue switches to 16-bit past an empty piece", {{3, 0, 0, 'a'}, {}, {1, 'b', 0, 0xE9, 0}}, false,
         "ab\xC3\xA9"},
        {"continue switches to 8-bit", {{2, 0, 1, 'a', 0}, {0, 'b'}}, false, "ab"},
        {"unpaired surrogate", {{2, 0, 1, 0x00, 0xD8, 'x', 0}}, false, "\xEF\xBF\xBDx"},
        {"cut characters", {{3, 0, 0, 'a'}, {}}, false, "XLS: record is shorter than its contents"},
    };
    for (const auto& c : cases) {
        const auto p = pieces(c.bodies);
        Cursor cursor(p);
        const auto text = c.is_short ? cursor.short_string() : cursor.string();
        EXPECT_EQ(text ? *text : error_of(text), c.want) << c.name;
    }
}

// An SST body: total and unique counts, then the strings' bytes.
Body sst(std::uint32_t declared, std::initializer_list<std::uint8_t> strings) {
    // Only the second count carries the declared number. The total stays zero, so the readable
    // cases also show that it need not match.
    Body b{0, 0, 0, 0, static_cast<std::uint8_t>(declared), static_cast<std::uint8_t>(declared >> 8),
           static_cast<std::uint8_t>(declared >> 16), static_cast<std::uint8_t>(declared >> 24)};
    b.insert(b.end(), strings);
    return b;
}

TEST(XlsSharedStrings, ReadsTheTableAndItsFailures) {
    struct Case {
        const char* name;
        std::vector<Body> bodies;
        std::string want;  // the strings joined by '|', or the error
    };
    // Flag 0x08 announces formatting runs of 4 bytes each, flag 0x04 phonetic data with a 32-bit
    // size. In the second case the run is 1, 2, 3 and the 4 that opens the next piece, with no new
    // flags byte between; 9, 9 is phonetic, and "y" follows. The third case announces 2 runs, so 8
    // bytes, and has 4.
    const std::vector<Case> cases{
        {"declares 10 and holds 3", {sst(10, {1, 0, 0, 'a', 1, 0, 1, 'b', 0, 0, 0, 0})}, "a|b|"},
        {"runs and phonetic data skipped across a continue",
         {sst(2, {1, 0, 0x0C, 1, 0, 2, 0, 0, 0, 'x', 1, 2, 3}), {4, 9, 9, 1, 0, 0, 'y'}},
         "x|y"},
        {"runs cut off", {sst(1, {1, 0, 0x08, 2, 0, 'x', 1, 2, 3, 4})},
         "XLS: string formatting runs past the end of the record"},
        {"too many", {sst(4'000'001, {})}, "XLS: too many shared strings"},
    };
    for (const auto& c : cases) {
        const auto p = pieces(c.bodies);
        Cursor cursor(p);
        Budget budget;
        const auto strings = shared_strings(cursor, budget);
        std::string got;
        if (strings) {
            // The bar goes before each string but the first, so the trailing one in "a|b|" stands
            // for an empty third string.
            for (std::size_t i = 0; i < strings->size(); ++i) got += (i ? "|" : "") + (*strings)[i].str();
        } else {
            got = strings.error().detail;
        }
        EXPECT_EQ(got, c.want) << c.name;
    }
}

TEST(XlsSharedStrings, ChargesTheTextBudget) {
    const std::vector<Body> bodies{sst(1, {2, 0, 0, 0xE9, 'z'})};
    const auto p = pieces(bodies);
    Cursor cursor(p);
    Budget budget;
    // 0xE9 becomes two bytes of UTF-8 and 'z' one, so the text needs 3 bytes. Counting characters
    // would give 2, which would still fit.
    budget.text_bytes = Budget::MAX_TEXT - 2;
    const auto strings = shared_strings(cursor, budget);
    ASSERT_FALSE(strings);
    EXPECT_EQ(strings.error(), IoError::too_large("XLS: more than 256 MB of text"));
}

TEST(XlsBudget, CountersSaturateAndFailAtTheirLimits) {
    Budget budget;
    EXPECT_TRUE(budget.text(Budget::MAX_TEXT));
    // A plain 64-bit sum would wrap round to MAX_TEXT - 1 and pass. The counter has to stop at its
    // maximum, where later charges keep failing.
    EXPECT_FALSE(budget.text(std::numeric_limits<std::uint64_t>::max()));
    EXPECT_EQ(budget.text_bytes, std::numeric_limits<std::uint64_t>::max());
    EXPECT_FALSE(budget.text(1));

    // Room for one formula cell and one plain cell, so the third charge is the first to fail.
    budget.cells = orlith_core::CellBudget(orlith_core::CellBudget::CELL_BYTES + orlith_core::CellBudget::FORMULA_CELL_BYTES);
    EXPECT_TRUE(budget.cell(true));
    EXPECT_TRUE(budget.cell());
    EXPECT_EQ(error_of(budget.cell()),
              "This workbook is too large to open on this computer: it holds more than 2 cells, past its opening budget of 1 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start Plenara Zarara again.");

    budget.record_limit = 1;
    EXPECT_TRUE(budget.record());
    EXPECT_EQ(error_of(budget.record()), "XLS: too many records");
}

TEST(XlsParsed, SplitsTokensFromExtraData) {
    // The leading 3 is the length of the tokens, which run over into the second piece; the rest of
    // that piece is the extra data.
    const std::vector<Body> bodies{{3, 0, 0x1E, 1}, {0, 0x40, 0x41}};
    const auto p = pieces(bodies);
    Cursor cursor(p);
    const auto block = parsed(cursor);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->formula, (Body{0x1E, 1, 0}));
    EXPECT_EQ(block->extra, (Body{0x40, 0x41}));

    const std::vector<Body> cut{{4, 0, 0x1E, 1}};
    const auto q = pieces(cut);
    Cursor short_cursor(q);
    EXPECT_EQ(error_of(parsed(short_cursor)), "XLS: formula runs past the end of its record");
}

}  // namespace
