#include "orlith_numfmt/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace orlith_numfmt::decimal {

namespace {

constexpr int EXACT_DIGITS = 800;
constexpr std::size_t MAX_ROUNDED_DECIMALS = 400;
constexpr std::size_t MAX_ZERO_DECIMALS = 1600;

// The significant digits of x (without the point) and the exponent of the first.
class SciDigits {
public:
    SciDigits(double x, int n) { split(std::to_chars(buf_, buf_ + sizeof buf_, x, std::chars_format::scientific, n - 1).ptr); }
    // The shortest digits that read back as x.
    explicit SciDigits(double x) { split(std::to_chars(buf_, buf_ + sizeof buf_, x, std::chars_format::scientific).ptr); }

    int count() const noexcept { return count_; }
    int digit(int i) const noexcept { return buf_[i] - '0'; }
    std::int32_t exponent() const noexcept { return exponent_; }

    // Digit `from` is 5 and every later one is 0: the cut at `from` lies halfway.
    bool halfway_at(int from) const noexcept {
        if (from >= count_ || digit(from) != 5) return false;
        for (int i = from + 1; i < count_; ++i) {
            if (digit(i) != 0) return false;
        }
        return true;
    }

private:
    // Moves the digits to the front of the buffer, dropping the point, and reads the exponent.
    void split(char* end) {
        char* const e = std::find(buf_, end, 'e');
        for (char* p = buf_; p != e; ++p) {
            if (*p != '.') buf_[count_++] = *p;
        }
        const char* exp_begin = e + 1;
        if (exp_begin != end && *exp_begin == '+') ++exp_begin;
        std::from_chars(exp_begin, end, exponent_);
    }

    char buf_[EXACT_DIGITS + 32];
    int count_ = 0;
    std::int32_t exponent_ = 0;
};

Digits first_fifteen(const SciDigits& sci) {
    Digits r;
    for (int i = 0; i < 15 && i < sci.count(); ++i) r.d[i] = static_cast<std::uint8_t>(sci.digit(i));
    r.e = sci.exponent();
    return r;
}

// Adds one in the fifteenth digit, carrying; all nines become 1 at the next exponent.
void add_last_place(Digits& r) {
    int i = 14;
    while (i >= 0 && r.d[i] == 9) r.d[i--] = 0;
    if (i >= 0) {
        ++r.d[i];
    } else {
        r.d[0] = 1;
        ++r.e;
    }
}

// Adds one unit in the last place of a digit string; returns false when every
// digit was 9 (they are then all 0 and the caller puts a 1 in front).
bool increment_digits(std::string& digits) {
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

void strip_trailing_zeros(std::string& s) {
    while (!s.empty() && s.back() == '0') s.pop_back();
}

void append_exponent(std::string& out, std::int32_t e) {
    out.push_back(e < 0 ? '-' : '+');
    const std::int32_t mag = e < 0 ? -e : e;
    if (mag < 10) out.push_back('0');
    char buf[12];
    const auto res = std::to_chars(buf, buf + sizeof buf, mag);
    out.append(buf, res.ptr);
}

}  // namespace

Significant significant_digits(double x, int n) {
    n = std::max(n, 1);
    // Past 800 digits every double's expansion has ended: the rest are zeros.
    const SciDigits sci(std::fabs(x), std::min(n, EXACT_DIGITS));
    Significant r;
    r.digits.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < sci.count(); ++i) r.digits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(sci.digit(i));
    r.exponent = sci.exponent();
    return r;
}

Digits decimal_digits(double x) noexcept {
    if (!(x > 0) || !std::isfinite(x)) return {};
    // When the shortest round-trip text of a normal double has at most 15 digits,
    // it is the 15-digit rounding: a double's error is below a ninth of a unit in
    // the fifteenth digit. It is much cheaper than fixed-precision conversion.
    // Longer shortest text still decides the rounding when its sixteenth and
    // seventeenth digits keep clear of the midpoint by more than that error.
    if (x >= std::numeric_limits<double>::min()) {
        const SciDigits shortest(x);
        if (shortest.count() <= 15) return first_fifteen(shortest);
        const int beyond = shortest.digit(15) * 10 + (shortest.count() > 16 ? shortest.digit(16) : 0);
        if (beyond <= 35 || beyond >= 65) {
            Digits r = first_fifteen(shortest);
            if (beyond >= 65) add_last_place(r);
            return r;
        }
    }
    const SciDigits sixteen(x, 16);
    Digits r = first_fifteen(sixteen);
    const int next = sixteen.digit(15);
    if (next <= 4) return r;
    if (next >= 6) {
        add_last_place(r);
        return r;
    }
    // A sixteenth digit of 5: only an exact tie keeps the digits (toward zero).
    if (SciDigits(x, 30).halfway_at(15) && SciDigits(x, EXACT_DIGITS).halfway_at(15)) return r;
    return first_fifteen(SciDigits(x, 15));
}

