#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "values.h"

// One registered text function called through `call` per line, printed result against expectation.
namespace test {

struct TextCase {
    std::string fn;
    std::vector<Arg> args;
    std::string result;
};

inline void check_text(const std::vector<TextCase>& cases) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const TextCase& c = cases[i];
        EXPECT_EQ(show(run(c.fn, c.args)), c.result) << c.fn << ", case " << i;
    }
}

}  // namespace test
