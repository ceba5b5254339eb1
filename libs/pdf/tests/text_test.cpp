// Number, colour and string texts, dash arrays and the run-length encoding.

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "orlith_pdf/text.h"

using namespace orlith_pdf;

namespace {

// Checks the functions that turn numbers, colours, strings and dash patterns into PDF text, and
// the run-length encoder. Most tests are tables of inputs with the exact text or bytes expected.
// Number formatting and run-length encoding are also run on random input: the first is compared
// with a plainer formatter written here, the second is decoded again and must give back its input.
// The random engines have fixed seeds, so a failure can be repeated.
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

TEST(PdfNumber, RoundsToThousandthsClampsAndDropsTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    };
    // 2.34567 becomes 2346 thousandths and so 2.346. Finite values are clamped to ten million
    // either way, but infinities and NaN become 0 instead of a limit. Small negative values must
    // give "0", not "-0". The last literal is already 9999999 as a float, because neighbouring
    // floats of that size are 1 apart.
    static constexpr Case CASES[] = {
        {1.0f, "1"},
        {0.1f, "0.1"},
        {2.34567f, "2.346"},
        {0.0004f, "0"},
        {-0.0004f, "0"},
        {-0.0f, "0"},
        {1e9f, "10000000"},
        {-1e9f, "-10000000"},
        {INF, "0"},
        {-INF, "0"},
        {NaN, "0"},
        {1.5f, "1.5"},
        {0.05f, "0.05"},
        {-0.125f, "-0.125"},
        {-3.0f, "-3"},
        {0.0005f, "0.001"},  // halves away from zero
        {612.0f, "612"},
        {12345.678f, "12345.678"},
        {16383.999f, "16383.999"},
        {20000.5f, "20000.5"},
        {-1234567.5f, "-1234567.5"},
        {123456.789f, "123456.789"},
        {9999999.4f, "9999999"},
    };
    for (const Case& c : CASES) EXPECT_EQ(n(c.value), c.text) << c.value;
}

// The rule written plainly: thousandths rounded in float, then the float to three
// decimals without trailing zeros.
std::string three_decimals(float value) {
    // Both steps stay in float, since a double would keep digits the float result lacks and could
    // give other decimals.
    const float rounded = std::round(value * 1000.0f) / 1000.0f;
    // Whole values leave here without a decimal point, and the cast to an integer also turns
    // negative zero into "0".
    if (rounded == std::trunc(rounded)) return std::to_string(static_cast<long long>(rounded));
    char buf[32];
    char* end = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, 3).ptr;
    while (end[-1] == '0') --end;
    if (end[-1] == '.') --end;
    return std::string(buf, end);
}

TEST(PdfNumber, AgreesWithThreeDecimalFormattingOnEitherSideOf16384) {
    std::mt19937 random(163);
    // From 16384 up, neighbouring floats are 1/512 apart, wider than a thousandth, so rounding
    // there behaves differently. The first three ranges stay within that bound and the last one
    // crosses it.
    for (const float scale : {1.0f, 100.0f, 16384.0f, 40000.0f}) {
        std::uniform_real_distribution<float> values(-scale, scale);
        for (int i = 0; i < 20000; ++i) {
            const float v = values(random);
            // Stops at the first mismatch, as one wrong rule could otherwise report up to 80000
            // values.
            ASSERT_EQ(n(v), three_decimals(v)) << v;
        }
    }
}

TEST(PdfNumber, ColourOperatorsDivideBy255) {
    // The flag chooses the stroking operator RG, and without it the filling one, rg. 128 / 255 is
    // 0.50196, which rounds to 0.502.
    EXPECT_EQ(rgb_op({255, 128, 0}, true), "1 0.502 0 RG");
    EXPECT_EQ(rgb_op({255, 128, 0}, false), "1 0.502 0 rg");
    EXPECT_EQ(rgb_op({1, 254, 51}, false), "0.004 0.996 0.2 rg");
}

