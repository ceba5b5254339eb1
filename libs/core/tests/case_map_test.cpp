/*
 * Checks that lower maps whole strings, so one character can become two and an invalid byte
 * becomes U+FFFD.
 */
#include <gtest/gtest.h>

#include "orlith_core/case_map.h"

using orlith_core::case_map::lower;

TEST(CaseMap, LowerUsesTheFullRootMapping) {
    EXPECT_EQ(lower("Apple PIE 1"), "apple pie 1");
    EXPECT_EQ(lower("ÄPFEL"), "äpfel");
    EXPECT_EQ(lower("ΟΔΟΣ"), "οδος");  // final sigma
    EXPECT_EQ(lower("İ"), "i\u0307");
    EXPECT_EQ(lower("a\xff"), "a\uFFFD");
    EXPECT_EQ(lower(""), "");
}
