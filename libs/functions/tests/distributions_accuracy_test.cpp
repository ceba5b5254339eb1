#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "orlith_functions/special.h"
#include "orlith_functions/stat/sampling.h"
#include "values.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;
using test::show;

namespace {

struct Worst {
    double error = 0;
    std::string where;
};

// Keeps the largest error of a group and checks it against the group's bound.
class Grid {
public:
    void check(const std::string& group, double error, double bound, const std::string& where) {
        Worst& w = worst_[group];
        if (error > w.error) w = {error, where};
        EXPECT_LE(error, bound) << group << " at " << where;
    }
    // The measured figures, kept in the test's XML record.
    void record() const {
        for (const auto& [group, w] : worst_) ::testing::Test::RecordProperty(group, show(w.error) + " at " + w.where);
    }

private:
    std::map<std::string, Worst> worst_;
};

double rel(double got, double want) { return want == 0 ? std::fabs(got) : std::fabs(got - want) / std::fabs(want); }

// x back from its own probability, through the tail that is at most one half;
// x itself when that tail is below 1e-300.
double chi_round_trip(double x, double nu) {
    const double p = special::reg_gamma_p(nu / 2, x / 2);
    const double q = special::reg_gamma_q(nu / 2, x / 2);
    if (std::min(p, q) < 1e-300) return x;
    return p <= 0.5 ? stats::chi_inv(p, nu) : stats::chi_inv_rt(q, nu);
}

}  // namespace

// The reference is mpmath at 40 digits (tools/distributions_accuracy.py). The
// bounds are the measured quality of the methods, with room for other compilers.
TEST(DistributionAccuracy, AgainstTheFortyDigitReference) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/distributions.csv");
    ASSERT_TRUE(in) << "golden/distributions.csv";
    Grid grid;
    std::string line;
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("fn,")) continue;
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        std::string fn;
        double a = 0, b = 0, want = 0;
        fields >> fn >> a >> b >> want;
        const std::string where = fn + "(" + show(a) + ", " + show(b) + ")";
        ++rows;
        if (fn == "phi") {
            grid.check("phi", rel(special::norm_cdf(a), want), 1e-11, where);
        } else if (fn == "t_rt") {
            const double q = stats::t_two_tail(a, b) / 2;
            grid.check("t tail", rel(q, want), 1e-11, where);
            grid.check("t inverse", rel(stats::t_inv_upper(q, b), a), 1e-9, where);
        } else if (fn == "chi_p" || fn == "chi_q") {
            const double got = fn == "chi_p" ? special::reg_gamma_p(b / 2, a / 2) : special::reg_gamma_q(b / 2, a / 2);
            grid.check("chi-squared tails", rel(got, want), 1e-11, where);
            if (fn == "chi_p") grid.check("chi-squared inverse", rel(chi_round_trip(a, b), a), 1e-9, where);
        } else if (fn == "norm_inv") {
            const double got = special::norm_inv(a);
            if (a < 0.02425) grid.check("norm_inv lower", rel(got, want), 1e-15, where);
            else if (a <= 0.97575) grid.check("norm_inv centre", std::fabs(got - want), 1e-14, where);
            // Φ(x) − p next to 1 has absolute precision only.
            else grid.check("norm_inv upper", rel(got, want), 1e-5, where);
        } else {
            ADD_FAILURE() << "unknown row " << line;
        }
    }
    EXPECT_GT(rows, 1000);
    grid.record();
}
