/*
 * Prepares a raw deflate stream so that more deflate blocks can be appended to it. It steps
 * through each block by code lengths alone to locate the final one, clears that block's final
 * flag, and adds an empty stored block that brings the stream to a byte boundary. Reads past the
 * end yield zero bits instead of failing, so the walking code relies on overrun checks to stop. If
 * the walk fails, the stream is left unmodified.
 */
#include "deflate_join.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

namespace orlith_xlsx::package {
namespace {

// Walks the blocks of a raw deflate stream only to find where its final block
// starts and where it ends; nothing is decoded into bytes.

constexpr int MAX_CODE_BITS = 15;
constexpr unsigned END_OF_BLOCK = 256;

// Bit cursor over a borrowed vector, which must outlive it and keep its size while in use. The
// position may move past the end; callers find that out through overrun.
class BitReader {
public:
    explicit BitReader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t at() const { return at_; }
    bool overrun() const { return at_ > bytes_.size() * 8; }

    // At least the next 56 bits, the first in the lowest place; zeros past the end.
    std::uint64_t window() const {
        const std::size_t byte = at_ / 8;
        std::uint64_t word = 0;
        if (byte + 8 <= bytes_.size()) {
            std::memcpy(&word, bytes_.data() + byte, 8);
        } else {
            // Fewer than eight bytes remain, so they are gathered singly to stay inside the
            // buffer; past the end the word stays zero.
            for (std::size_t i = byte; i < bytes_.size(); ++i) word |= std::uint64_t(bytes_[i]) << (8 * (i - byte));
        }
        return word >> (at_ % 8);
    }
    // The next `n` bits (n <= 32) without using them.
    std::uint32_t peek(int n) const { return std::uint32_t(window() & ((std::uint64_t(1) << n) - 1)); }
    void skip(std::size_t n) { at_ += n; }
    std::uint32_t take(int n) {
        const std::uint32_t bits = peek(n);
        at_ += std::size_t(n);
        return bits;
    }
    // Rounds up to a byte boundary: 13 becomes 16, and 16 stays.
    void to_byte() { at_ = (at_ + 7) / 8 * 8; }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t at_ = 0;
};

// A canonical Huffman code looked up by its next `bits` bits, read as the stream stores them.
struct Code {
    struct Entry {
        std::uint16_t symbol;
        std::uint8_t length;  // 0: no code starts with these bits
    };
    // Holds 2^bits entries, so one lookup settles any code whatever its length.
    std::vector<Entry> table;
    int bits = 0;

    // False for an oversubscribed set of lengths.
    bool build(const std::uint8_t* lengths, std::size_t count) {
        std::array<unsigned, MAX_CODE_BITS + 1> per_length{};
        // Code objects are reused from block to block, so the previous width must be cleared.
        bits = 0;
        for (std::size_t s = 0; s < count; ++s) {
            ++per_length[lengths[s]];
            if (lengths[s] > bits) bits = lengths[s];
        }
        // Length 0 marks an unused symbol, which must not shift the first code of length 1.
        per_length[0] = 0;
        std::array<unsigned, MAX_CODE_BITS + 2> next{};
        unsigned code = 0;
        for (int len = 1; len <= MAX_CODE_BITS; ++len) {
            code = (code + per_length[len - 1]) << 1;
            next[len] = code;
            // Three codes of length 1 fail here, since 3 > 2 - 0. Passing at one length keeps code
            // within 1 << len at the next, so the subtraction cannot wrap. Incomplete sets pass,
            // and their unused patterns keep length 0.
            if (per_length[len] > (1u << len) - code) return false;
        }
        table.assign(std::size_t(1) << bits, Entry{0, 0});
        for (std::size_t s = 0; s < count; ++s) {
            const int len = lengths[s];
            if (len == 0) continue;
            unsigned reversed = 0;
            // Huffman codes are stored highest bit first while the window has its first bit
            // lowest, so the code is mirrored: 110 is filed as 011.
            for (unsigned c = next[len]++, i = 0; i < unsigned(len); ++i, c >>= 1) reversed = (reversed << 1) | (c & 1);
            // Fills each slot whose low len bits match. With bits = 4, a 3-bit code mirrored to 3
            // takes slots 3 and 11.
            for (std::size_t at = reversed; at < table.size(); at += std::size_t(1) << len)
                table[at] = Entry{std::uint16_t(s), std::uint8_t(len)};
        }
        return true;
    }

