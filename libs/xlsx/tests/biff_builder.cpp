#include "biff_builder.h"

#include <bit>

#include "cfb_builder.h"

namespace orlith_xlsx::testing {

Body& Body::u8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
}

Body& Body::u16(std::uint16_t v) { return u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8)); }

Body& Body::u32(std::uint32_t v) { return u16(static_cast<std::uint16_t>(v)).u16(static_cast<std::uint16_t>(v >> 16)); }

Body& Body::f64(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    return u32(static_cast<std::uint32_t>(bits)).u32(static_cast<std::uint32_t>(bits >> 32));
}

Body& Body::raw(const std::vector<std::uint8_t>& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return *this;
}

Body& Body::chars(std::string_view latin1) {
    u8(0);
    for (const char c : latin1) u8(static_cast<std::uint8_t>(c));
    return *this;
}

Body& Body::short_string(std::string_view latin1) { return u8(static_cast<std::uint8_t>(latin1.size())).chars(latin1); }

Body& Body::string(std::string_view latin1) { return u16(static_cast<std::uint16_t>(latin1.size())).chars(latin1); }

void put_record(std::vector<std::uint8_t>& stream, std::uint16_t id, const std::vector<std::uint8_t>& body) {
    Body header;
    header.u16(id).u16(static_cast<std::uint16_t>(body.size()));
    stream.insert(stream.end(), header.bytes.begin(), header.bytes.end());
    stream.insert(stream.end(), body.begin(), body.end());
}

namespace {

std::vector<std::uint8_t> bof(std::uint16_t type) { return Body{}.u16(0x0600).u16(type).u32(0).u32(0).u32(0).bytes; }

std::vector<std::uint8_t> bound_sheet(const BiffSheet& sheet, std::uint32_t position) {
    return Body{}.u32(position).u8(sheet.state).u8(sheet.kind).short_string(sheet.name).bytes;
}

}  // namespace

std::vector<std::uint8_t> BiffBook::stream() const {
    std::vector<std::uint8_t> out;
    put_record(out, 0x0809, bof(0x0005));
    for (const BiffRecord& r : globals) put_record(out, r.id, r.body.bytes);
    std::size_t at = out.size();
    for (const BiffSheet& s : sheets) at += 4 + bound_sheet(s, 0).size();
    at += 4;  // EOF
    std::vector<std::vector<std::uint8_t>> substreams;
    for (const BiffSheet& s : sheets) {
        std::vector<std::uint8_t> sub;
        put_record(sub, 0x0809, bof(s.substream));
        for (const BiffRecord& r : s.records) put_record(sub, r.id, r.body.bytes);
        put_record(sub, 0x000A, {});
        put_record(out, 0x0085, bound_sheet(s, static_cast<std::uint32_t>(at)));
        at += sub.size();
        substreams.push_back(std::move(sub));
    }
    put_record(out, 0x000A, {});
    for (const auto& sub : substreams) out.insert(out.end(), sub.begin(), sub.end());
    return out;
}

std::vector<std::uint8_t> xls_file(const std::vector<std::uint8_t>& stream, const std::string& name) {
    CfbSpec spec;
    spec.sector_size = 4096;
    spec.major = 4;
    spec.root.push_back({name, std::string(stream.begin(), stream.end())});
    return build_cfb(spec).bytes;
}

Body cell(std::uint16_t row, std::uint16_t col, std::uint16_t xf) { return Body{}.u16(row).u16(col).u16(xf); }

BiffRecord number_cell(std::uint16_t row, std::uint16_t col, double value, std::uint16_t xf) {
    return {0x0203, cell(row, col, xf).f64(value)};
}

BiffRecord formula_cell_raw(std::uint16_t row, std::uint16_t col, const std::vector<std::uint8_t>& tokens,
                            const std::vector<std::uint8_t>& result, std::uint16_t xf) {
    return {0x0006,
            cell(row, col, xf).raw(result).u16(0).u32(0).u16(static_cast<std::uint16_t>(tokens.size())).raw(tokens)};
}

BiffRecord formula_cell(std::uint16_t row, std::uint16_t col, const std::vector<std::uint8_t>& tokens, double saved,
                        std::uint16_t xf) {
    return formula_cell_raw(row, col, tokens, Body{}.f64(saved).bytes, xf);
}

std::vector<std::uint8_t> ref_token(std::uint16_t row, std::uint16_t col, bool relative) {
    const std::uint16_t flags = relative ? 0xC000 : 0;
    return Body{}.u8(0x24).u16(row).u16(static_cast<std::uint16_t>(col | flags)).bytes;
}

std::vector<std::uint8_t> int_token(std::uint16_t value) { return Body{}.u8(0x1E).u16(value).bytes; }

std::vector<std::uint8_t> exp_token(std::uint16_t row, std::uint16_t col) {
    return Body{}.u8(0x01).u16(row).u16(col).bytes;
}

std::vector<std::uint8_t> offset_token(std::int16_t rows, std::int8_t cols) {
    return Body{}
        .u8(0x2C)
        .u16(static_cast<std::uint16_t>(rows))
        .u16(static_cast<std::uint16_t>(0xC000 | static_cast<std::uint8_t>(cols)))
        .bytes;
}

std::vector<std::uint8_t> sheet_ref_token(std::uint16_t xti, std::uint16_t row, std::uint16_t col) {
    return Body{}.u8(0x3A).u16(xti).u16(row).u16(col).bytes;
}

std::vector<std::uint8_t> sheet_area_token(std::uint16_t xti, std::uint16_t r1, std::uint16_t r2, std::uint16_t c1,
                                           std::uint16_t c2) {
    return Body{}.u8(0x3B).u16(xti).u16(r1).u16(r2).u16(c1).u16(c2).bytes;
}

BiffRecord shared_formula_record(const std::vector<std::uint8_t>& tokens) {
    return {0x04BC, Body{}.u32(0).u32(0).u16(static_cast<std::uint16_t>(tokens.size())).raw(tokens)};
}

BiffRecord array_record(std::uint16_t r1, std::uint16_t r2, std::uint8_t c1, std::uint8_t c2,
                        const std::vector<std::uint8_t>& tokens) {
    Body body;
    body.u16(r1).u16(r2).u8(c1).u8(c2).u16(0).u32(0);
    return {0x0221, body.u16(static_cast<std::uint16_t>(tokens.size())).raw(tokens)};
}

BiffRecord name_record(std::string_view name, const std::vector<std::uint8_t>& tokens, std::uint16_t sheet,
                       std::uint16_t flags) {
    Body body;
    body.u16(flags).u8(0).u8(static_cast<std::uint8_t>(name.size())).u16(static_cast<std::uint16_t>(tokens.size()));
    body.u16(0).u16(sheet).u32(0).chars(name).raw(tokens);
    return {0x0018, body};
}

}  // namespace orlith_xlsx::testing