Fixed fixed_from_digits(const Digits& digits, std::int32_t e, std::size_t b) {
    const std::size_t kept_decimals = std::min(b, MAX_ROUNDED_DECIMALS);
    const std::int64_t g = static_cast<std::int64_t>(kept_decimals) + e;  // position of the last kept digit
    std::string kept;
    if (g < 0) {
        if (g == -1 && digits.d[0] >= 5) kept = "1";
    } else if (g <= 13) {
        const auto len = static_cast<std::size_t>(g + 1);
        for (std::size_t i = 0; i < len; ++i) kept.push_back(static_cast<char>('0' + digits.d[i]));
        if (digits.d[len] >= 5 && !increment_digits(kept)) kept.insert(kept.begin(), '1');
    } else {
        for (std::uint8_t d : digits.d) kept.push_back(static_cast<char>('0' + d));
        kept.append(static_cast<std::size_t>(g - 14), '0');
    }
    kept.erase(0, std::min(kept.find_first_not_of('0'), kept.size()));

    Fixed r;
    if (kept.size() <= kept_decimals) {
        r.frac_part.assign(kept_decimals - kept.size(), '0');
        r.frac_part += kept;
    } else {
        r.frac_part.assign(kept, kept.size() - kept_decimals);
        kept.resize(kept.size() - kept_decimals);
        r.int_part = std::move(kept);
    }
    if (b > MAX_ROUNDED_DECIMALS) r.frac_part.append(b - MAX_ROUNDED_DECIMALS, '0');
    return r;
}

Fixed fixed(double x, std::size_t b) {
    if (!(x > 0) || !std::isfinite(x)) return Fixed{{}, std::string(std::min(b, MAX_ZERO_DECIMALS), '0')};
    const Digits digits = decimal_digits(x);
    return fixed_from_digits(digits, digits.e, b);
}

std::optional<std::string> format_general_fit(double x, std::size_t w) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x == 0) return w >= 1 ? std::optional<std::string>("0") : std::nullopt;
    const bool neg = x < 0;
    const std::size_t sign_len = neg ? 1 : 0;
    const Digits digits = decimal_digits(std::fabs(x));
    const std::int32_t e = digits.e;
    const std::size_t int_len = static_cast<std::size_t>(std::max<std::int32_t>(e, 0));

    std::string text;
    if (e >= -4 && int_len + sign_len < w) {
        for (std::size_t d = w >= int_len + sign_len + 2 ? w - int_len - sign_len - 2 : 0;; --d) {
            Fixed f = fixed_from_digits(digits, e, d);
            strip_trailing_zeros(f.frac_part);
            if (f.int_part.empty() && f.frac_part.empty()) break;  // rounds to zero: scientific
            text.assign(sign_len, '-');
            text += f.int_part.empty() ? "0" : f.int_part;
            if (!f.frac_part.empty()) text += '.' + f.frac_part;
            if (text.size() <= w) return text;
            if (d == 0) break;
        }
    }
    for (std::size_t m = std::min<std::size_t>(w, 14);; --m) {
        Fixed f = fixed_from_digits(digits, 0, m);
        std::int32_t shown_e = e;
        if (f.int_part.size() > 1) {  // the mantissa rounded up to 10
            f = fixed_from_digits(digits, -1, m);
            shown_e = e + 1;
        }
        strip_trailing_zeros(f.frac_part);
        text.assign(sign_len, '-');
        text += f.int_part;
        if (!f.frac_part.empty()) text += '.' + f.frac_part;
        text += 'E';
        append_exponent(text, shown_e);
        if (text.size() <= w) return text;
        if (m == 0) return std::nullopt;
    }
}

}  // namespace orlith_numfmt::decimal
