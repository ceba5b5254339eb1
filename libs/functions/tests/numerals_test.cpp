#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "golden_file.h"
#include "orlith_functions/math/numerals.h"
#include "rows.h"

using namespace orlith_functions;
using namespace test;

namespace {

// All tokens of a form as "CM900 ...", largest first.
std::string tokens(std::size_t form) {
    std::string out;
    for (const math::RomanToken& t : math::roman_tokens(form))
        out += (out.empty() ? "" : " ") + std::string(t.text()) + std::to_string(t.value);
    return out;
}

}  // namespace

TEST(Numerals, RomanTokenTables) {
    expect_outcomes({
        {tokens(0), "M1000 CM900 D500 CD400 C100 XC90 L50 XL40 X10 IX9 V5 IV4 I1"},
        {tokens(1), "M1000 LM950 CM900 D500 LD450 CD400 C100 VC95 XC90 L50 VL45 XL40 X10 IX9 V5 IV4 I1"},
        // Form 4 has every pair but VX, LC and DM, which would spell a letter again.
        {tokens(4),
         "M1000 IM999 VM995 XM990 LM950 CM900 D500 ID499 VD495 XD490 LD450 CD400 C100 IC99 VC95 XC90 L50 IL49 "
         "VL45 XL40 X10 IX9 V5 IV4 I1"},
        {tokens(5), ""},
    });
}

TEST(Numerals, RomanAndArabic) {
    const std::string long_numeral(256, 'I');
    expect_outcomes({
        {run_written(math::roman, {number(499)}), "\"CDXCIX\""},
        {run_written(math::roman, {number(499), number(1)}), "\"LDVLIV\""},
        {run_written(math::roman, {number(499), number(2)}), "\"XDIX\""},
        {run_written(math::roman, {number(499), number(3)}), "\"VDIV\""},
        {run_written(math::roman, {number(499), number(4)}), "\"ID\""},
        {run_written(math::roman, {number(1999), number(4)}), "\"MIM\""},
        {run_written(math::roman, {number(45), number(1)}), "\"VL\""},
        {run_written(math::roman, {number(3999)}), "\"MMMCMXCIX\""},
        {run_written(math::roman, {number(0)}), "\"\""},
        {run_written(math::roman, {number(4000)}), "#VALUE!"},
        {run_written(math::roman, {number(-1)}), "#VALUE!"},
        {run_written(math::roman, {number(5), number(5)}), "#VALUE!"},
        {run_written(math::roman, {number(499), logical(true)}), "\"CDXCIX\""},
        {run_written(math::roman, {number(499), logical(false)}), "\"ID\""},
        {run_written(math::roman, {number(499), arr(1, 2, {logical(false), number(0)})}), "\"ID\""},
        {run_written(math::roman, {number(499), txt("x")}), "#VALUE!"},
        {run_written(math::roman, {err(CellError::NA), txt("x")}), "#N/A"},

        {run_written(math::arabic, {txt("mcmxcix")}), "1999"},
        {run_written(math::arabic, {txt(" -XIV ")}), "-14"},
        {run_written(math::arabic, {txt("- XIV")}), "#VALUE!"},
        {run_written(math::arabic, {txt("\u00a0XIV\u2003")}), "14"},  // Unicode white space is trimmed
        {run_written(math::arabic, {txt("")}), "0"},
        {run_written(math::arabic, {txt("-")}), "0"},
        {run_written(math::arabic, {txt("IIII")}), "4"},
        {run_written(math::arabic, {txt("IM")}), "999"},
        {run_written(math::arabic, {txt("\u2160")}), "#VALUE!"},  // the Roman numeral character one
        {run_written(math::arabic, {number(5)}), "#VALUE!"},
        {run_written(math::arabic, {txt(long_numeral.substr(1))}), "255"},
        {run_written(math::arabic, {txt(long_numeral)}), "#VALUE!"},
    });
}

TEST(Numerals, BaseAndDecimal) {
    const std::string zeros_254(254, '0');
    expect_outcomes({
        {run_written(math::base, {number(255), number(16)}), "\"FF\""},
        {run_written(math::base, {number(7), number(2), number(8)}), "\"00000111\""},
        {run_written(math::base, {number(0), number(2)}), "\"0\""},
        {run_written(math::base, {number(35.9), number(36.9), number(0.5)}), "\"Z\""},
        {run_written(math::base, {number(9007199254740991.0), number(2)}), "\"" + std::string(53, '1') + "\""},
        {run_written(math::base, {number(9007199254740992.0), number(2)}), "#NUM!"},
        {run_written(math::base, {number(10), number(37)}), "#NUM!"},
        {run_written(math::base, {number(-1), number(2)}), "#NUM!"},
        {run_written(math::base, {number(5), number(10), number(256)}), "#NUM!"},
        {run_written(math::base, {number(1e300), txt("x")}), "#VALUE!"},  // all are read before any is checked

        {run_written(math::decimal, {txt("ff"), number(16)}), "255"},
        {run_written(math::decimal, {txt(" 111 "), number(2)}), "7"},
        {run_written(math::decimal, {txt("12"), number(2)}), "#NUM!"},
        {run_written(math::decimal, {txt("-1"), number(10)}), "#NUM!"},
        {run_written(math::decimal, {txt(""), number(10)}), "0"},
        {run_written(math::decimal, {txt("1"), number(37)}), "#NUM!"},
        {run_written(math::decimal, {txt("\u00e9"), number(36)}), "#NUM!"},
        {run_written(math::decimal, {txt("1fffffffffffff"), number(16)}), "9007199254740991"},
        {run_written(math::decimal, {txt("20000000000000"), number(16)}), "#NUM!"},
        // At most 255 characters, counted before trimming: U+3000 is one character of three bytes.
        {run_written(math::decimal, {txt("\u3000" + zeros_254), number(2)}), "0"},
        {run_written(math::decimal, {txt("\u3000 " + zeros_254), number(2)}), "#NUM!"},
        {run_written(math::decimal, {txt("Zz"), number(36)}), "1295"},
        {run_written(math::decimal, {err(CellError::NA), txt("x")}), "#N/A"},
    });
}

// Expectations from Gnumeric (tools/numerals_golden.py); rows where it differs say so.
TEST(Numerals, AgreesWithGnumeric) {
    const std::vector<golden::Row> rows = golden::read("golden/numerals.jsonl");
    ASSERT_FALSE(rows.empty());
    for (const golden::Row& row : rows) {
        const std::string name = row.text("fn");
        const std::vector<Value> args = row.values("args");
        const Fn fn = name == "ROMAN" ? math::roman : name == "ARABIC" ? math::arabic : name == "BASE" ? math::base
                                                                                                   : math::decimal;
        std::string shown;
        for (const Value& a : args) shown += (shown.empty() ? "" : ", ") + show(a);
        EXPECT_EQ(run_written(fn, args), row.text("want")) << name << "(" << shown << ") at " << row.where();
    }
}