TEST(PdfText, WinAnsiKeepsLatin1AndCodePage1252AndMarksTheRest) {
    struct Case {
        char32_t c;
        std::uint8_t byte;
    };
    // Input is a code point, not a byte: the euro sign maps to 128 and U+0178 to 159, while the
    // code points 0x81 and 0x9F themselves are control characters and give "?". A tab becomes a
    // space, but a line feed is marked.
    static constexpr Case CASES[] = {
        {U'A', 65},     {U' ', 32},       {U'~', 126},      {0xA0, 160},      {U'ÿ', 255},      {U'\t', 32},
        {U'€', 128},    {U'‚', 130},      {U'ž', 158},      {U'Ÿ', 159},      {U'—', 151},      {U'™', 153},
        {127, '?'},     {0x81, '?'},      {0x9F, '?'},      {U'\n', '?'},     {U'中', '?'},      {0xFFFD, '?'},
        {0x1F600, '?'}, {U'\u2028', '?'},
    };
    for (const Case& c : CASES) EXPECT_EQ(win_ansi(c.c), c.byte) << std::uint32_t(c.c);
}

TEST(PdfText, LiteralStringsEscapeAndWriteHighBytesInOctal) {
    struct Case {
        const char* text;
        const char* literal;
    };
    // Bytes above ASCII are written as three octal digits: U+00DC is byte 220, which is 3 * 64 + 3
    // * 8 + 4 and so \334.
    static constexpr Case CASES[] = {
        {"a(b)", "(a\\(b\\))"},
        {"back\\slash", "(back\\\\slash)"},
        {"Ü", "(\\334)"},
        {"é", "(\\351)"},
        {"€", "(\\200)"},
        {"\t", "( )"},
        {"中", "(?)"},
        {"a\nb", "(a?b)"},
        {"\xFF", "(?)"},  // not UTF-8
        {"", "()"},
    };
    for (const Case& c : CASES) EXPECT_EQ(pdf_string(c.text), c.literal) << c.text;
}

TEST(PdfText, InfoStringsAreLiteralForPrintableAsciiElseUtf16Hex) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // One character outside printable ASCII, even a tab, moves the whole string to hex, led by the
    // byte order mark FEFF. For U+1F600, taking off 0x10000 leaves 0xF600; its upper ten bits,
    // 0x3D, give D83D and its lower ten, 0x200, give DE00.
    const Case cases[] = {
        {"Title", "(Title)"},
        {"a(b", "(a\\(b)"},
        {"Café", "<FEFF00430061006600E9>"},
        {"\xF0\x9F\x98\x80", "<FEFFD83DDE00>"},  // U+1F600 as a surrogate pair
        {"Tab\t", "<FEFF0054006100620009>"},
        {"a\xFF", "<FEFF0061FFFD>"},
        {std::string(1100, 'x'), "(" + std::string(1024, 'x') + ")"},
        // Only the first 1024 characters count, so an accent after them keeps the literal form.
        {std::string(1024, 'x') + "é", "(" + std::string(1024, 'x') + ")"},
    };
    for (const Case& c : cases) EXPECT_EQ(pdf_text_string(c.text), c.expected) << c.text.substr(0, 20);
    // Characters, not bytes: 1024 two-byte characters are all kept.
    std::string accents;
    for (int i = 0; i < 1030; ++i) accents += "é";
    // Five characters for "<FEFF", four hex digits for each of the 1024 characters kept, and one
    // for ">"; the last six accents are cut.
    EXPECT_EQ(pdf_text_string(accents).size(), 5 + 4 * 1024 + 1);
}

