#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "control_server/admission.h"

namespace {

using orlith::control_server::LoginBudget;
using std::chrono::milliseconds;

const std::string ADMISSION_TOKEN = "0123456789abcdef0123456789abcdef";

TEST(Admission, AnswersWrongTokensAtTheBudgetsRateAndAdmitsTheRightOneAtOnce) {
    const std::string admitted = R"({"id":null,"ok":true,"result":{"version":")";
    const std::string wrong = "{\"error\":\"wrong token\",\"ok\":false}\n";
    const std::string waits = wrong;  // answered once the budget allows
    struct Step {
        int at_ms;
        bool right;
        const std::string& reply;  // admitted: the start of the welcome
    };
    const Step steps[] = {
        {0, false, wrong},      {0, true, admitted},    {0, false, wrong},
        {0, false, wrong},      // three spent: empty
        {0, true, admitted},    {0, false, waits},      {999, false, waits},
        {1000, false, wrong},   // one gained
        {1000, false, waits},   {1000, true, admitted},
        {60'000, false, wrong}, {60'000, false, wrong}, {60'000, false, wrong},  // full again, no more
        {60'000, false, waits},
    };
    LoginBudget failures(3, milliseconds(1000));
    const auto start = LoginBudget::Clock::now();
    int n = 0;
    for (const Step& step : steps) {
        const std::string given = step.right ? ADMISSION_TOKEN : "fedcba9876543210fedcba9876543210";
        const auto admission =
            orlith::control_server::admit(R"({"method":"auth","params":{"token":")" + given + "\"}}", ADMISSION_TOKEN,
                                          failures, start + milliseconds(step.at_ms));
        SCOPED_TRACE("step " + std::to_string(n++));
        EXPECT_EQ(admission.granted, &step.reply == &admitted);
        EXPECT_EQ(admission.waits, &step.reply == &waits);
        EXPECT_EQ(admission.reply_line.value_or("").substr(0, step.reply.size()), step.reply);
    }
}

}  // namespace
