#include "period_formula.h"

namespace orlith_xlsx::sheet_write {

std::string period_formula(std::string_view period, const std::string& anchor) {
    const std::string& a = anchor;
    const std::string r = "ROUNDDOWN(" + a + ",0)";
    if (period == "thisWeek") {
        return "AND(TODAY()-" + r + "<=WEEKDAY(TODAY())-1," + r + "-TODAY()<=7-WEEKDAY(TODAY()))";
    }
    if (period == "lastWeek") {
        return "AND(TODAY()-" + r + ">=(WEEKDAY(TODAY())),TODAY()-" + r + "<(WEEKDAY(TODAY())+7))";
    }
    if (period == "nextWeek") {
        return "AND(" + r + "-TODAY()>(7-WEEKDAY(TODAY()))," + r + "-TODAY()<(15-WEEKDAY(TODAY())))";
    }
    if (period == "thisMonth") return "AND(MONTH(" + a + ")=MONTH(TODAY()),YEAR(" + a + ")=YEAR(TODAY()))";
    if (period == "lastMonth") {
        return "AND(MONTH(" + a + ")=MONTH(EDATE(TODAY(),0-1)),YEAR(" + a + ")=YEAR(EDATE(TODAY(),0-1)))";
    }
    if (period == "nextMonth") {
        return "AND(MONTH(" + a + ")=MONTH(EDATE(TODAY(),0+1)),YEAR(" + a + ")=YEAR(EDATE(TODAY(),0+1)))";
    }
    // The day formulas compare the anchor truncated to its day.
    const std::string day = "FLOOR(" + a + ",1)";
    if (period == "yesterday") return day + "=TODAY()-1";
    if (period == "tomorrow") return day + "=TODAY()+1";
    if (period == "last7Days") return "AND(TODAY()-" + day + "<=6," + day + "<=TODAY())";
    return day + "=TODAY()";
}

}  // namespace orlith_xlsx::sheet_write