TEST(PdfText, DashValuesKeepEightAndFallBackToSolid) {
    struct Case {
        std::vector<float> pattern;
        const char* text;
    };
    // An empty result means a solid line. One NaN or infinity discards the whole pattern, while a
    // negative value only becomes 0. 0.0004 rounds to 0, which leaves nothing but zeros and so is
    // solid too.
    const Case cases[] = {
        {{3, 2}, "3 2"},
        {{0, 0}, ""},
        {{3, NaN}, ""},
        {{3, INF}, ""},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, "1 2 3 4 5 6 7 8"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 5}, ""},  // the ninth value is not part of the pattern
        {{-1, 2}, "0 2"},
        {{0.0004f}, ""},
        {{1e9f, 1}, "10000000 1"},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(dash_values(c.pattern), c.text) << ::testing::PrintToString(c.pattern);
}

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(PdfRunLength, EncodesRunsAndLiteralsAsPackBits) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> input;
        std::vector<std::uint8_t> encoded;
    };
    std::vector<std::uint8_t> counting(130);
    for (std::size_t i = 0; i < counting.size(); ++i) counting[i] = std::uint8_t(i);
    // 0 to 127 as one literal, then 128 and 129 as another.
    std::vector<std::uint8_t> long_literal(1 + 128 + 4);
    // A length byte below 128 announces that many literal bytes plus one, so 0x7F covers 128, the
    // most one literal can hold.
    long_literal[0] = 0x7F;
    for (std::size_t i = 0; i < 128; ++i) long_literal[1 + i] = std::uint8_t(i);
    long_literal[129] = 0x01;
    long_literal[130] = 128;
    long_literal[131] = 129;
    long_literal[132] = 0x80;
    // A run of n equal bytes has the length byte 257 - n: five give 252, or 0xFC. 300 splits into
    // 128, 128 and 44, with length bytes 0x81, 0x81 and 0xD5. A pair within a literal stays there,
    // as splitting "ABBC" would take six bytes before the end mark instead of five.
    const Case cases[] = {
        {"five equal", bytes("AAAAA"), {0xFC, 0x41, 0x80}},
        {"two different", bytes("AB"), {0x01, 0x41, 0x42, 0x80}},
        {"a pair is a run", bytes("AABC"), {0xFF, 0x41, 0x01, 0x42, 0x43, 0x80}},
        {"a pair inside a literal", bytes("ABBC"), {0x03, 0x41, 0x42, 0x42, 0x43, 0x80}},
        {"a literal stops before three", bytes("ABBB"), {0x00, 0x41, 0xFE, 0x42, 0x80}},
        {"300 equal", std::vector<std::uint8_t>(300, 7), {0x81, 7, 0x81, 7, 0xD5, 7, 0x80}},
        {"130 different", counting, long_literal},
        {"empty", {}, {0x80}},
    };
    for (const Case& c : cases) EXPECT_EQ(run_length(c.input), c.encoded) << c.name;
}

// What a RunLengthDecode reader does.
std::vector<std::uint8_t> decode(const std::vector<std::uint8_t>& in) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned length = in[i++];
        // 128 is the end mark, and i has already moved past it, so it must now equal the input
        // size.
        if (length == 128) {
            EXPECT_EQ(i, in.size()) << "bytes after the end of data";
            return out;
        }
        if (length < 128) {
            out.insert(out.end(), in.begin() + std::ptrdiff_t(i), in.begin() + std::ptrdiff_t(i + length + 1));
            i += length + 1;
        } else {
            out.insert(out.end(), 257 - length, in[i++]);
        }
    }
    ADD_FAILURE() << "no end of data";
    return out;
}

TEST(PdfRunLength, DecodesToTheInputWhateverItsRuns) {
    std::mt19937 random(163);
    for (int round = 0; round < 200; ++round) {
        // Few symbols make pairs and triples inside literals; many make literals past 128 bytes.
        const unsigned symbols = round % 2 == 0 ? 3 : 256;
        std::vector<std::uint8_t> input;
        const std::size_t pieces = random() % 400;
        for (std::size_t p = 0; p < pieces; ++p) {
            // One piece in ten may reach 300 bytes, past the 128 a single run can hold; the others
            // stay short. Neighbouring pieces can draw the same symbol and join into a longer run.
            const std::size_t length = random() % 10 == 0 ? 1 + random() % 300 : 1 + random() % (symbols == 3 ? 4 : 2);
            input.insert(input.end(), length, std::uint8_t(random() % symbols));
        }
        ASSERT_EQ(decode(run_length(input)), input) << "round " << round;
    }
}

}  // namespace
