#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/xlsb/records.h"
#include "xlsb_builder.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::xlsb;
using namespace orlith_xlsx::testing;
using namespace std::string_literals;

namespace {

Span span_of(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// "type:size" for each record the cursor gives, then the error's detail when one stops it.
std::string show(const std::string& part, ReadReport& report) {
    Records records(span_of(part));
    std::string out;
    for (;;) {
        auto next = records.next(report);
        if (!next) return out + next.error().detail;
        if (!*next) return out;
        out += std::to_string((*next)->type) + ":" + std::to_string((*next)->payload.size()) + " ";
    }
}

std::string show(const std::string& part) {
    ReadReport report;
    return show(part, report);
}

std::string nested(int depth) {
    std::string out;
    for (int i = 0; i < depth; ++i) out += record(35, u32le(0));
    for (int i = 0; i < depth; ++i) out += record(36);
    return out;
}

}  // namespace

TEST(XlsbRecords, ReadsTypeAndSizeHeaders) {
    const struct {
        std::string part;
        std::string expected;
    } cases[] = {
        {"\x81\x01\x00"s, "129:0 "},
        {"\x81\x81\x00"s, "129:0 "},
        {"\x81\x00\x00"s, "XLSB: invalid two-byte record type"},
        {"\x05\x80\x01" + std::string(128, 'x') + record(6, "ab"), "5:128 6:2 "},
        {"\x01\xFF\xFF\xFF\xFF"s + "short", "XLSB: truncated record or string"},
        {"\x81", "XLSB: truncated record or string"},
        {"\x05", "XLSB: truncated record or string"},
        {"\x05\x80", "XLSB: truncated record or string"},
        {"\x05\x03" "ab", "XLSB: truncated record or string"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.part));
        EXPECT_EQ(show(c.part), c.expected);
    }
}

TEST(XlsbRecords, SkipsExtensionBlocks) {
    const std::string cell_record = record(2, u32le(0) + u32le(0) + u32le(3));
    const struct {
        std::string part;
        std::string expected;
    } cases[] = {
        {record(5) + record(35, u32le(0)) + cell_record + record(36) + record(37, u16le(1) + u32le(0)) + record(7) +
             record(38) + record(6),
         "5:0 6:0 "},
        {nested(64) + record(1), "1:0 "},
        {nested(65), "XLSB: extension blocks nested too deeply"},
        {record(35, u32le(0)) + record(38), "XLSB: mismatched extension block end"},
        {record(36), "XLSB: mismatched extension block end"},
        {record(35, u32le(0)) + record(36, "x"), "XLSB: mismatched extension block end"},
        {record(37, u16le(0)), "XLSB: empty alternate-content version list"},
        {record(37, u16le(2) + u32le(0)), "XLSB: truncated record or string"},
        {record(37, u16le(1) + u32le(0) + "x"), "XLSB: unexpected bytes after record payload"},
        {record(35, "abc"), "XLSB: truncated record or string"},
        {record(5) + record(35, u32le(0)), "5:0 XLSB: unterminated extension block"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.part));
        EXPECT_EQ(show(c.part), c.expected);
    }

    ReadReport report;
    EXPECT_EQ(show(cases[0].part, report), "5:0 6:0 ");
    EXPECT_EQ(report.warnings(), std::vector<std::string>{std::string(BLOCKS_SKIPPED_WARNING)});
}

TEST(XlsbRecords, CountsRecordsAndChecksThePartEnd) {
    std::string many;
    for (std::uint64_t i = 0; i <= MAX_RECORDS; ++i) many += "\x01\x00"s;
    ReadReport report;
    Records records(span_of(many));
    std::optional<IoError> error;
    while (!error) {
        auto next = records.next(report);
        if (!next) error = next.error();
    }
    EXPECT_EQ(*error, IoError::too_large("XLSB part contains too many records"));

    const struct {
        std::string after;
        std::size_t end_payload;
        std::string expected;
    } ends[] = {
        {"", 0, "ok"},
        {"", 1, "XLSB: records after part end"},
        {record(7), 0, "XLSB: records after part end"},
        {record(35, u32le(0)) + record(36), 0, "ok"},
    };
    for (const auto& c : ends) {
        SCOPED_TRACE(c.expected);
        Records tail(span_of(c.after));
        const auto r = tail.end(c.end_payload, report);
        EXPECT_EQ(r ? "ok" : r.error().detail, c.expected);
    }
}

TEST(XlsbRecords, ReadsWideStrings) {
    const struct {
        std::string payload;
        std::uint32_t max;
        bool nullable;
        std::string expected;
    } cases[] = {
        {wide(u""), 10, false, "\"\""},
        {wide(u"caf\u00e9 \u20ac \U0001F600"), 10, false, "\"caf\u00e9 \u20ac \U0001F600\""},
        {u32le(0xFFFFFFFF), 10, true, "none"},
        {u32le(0xFFFFFFFF), 10, false, "XLSB string length exceeds its limit"},
        {wide(u"abc"), 2, false, "XLSB string length exceeds its limit"},
        {u32le(3) + u16le('a') + u16le('b'), 10, false, "XLSB: truncated record or string"},
        {u32le(1) + u16le(0xD800), 10, false, "XLSB: invalid UTF-16 string"},
        {u32le(1) + u16le(0xDC00), 10, false, "XLSB: invalid UTF-16 string"},
        {u32le(2) + u16le(0xD800) + u16le('a'), 10, false, "XLSB: invalid UTF-16 string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Bytes bytes(span_of(c.payload));
        const auto text = bytes.string(c.max, c.nullable);
        const std::string shown = !text ? text.error().detail : *text ? "\"" + **text + "\"" : "none";
        EXPECT_EQ(shown, c.expected);
    }
}

TEST(XlsbRecords, ReadsRichStringsAndChecksWhatFollows) {
    const std::string phonetic = wide(u"ph") + u32le(1) + std::string(10, '\0');
    const struct {
        std::string payload;
        std::string expected;
    } cases[] = {
        {rich(u"plain"), "plain|end"},
        {rich(u"plain") + "xy", "plain|XLSB: unexpected bytes after record payload"},
        {"\x01" + wide(u"runs") + u32le(2) + std::string(8, '\0'), "runs|end"},
        {"\x03" + wide(u"both") + u32le(1) + std::string(4, '\0') + phonetic + "xy", "both|end"},
        {"\x02" + wide(u"ph") + phonetic, "ph|end"},
        // As Excel writes 豊田 read トヨタ: two 6-byte runs, then the font and properties.
        {"\x02" + wide(u"\u8C4A\u7530") + wide(u"\u30C8\u30E8\u30BF") + u32le(2) +
             std::string("\0\0\0\0\x01\0\x02\0\x01\0\x01\0" "\x01\0\x35\0", 16),
         "\u8C4A\u7530|end"},
        {"\x01" + wide(u"r") + u32le(32'768), "XLSB: too many rich-text runs"},
        {"\x02" + wide(u"p") + wide(u"") + u32le(32'768), "XLSB: too many phonetic runs"},
        {"\x02" + wide(u"p") + wide(u"") + u32le(2) + std::string(11, '\0'), "XLSB: truncated record or string"},
        {"", "XLSB: truncated record or string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Bytes bytes(span_of(c.payload));
        const auto text = rich_string(bytes);
        if (!text) {
            EXPECT_EQ(text.error().detail, c.expected);
            continue;
        }
        const auto done = bytes.done();
        EXPECT_EQ(*text + "|" + (done ? "end" : done.error().detail), c.expected);
    }
}