    // The code at the start of `window`, which then starts past it, and its length in `used`.
    std::optional<unsigned> read(std::uint64_t& window, std::size_t& used) const {
        // A code without symbols still builds, which suits a block with no matches; only a lookup
        // in it fails.
        if (bits == 0) return std::nullopt;
        const Entry e = table[window & ((std::uint64_t(1) << bits) - 1)];
        if (e.length == 0) return std::nullopt;
        window >>= e.length;
        used += e.length;
        return e.symbol;
    }
    std::optional<unsigned> read(BitReader& in) const {
        std::uint64_t window = in.window();
        std::size_t used = 0;
        const auto symbol = read(window, used);
        in.skip(used);
        return symbol;
    }
};

// Extra bits that follow length symbols 257 to 285, indexed from 257.
constexpr std::array<std::uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::size_t DISTANCE_SYMBOLS = 30;

// From symbol 4 on, the count grows by one every two symbols: 4 gives 1 and 29 gives 13.
int distance_extra(unsigned symbol) { return symbol < 4 ? 0 : int(symbol / 2) - 1; }

bool fixed_codes(Code& literals, Code& distances) {
    std::array<std::uint8_t, 288> lengths{};
    // Symbols 286 and 287 take part only to complete the code; skip_symbols rejects them if they
    // occur.
    for (std::size_t s = 0; s < lengths.size(); ++s) lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
    std::array<std::uint8_t, DISTANCE_SYMBOLS> five{};
    five.fill(5);
    return literals.build(lengths.data(), lengths.size()) && distances.build(five.data(), five.size());
}

bool dynamic_codes(BitReader& in, Code& literals, Code& distances) {
    static constexpr std::array<std::uint8_t, 19> ORDER = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    const std::size_t literal_count = in.take(5) + 257;
    const std::size_t distance_count = in.take(5) + 1;
    const std::size_t length_code_count = in.take(4) + 4;
    std::array<std::uint8_t, 19> length_lengths{};
    // Lengths arrive in ORDER, and those not sent stay zero, meaning unused.
    for (std::size_t i = 0; i < length_code_count; ++i) length_lengths[ORDER[i]] = std::uint8_t(in.take(3));
    Code length_code;
    if (!length_code.build(length_lengths.data(), length_lengths.size())) return false;

    std::array<std::uint8_t, 286 + 30> lengths{};
    const std::size_t total = literal_count + distance_count;
    // The 5-bit fields can express up to 288 and 32, more than lengths holds, so this must come
    // before the fill loop.
    if (literal_count > 286 || distance_count > 30) return false;
    for (std::size_t s = 0; s < total;) {
        const auto symbol = length_code.read(in);
        if (!symbol || in.overrun()) return false;
        if (*symbol < 16) {
            lengths[s++] = std::uint8_t(*symbol);
            continue;
        }
        std::uint8_t value = 0;
        std::size_t repeat = 0;
        if (*symbol == 16) {
            // Symbol 16 repeats the previous length, so it cannot come first. Symbols 17 and 18
            // write runs of zeros, up to 10 and 138 long.
            if (s == 0) return false;
            value = lengths[s - 1];
            repeat = 3 + in.take(2);
        } else if (*symbol == 17) {
            repeat = 3 + in.take(3);
        } else {
            repeat = 11 + in.take(7);
        }
        // Literal and distance lengths form one sequence, so a run may cross from one to the other
        // but not pass the total.
        if (s + repeat > total) return false;
        for (; repeat > 0; --repeat) lengths[s++] = value;
    }
    // Without a code for end of block, skip_symbols could never finish successfully.
    if (lengths[END_OF_BLOCK] == 0) return false;
    return literals.build(lengths.data(), literal_count) &&
           distances.build(lengths.data() + literal_count, distance_count);
}

// Reads symbols up to the block's end-of-block code. One window holds a whole
// match: a length code and its extra bits, a distance code and its extra bits.
bool skip_symbols(BitReader& in, const Code& literals, const Code& distances) {
    for (;;) {
        // The longest match needs 15 + 5 + 15 + 13 = 48 bits, within the 56 that a window
        // guarantees.
        std::uint64_t window = in.window();
        std::size_t used = 0;
        const auto symbol = literals.read(window, used);
        if (!symbol) return false;
        if (*symbol >= END_OF_BLOCK && *symbol != END_OF_BLOCK) {
            const unsigned length_symbol = *symbol - 257;
            if (length_symbol >= LENGTH_EXTRA.size()) return false;
            window >>= LENGTH_EXTRA[length_symbol];
            used += LENGTH_EXTRA[length_symbol];
            const auto distance = distances.read(window, used);
            if (!distance || *distance >= DISTANCE_SYMBOLS) return false;
            // The window need not shift here, as nothing more is read from it before the next
            // refill.
            used += std::size_t(distance_extra(*distance));
        }
        in.skip(used);
        // Zero bits past the end can keep decoding as valid symbols, so this check ends the loop
        // on truncated input.
        if (in.overrun()) return false;
        if (*symbol == END_OF_BLOCK) return true;
    }
}

struct FinalBlock {
    std::size_t header;  // bit position of its BFINAL bit
    std::size_t end;     // bit position just past it
};

std::optional<FinalBlock> final_block(const std::vector<std::uint8_t>& stream) {
    BitReader in(stream);
    Code literals;
    Code distances;
    for (;;) {
        const std::size_t header = in.at();
        const bool final = in.take(1) != 0;
        const std::uint32_t type = in.take(2);
        if (type == 0) {
            in.to_byte();
            const std::uint32_t length = in.take(16);
            // A stored block gives its byte count twice, the second time inverted; a mismatch
            // means this is no valid block.
            if ((in.take(16) ^ 0xFFFFu) != length) return std::nullopt;
            in.skip(std::size_t(length) * 8);
        } else if (type == 1 || type == 2) {
            const bool built = type == 1 ? fixed_codes(literals, distances) : dynamic_codes(in, literals, distances);
            if (!built || !skip_symbols(in, literals, distances)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Also catches a stored block whose length reaches beyond the stream.
        if (in.overrun()) return std::nullopt;
        if (final) return FinalBlock{header, in.at()};
    }
}

}  // namespace

bool continue_after(std::vector<std::uint8_t>& stream) {
    const auto last = final_block(stream);
    // The final block must end within the last byte; whole bytes after it make the function
    // refuse.
    if (!last || (last->end + 7) / 8 != stream.size()) return false;
    stream[last->header / 8] &= std::uint8_t(~(1u << (last->header % 8)));
    // An empty stored block: three zero header bits at the end, padding to the byte, then its lengths.
    const std::size_t end = last->end;
    // The header may need one more byte: an end at bit 61 leaves room for it in 8 bytes, an end at
    // bit 62 takes 9.
    stream.resize((end + 3 + 7) / 8, 0);
    // Padding bits after the old end may hold anything, but they now serve as header bits and must
    // be zero.
    if (end % 8 != 0) stream[end / 8] &= std::uint8_t((1u << (end % 8)) - 1);
    for (std::size_t i = end / 8 + 1; i < stream.size(); ++i) stream[i] = 0;
    // Length 0 and its complement. The stream now ends on a byte boundary with no final block, so
    // another block can follow directly.
    for (std::uint8_t b : {0x00, 0x00, 0xFF, 0xFF}) stream.push_back(b);
    return true;
}

}  // namespace orlith_xlsx::package
