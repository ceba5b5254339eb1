#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

const Value EMPTY_ARRAY = arr(0, 0, {});
const double TWO_53 = 9007199254740992.0;

}  // namespace

TEST(Information, RegisteredFunctions) {
    check_calls({
        {"ISBLANK", {from_cells(blank())}, "TRUE"},
        {"ISBLANK", {from_cells(txt(""))}, "FALSE"},
        {"ISTEXT", {from_cells(txt(""))}, "TRUE"},
        {"ISERR", {e(CellError::NA)}, "FALSE"},
        {"ISERR", {e(CellError::Div0)}, "TRUE"},
        {"ISNA", {e(CellError::NA)}, "TRUE"},
        {"ISERROR", {e(CellError::Spill)}, "TRUE"},
        {"ISNUMBER", {s("1")}, "FALSE"},
        {"ISNUMBER", {written(row({number(1), txt("a")}))}, "{TRUE,FALSE}"},
        {"ISNONTEXT", {s("a")}, "FALSE"},
        {"ISLOGICAL", {b(false)}, "TRUE"},
        {"ISLOGICAL", {n(0)}, "FALSE"},
        {"ISBLANK", {written(EMPTY_ARRAY)}, "TRUE", true},
        {"ISNONTEXT", {written(EMPTY_ARRAY)}, "TRUE", true},
        {"ISERROR", {written(EMPTY_ARRAY)}, "FALSE", true},
        {"ISTEXT", {written(row({txt("a"), number(1)}))}, "TRUE", true},

        {"ISEVEN", {n(-2.5)}, "TRUE"},
        {"ISODD", {n(3.9)}, "TRUE"},
        {"ISODD", {n(-3)}, "TRUE"},
        {"ISODD", {b(true)}, "TRUE"},
        {"ISEVEN", {b(true)}, "FALSE"},
        {"ISEVEN", {s("4")}, "TRUE"},
        {"ISEVEN", {s("four")}, "#VALUE!"},
        {"ISEVEN", {n(TWO_53)}, "TRUE"},
        {"ISEVEN", {n(TWO_53 + 2)}, "#NUM!"},
        {"ISEVEN", {from_cells(blank())}, "TRUE"},
        {"ISODD", {e(CellError::Ref)}, "#REF!"},
        {"ISEVEN", {written(EMPTY_ARRAY)}, "TRUE", true},

        {"TYPE", {from_cells(arr(1, 1, {txt("a")}))}, "2"},
        {"TYPE", {from_cells(arr(1, 2, {txt("a"), txt("b")}))}, "64"},
        {"TYPE", {written(arr(1, 1, {number(1)}))}, "64"},
        {"TYPE", {from_cells(blank())}, "1"},
        {"TYPE", {from_cells(arr(1, 1, {blank()}))}, "1"},
        {"TYPE", {e(CellError::Ref)}, "16"},
        {"TYPE", {b(true)}, "4"},

        {"ERROR.TYPE", {e(CellError::Null)}, "1"},
        {"ERROR.TYPE", {e(CellError::GettingData)}, "8"},
        {"ERROR.TYPE", {e(CellError::Calc)}, "14"},
        {"ERROR.TYPE", {e(CellError::Circ)}, "15"},
        {"ERROR.TYPE", {n(1)}, "#N/A"},
        {"ERROR.TYPE", {written(row({err(CellError::Div0), number(1)}))}, "{2,#N/A}"},
        {"ERROR.TYPE", {written(EMPTY_ARRAY)}, "#N/A", true},

        {"NA", {}, "#N/A"},
        {"N", {s("7")}, "0"},
        {"N", {b(true)}, "1"},
        {"N", {n(2.5)}, "2.5"},
        {"N", {e(CellError::Div0)}, "#DIV/0!"},
        {"N", {from_cells(blank())}, "0"},
        {"N", {written(row({number(5), txt("x")}))}, "5"},
        {"N", {written(EMPTY_ARRAY)}, "0"},

        {"INFO", {s("RELEASE")}, "\"16.0\""},
        {"INFO", {s(" system")}, "#VALUE!"},
        {"INFO", {s("numfile")}, "1"},
        {"INFO", {s("osversion")}, "\"Plenara Zarara\""},
        {"INFO", {s("Origin")}, "\"$A:$A$1\""},
        {"INFO", {s("memavail")}, "#VALUE!"},
        {"INFO", {e(CellError::NA)}, "#N/A"},

        {"HYPERLINK", {s("x"), from_cells(blank())}, "0"},
        {"HYPERLINK", {s("x"), written(blank())}, "\"x\""},
        {"HYPERLINK", {s("x")}, "\"x\""},
        {"HYPERLINK", {s("x"), n(5)}, "5"},
        {"HYPERLINK", {s("x"), e(CellError::NA)}, "#N/A"},
        {"HYPERLINK", {e(CellError::Ref)}, "#REF!"},
        {"HYPERLINK", {from_cells(blank())}, "_"},
        {"HYPERLINK", {s("x"), written(EMPTY_ARRAY)}, "0", true},
        {"HYPERLINK", {s("x"), written(row({txt("y"), txt("z")}))}, "\"y\"", true},

        {"ENCODEURL", {s("a b&c")}, "\"a%20b%26c\""},
        {"ENCODEURL", {s("\u00e9")}, "\"%C3%A9\""},
        {"ENCODEURL", {s("AZaz09-._~")}, "\"AZaz09-._~\""},
        {"ENCODEURL", {n(1.5)}, "\"1.5\""},
        {"ENCODEURL", {s(std::string(11'000, ' '))}, "#VALUE!"},
        {"ENCODEURL", {e(CellError::Num)}, "#NUM!"},

        {"WEBSERVICE", {s("https://example.com")}, "#VALUE!"},
        {"FILTERXML", {s("<a/>"), s("/a")}, "#VALUE!"},
        {"CUBEVALUE", {s("c")}, "#N/A"},
        {"CUBESET", {s("c"), s("s")}, "#N/A"},
    });
}
