// write_xlsb DIR: writes the corpus's three builder files into DIR, for make_corpus.sh to
// convert with LibreOffice. Formula cells carry real tokens so that LibreOffice reads them.

#include <cstdio>
#include <fstream>
#include <string>

#include "xlsb_builder.h"

using namespace orlith_xlsx::testing;
using namespace std::string_literals;

namespace {

// The value goes in unchanged, so its low two bits have to be clear for a plain floating-point
// number: 0x3FF80000 is the upper half of the double 1.5.
std::string rk(std::uint32_t v) { return u32le(v); }
// The low two bits are flags, bit 1 for an integer and bit 0 for division by 100, which leaves 30
// bits for the value. The cast to unsigned comes before the shift so that a negative number keeps
// its bit pattern: -42 in hundredths becomes 0xFFFFFF5B and stands for -0.42.
std::string rk_int(std::int32_t v, bool hundredths) {
    return u32le((static_cast<std::uint32_t>(v) << 2) | 2u | (hundredths ? 1u : 0u));
}
// A formula's flags, tokens and no extra bytes.
std::string tokens(const std::string& rgce) {
    return u16le(0) + u32le(static_cast<std::uint32_t>(rgce.size())) + rgce + u32le(0);
}
const std::string ONE_PLUS_TWO = "\x1E\x01\x00\x1E\x02\x00\x03"s;
// The literal is split so that the letter a isn't read as another hex digit of \x00. The s suffix
// keeps the zero bytes, at which a plain C string would end.
const std::string STRING_AB = "\x17\x02\x00" "a\0b\0"s;
const std::string ONE_OVER_ZERO = "\x1E\x01\x00\x1E\x00\x00\x06"s;

XlsbBuilder values() {
    XlsbBuilder b;
    b.strings = {u"text", u"number", u"flag", u"error", u"formula", u"alpha"};
    std::string data = row(0);
    for (std::uint32_t c = 0; c < 5; ++c) data += cell_record(7, c, u32le(c));
    data += row(1) + cell_record(7, 0, u32le(5)) + cell_record(2, 1, rk(0x3FF80000)) + cell_record(4, 2, "\x01") + cell_record(3, 3, "\x07") +
            cell_record(9, 4, f64le(3) + tokens(ONE_PLUS_TWO));
    // The false flag needs the s suffix: a plain "\x00" would convert to an empty string and leave
    // the record without its value byte.
    data += row(2) + cell_record(6, 0, wide(u"caf\u00e9 \u20ac")) + cell_record(2, 1, rk_int(-42, true)) + cell_record(4, 2, "\x00"s) +
            cell_record(3, 3, "\x2A") + cell_record(8, 4, wide(u"ab") + tokens(STRING_AB));
    data += row(3) + cell_record(62, 0, "\x01"s + wide(u"rich") + u32le(1) + u16le(0) + u16le(0)) +
            cell_record(5, 1, f64le(123456.789)) + cell_record(8, 2, wide(u"ab") + tokens(STRING_AB)) +
            cell_record(11, 3, "\x07"s + tokens(ONE_OVER_ZERO)) + cell_record(1, 4);
    // Rows 4 to 8 are absent, and so are columns 1 and 2 here, so cells must be placed by their
    // stored indexes and not by counting.
    data += row(9) + cell_record(2, 0, rk_int(1000, false)) + cell_record(6, 3, wide(u"after a gap"));
    b.sheet(u"Values", data);
    return b;
}

XlsbBuilder sheets() {
    XlsbBuilder b;
    b.book_records = record(153, u32le(1) + u32le(0) + wide(u""));
    b.sheets.push_back({u"First",
                        sheet_part(row(0) + cell_record(6, 0, wide(u"merged")) + row(2) + cell_record(2, 0, rk_int(45351, false)),
                                   record(176, u32le(0) + u32le(1) + u32le(0) + u32le(1)))});
    b.sheet(u"Hidden", row(4) + cell_record(6, 2, wide(u"hidden value")), 1);
    b.sheet(u"Third", row(0) + cell_record(5, 0, f64le(-0.5)) + cell_record(4, 1, "\x01"));
    return b;
}

XlsbBuilder blocks() {
    XlsbBuilder b;
    b.strings = {u"shared", u"\u65e5\u672c"};
    const std::string future = record(35, u32le(0)) + record(1000, "opaque") + record(36);
    const std::string alternate = record(37, u16le(1) + u32le(0)) + record(1001) + record(38);
    // The wrapped block stands between two cells of row 0, so a reader that skips it must still
    // know its row when B1 comes.
    std::string data = row(0) + cell_record(7, 0, u32le(1)) + future + cell_record(7, 1, u32le(0));
    data += alternate + row(20) + cell_record(62, 9, "\x02"s + wide(u"phonetic") + wide(u"ph") + u32le(1) +
                                                    std::string(10, '\0') + "tail"s);
    b.sheets.push_back({u"Blocks", sheet_part(data, future)});
    return b;
}

bool write(const std::string& path, const XlsbBuilder& builder) {
    const auto bytes = builder.build();
    // Binary mode stops Windows from turning 0x0A bytes into line ends. If the directory doesn't
    // exist the open fails, the write does nothing and good() returns false.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return !bytes.empty() && out.good();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_xlsb DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    // The first failure stops the chain, so later files aren't written while earlier ones stay in
    // place.
    const bool ok = write(dir + "/builder_values.xlsb", values()) && write(dir + "/builder_sheets.xlsb", sheets()) &&
                    write(dir + "/builder_blocks.xlsb", blocks());
    if (!ok) std::fprintf(stderr, "write_xlsb: could not write into %s\n", dir.c_str());
    return ok ? 0 : 1;
}
