#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rows.h"

using namespace test;
using namespace test::given;

namespace {

const Value EMPTY_ARRAY = arr(0, 0, {});

}  // namespace

TEST(Logical, RegisteredFunctions) {
    const Value T = logical(true);
    const Value F = logical(false);
    check_calls({
        {"IF", {b(false), n(1)}, "FALSE"},
        {"IF", {b(true), from_cells(blank())}, "0"},
        {"IF", {s("yes"), n(1), n(2)}, "#VALUE!"},
        {"IF", {b(true), n(1), e(CellError::Div0)}, "1"},
        {"IF", {e(CellError::Ref), n(1), n(2)}, "#REF!"},
        {"IF", {b(true), written(row({number(1), number(2)}))}, "{1,2}"},
        {"IF", {written(row({T, F})), written(row({number(1), number(2)})), written(row({number(3), number(4)}))},
         "{1,4}"},
        {"IF", {written(col({T, F})), written(row({number(1), number(2)})), n(0)}, "{1,2;0,0}"},
        {"IF", {written(row({T, T, T})), written(row({number(1), number(2)}))}, "{1,2,#N/A}"},
        {"IF", {written(row({T, F})), from_cells(blank()), n(2)}, "{_,2}"},
        {"IF", {written(row({T, err(CellError::Div0)})), n(1), n(2)}, "{1,#DIV/0!}"},
        // The value arrays widen the result too, so the limit is checked over them.
        {"IF",
         {written(arr(4000, 1, std::vector<Value>(4000, T))), written(arr(1, 3000, std::vector<Value>(3000, T))), n(0)},
         "#NUM!"},
        {"IF", {b(true)}, "#VALUE!"},

        {"IFS", {b(false), n(1), b(true), n(2)}, "2"},
        {"IFS", {b(false), n(1)}, "#N/A"},
        {"IFS", {b(true), n(1), b(true)}, "#N/A"},
        {"IFS", {b(false), n(1), s("x"), n(2)}, "#VALUE!"},
        {"IFS", {written(row({F, T})), written(row({number(1), number(2)})), b(true), n(9)}, "{9,2}"},

        {"IFNA", {e(CellError::Div0), n(0)}, "#DIV/0!"},
        {"IFNA", {e(CellError::NA), n(0)}, "0"},
        {"IFERROR", {e(CellError::Div0), n(0)}, "0"},
        {"IFERROR", {n(5), n(0)}, "5"},
        {"IFERROR", {written(row({number(1), err(CellError::NA)})), n(0)}, "{1,0}"},

        {"SWITCH", {s("B"), s("b"), n(1), n(2)}, "1"},
        {"SWITCH", {s("\u00c9T\u00c9"), s("\u00e9t\u00e9"), n(1)}, "1"},
        {"SWITCH", {n(1), s("1"), s("x")}, "#N/A"},
        {"SWITCH", {n(0), from_cells(blank()), s("z")}, "\"z\""},
        {"SWITCH", {s(""), from_cells(blank()), s("z")}, "\"z\""},
        {"SWITCH", {from_cells(blank()), n(0), s("z")}, "\"z\""},
        {"SWITCH", {n(2), n(1), s("a"), s("d")}, "\"d\""},
        {"SWITCH", {b(true), n(1), s("a"), s("d")}, "\"d\""},
        {"SWITCH", {n(2), e(CellError::Ref), s("a"), n(2), s("b")}, "#REF!"},
        {"SWITCH", {n(2), n(2), s("a"), e(CellError::Ref), s("b")}, "\"a\""},
        {"SWITCH", {e(CellError::Div0), n(1), s("a")}, "#DIV/0!"},
        {"SWITCH", {written(row({number(1), number(2), number(3)})), n(1), s("a"), n(2), s("b")},
         "{\"a\",\"b\",#N/A}"},
        {"SWITCH", {n(1), n(1)}, "#VALUE!"},

        {"CHOOSE", {n(2.9), s("a"), s("b"), s("c")}, "\"b\""},
        {"CHOOSE", {n(0), s("a")}, "#VALUE!"},
        {"CHOOSE", {n(3), s("a"), s("b")}, "#VALUE!"},
        {"CHOOSE", {n(1e300), s("a")}, "#VALUE!"},
        {"CHOOSE", {s(" 2 "), s("a"), s("b")}, "\"b\""},
        {"CHOOSE", {s("two"), s("a"), s("b")}, "#VALUE!"},
        {"CHOOSE", {b(true), s("a"), s("b")}, "\"a\""},
        {"CHOOSE", {e(CellError::NA), s("a")}, "#N/A"},
        {"CHOOSE", {n(2), s("a"), from_cells(blank())}, "0"},
        {"CHOOSE", {written(row({number(2), number(1)})), s("a"), s("b")}, "{\"b\",\"a\"}"},

        {"AND", {from_cells(row({txt("a"), txt("b")}))}, "#VALUE!"},
        {"AND", {b(true), s("TRUE")}, "TRUE"},
        {"AND", {b(true), s("yes")}, "#VALUE!"},
        {"AND", {b(true), written(blank())}, "FALSE"},
        {"AND", {b(true), from_cells(blank())}, "TRUE"},
        {"AND", {from_cells(blank())}, "#VALUE!"},
        {"AND", {written(row({T, txt("x"), blank(), number(2)}))}, "TRUE"},
        {"OR", {n(1), n(0)}, "TRUE"},
        {"OR", {from_cells(txt("TRUE"))}, "#VALUE!"},
        {"OR", {b(true), e(CellError::NA)}, "#N/A"},
        {"OR", {written(row({F, err(CellError::Div0), T}))}, "#DIV/0!"},
        {"XOR", {b(true), b(true), b(true)}, "TRUE"},
        {"XOR", {b(true), written(row({T, F}))}, "FALSE"},

        {"NOT", {s("false")}, "TRUE"},
        {"NOT", {s("x")}, "#VALUE!"},
        {"NOT", {n(0)}, "TRUE"},
        {"NOT", {written(row({T, F}))}, "{FALSE,TRUE}"},
        {"NOT", {written(EMPTY_ARRAY)}, "TRUE", true},
        {"TRUE", {}, "TRUE"},
        {"FALSE", {}, "FALSE"},
    });
}
